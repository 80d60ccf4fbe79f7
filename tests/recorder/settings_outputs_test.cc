// Files the settings write that are the board's own, each other, or no
// file: quorl, quorlset and quorlstat refuse them before writing anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// Puts one colliding output path at a time into quorl.toml on a fresh board and runs three
// programs there. Each run must exit with its expected status, name the setting and the file it
// collides with on standard error, and leave the board directory as it was. The board is
// initialised before the settings are written, and the snapshot is taken last, so a difference can
// only come from the runs under test.
enum class Link { kNone, kSymbolic, kHard };

TEST(SettingsOutputsTest, NoOutputOverwritesTheBoardOrAnotherOutput) {
  const std::string long_path(2000, 'x');
  const struct {
    std::string settings;
    std::string detail;
    Link link = Link::kNone;  // BBS/LINK names QUORL.STA
  } cases[] = {
      {"[history]\n[[bulletin]]\ntitle = 't'\nkind = 'top'\nbbs = 'QUORL.STA'\n",
       "line 5, column 7: bbs = 'QUORL.STA' names the statistics QUORL.STA, which it would "
       "overwrite"},
      {"[history]\n[[bulletin]]\ntitle = 't'\nkind = 'recent'\njson = 'QUORL.LOG'\n",
       "line 5, column 8: json = 'QUORL.LOG' names the same file as [history] file = "
       "'QUORL.LOG'"},
      {"[[bulletin]]\ntitle = 't'\nkind = 'recent'\njson = './QUORL.LOG'\n",
       "json = './QUORL.LOG' names the history log"},
      {"[lists]\nascii = 'quorl.toml'\n",
       "line 2, column 9: ascii = 'quorl.toml' names the "
       "settings file itself"},
      {"[lists]\nascii = 'QUORL.CFG'\n", "names the board's QUORL.CFG"},
      {"[lists]\nansi = 'BBS/DISP/DOORS.BBS'\n", "names the board's DOORS.BBS"},
      {"[lists]\nansi = 'BBS/DISP/../DISP/DOORS.RIP'\n", "names the board's DOORS.RIP"},
      {"[lists]\nascii = 'BBS/WCWORK/NODE1/DOOR.SYS'\n", "names the drop file"},
      {"[lists]\nascii = 'a.asc'\nansi = './a.asc'\n",
       "line 3, column 8: ansi = './a.asc' names the same file as ascii = 'a.asc'"},
      {"[lists]\nascii = 'BBS'\n", "line 2, column 9: ascii = 'BBS' names a directory"},
      {"[lists]\nascii = '" + long_path + "'\n",
       "line 2, column 9: ascii is a path of 2000 characters"},
      {"[web]\nhtml = 'QUORL.STA'\n",
       "line 2, column 8: [web] html = 'QUORL.STA' names the statistics QUORL.STA"},
      {"[lists]\nascii = 'QUORL.PEN'\n", "names the pending record QUORL.PEN"},
      {"[history]\n[lists]\nascii = 'QUORL.LOG.days'\n", "names the history log's day totals"},
      {"[history]\nfile = 'BBS/LINK'\n",
       "line 2, column 8: [history] file = 'BBS/LINK' names the statistics QUORL.STA",
       Link::kSymbolic},
      {"[history]\n[lists]\nascii = 'BBS/LINK'\n",
       "line 3, column 9: ascii = 'BBS/LINK' names the statistics QUORL.STA", Link::kHard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.substr(0, 80));
    TempBoard board;
    board.SetUp({"A", "B"});
    ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
    if (c.link == Link::kSymbolic) {
      if (kPathSeparator != '/') continue;  // symbolic links are the POSIX host's
      std::filesystem::create_symlink("../QUORL.STA", board.Path("BBS/LINK"));
    }
    if (c.link == Link::kHard) {
      std::filesystem::create_hard_link(board.Path("QUORL.STA"), board.Path("BBS/LINK"));
    }
    board.Write("QUORL.LOG", "time,node,door,name,caller\r\n");
    board.Write("quorl.toml", c.settings);
    const auto before = Snapshot(board.dir());
    const struct {
      std::string program;
      std::vector<std::string> args;
      int status;
    } runs[] = {{QuorlProgram(), {"1"}, 1},
                {QuorlsetProgram(), {}, 1},
                {QuorlstatProgram(), {"--bulletins"}, 2}};
    for (const auto& run : runs) {
      const ProcessResult result = RunProcess(run.program, run.args, board.dir());
      EXPECT_EQ(result.status, run.status) << run.program;
      EXPECT_NE(result.err.find(": 'quorl.toml': line "), std::string::npos) << result.err;
      EXPECT_NE(result.err.find(c.detail), std::string::npos) << result.err;
      EXPECT_NE(result.err.find("quorlset --check"), std::string::npos) << result.err;
      auto after = Snapshot(board.dir());
      if (run.program == QuorlProgram()) {  // quorl keeps its note
        EXPECT_NE(after["QUORL.NOT"].find(c.detail), std::string::npos) << after["QUORL.NOT"];
        after.erase("QUORL.NOT");
        std::filesystem::remove(board.Path("QUORL.NOT"));
      }
      EXPECT_EQ(after, before) << run.program;
    }
  }
}

}  // namespace
}  // namespace quorl::testing
