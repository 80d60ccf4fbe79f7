// quorlset --check: what the next quorl N needs, checked with nothing
// written; one line on standard output for each thing wrong.

#include "initialiser/setup_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/initialiser/check_settings.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"
#include "util/operator_text.h"

namespace quorl::testing {
namespace {

constexpr const char* kSettings = kCheckSettings;

// A board as quorlset leaves it, with settings whose directories are made.
void SetUpBoard(TempBoard& board) {
  board.SetUp({"One", "Two"});
  ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  board.Write("quorl.toml", kSettings);
  board.MakeDir("TEXT");
  board.MakeDir("BULL");
}

// The test host with owners of its own: a path's owner as this map says.
class OwnersHost : public TestHost {
 public:
  using TestHost::TestHost;
  std::map<std::string, long> owners;
  long RunningUser() override { return 1000; }
  std::string UserName(long id) override { return id == 1000 ? "bbs" : id == 0 ? "root" : ""; }
  EntryInfo Inspect(const std::string& path) override {
    EntryInfo info = TestHost::Inspect(path);
    const auto owner = owners.find(path);
    if (info.kind != EntryInfo::kNone) {
      info.owner = owner != owners.end() ? owner->second : 1000;
      info.mode &= ~0002u;
    }
    return info;
  }
};

TEST(SetupCheckTest, OneLineForEachThingWrong) {
  const struct {
    const char* what;
    std::function<void(TempBoard&, OwnersHost&)> spoil;
    std::string line;  // the one problem line, or "" for none
  } cases[] = {
      {"a board ready for quorl", [](TempBoard&, OwnersHost&) {}, ""},
      {"a bulletin's directory missing",
       [](TempBoard& board, OwnersHost&) { std::filesystem::remove(board.Path("BULL")); },
       "[[bulletin]] 1 bbs's directory 'BULL' does not exist: make it (mkdir "},
      {"a settings error",
       [](TempBoard& board, OwnersHost&) { board.Write("quorl.toml", "[lists]\nascii = 3\n"); },
       "Illegal function call: 'quorl.toml': line 2, column 9: 'ascii' must be a string"},
      {"an output naming the statistics",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml", "[lists]\nascii = 'QUORL.STA'\n");
       },
       "line 2, column 9: ascii = 'QUORL.STA' names the statistics QUORL.STA"},
      {"no statistics yet",
       [](TempBoard& board, OwnersHost&) { std::filesystem::remove(board.Path("QUORL.STA")); },
       "File not found: 'QUORL.STA'"},
      // One missing directory is one thing to fix, however many files go there.
      {"one directory of two outputs missing",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml", std::string(kSettings) + "json = 'TEXT/top.json'\n");
         std::filesystem::remove(board.Path("TEXT"));
       },
       "the directory 'TEXT' of [lists] ascii and [[bulletin]] 1 json does not exist"},
      {"no node's drop file directory",
       [](TempBoard& board, OwnersHost&) { std::filesystem::remove_all(board.Path("BBS/WCWORK")); },
       "no node's drop file directory exists (node 1's drop file is '" +
           ShownPath("BBS/WCWORK/NODE1/DOOR.SYS") + "')"},
      {"a drop file path of the settings in no directory",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml", "[dropfile]\npath = 'NODES/{node}/DOOR32.SYS'\n");
       },
       "no node's drop file directory exists (node 1's drop file is '" +
           ShownPath("NODES/1/DOOR32.SYS") + "')"},
      // quorl replaces a file of another user's in a directory of its own.
      {"the statistics set up as root",
       [](TempBoard&, OwnersHost& host) { host.owners["QUORL.STA"] = 0; }, ""},
      // The Synchronet form of DORINFO<n>.DEF, and a node directory in hexadecimal.
      {"a drop file named with {node:X}",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml", "[dropfile]\npath = 'sbbs/node1/DORINFO{node:X}.DEF'\n");
         board.MakeDir("sbbs/node1");
       },
       ""},
      {"a node directory named with {node:x}",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml", "[dropfile]\npath = 'drop/n{node:x}/DOOR32.SYS'\n");
         board.MakeDir("drop/nff");
       },
       ""},
      {"a callers bulletin of a door the board lacks",
       [](TempBoard& board, OwnersHost&) {
         board.Write("quorl.toml",
                     "[[bulletin]]\ntitle = 'C'\nkind = 'callers'\ndoor = 3\nbbs = 'BULL/c'\n");
       },
       "line 4, column 8: door = 3 names a door the board does not have: QUORL.CFG gives it "
       "doors 1 to 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    SetUpBoard(board);
    OwnersHost host(board.dir());
    c.spoil(board, host);
    const auto before = Snapshot(board.dir());
    StringSink out;
    const bool ready = CheckSetup(host, out);
    EXPECT_EQ(Snapshot(board.dir()), before);  // nothing written
    if (c.line.empty()) {
      EXPECT_TRUE(ready);
      EXPECT_EQ(out.bytes(),
                "quorlset --check: everything quorl needs is in place: the next quorl N will "
                "work\n");
    } else {
      EXPECT_FALSE(ready);
      EXPECT_EQ(out.bytes().rfind("quorlset --check: ", 0), 0u) << out.bytes();
      EXPECT_NE(out.bytes().find(c.line), std::string::npos) << out.bytes();
      EXPECT_NE(out.bytes().find("quorlset --check: 1 thing to fix before quorl N will work\n"),
                std::string::npos)
          << out.bytes();
    }
  }
}

// The program: the lines on standard output, status 0 only when ready; a
// missing bulletin directory is named before any caller comes.
TEST(SetupCheckTest, Program) {
  TempBoard board;
  SetUpBoard(board);
  ProcessResult run = RunProcess(QuorlsetProgram(), {"--check"}, board.dir());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  std::filesystem::remove(board.Path("BULL"));
  run = RunProcess(QuorlsetProgram(), {"--check"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("[[bulletin]] 1 bbs's directory 'BULL' does not exist"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
  // A DOS sysop's spelling is the same check.
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"/CHECK"}, board.dir()).out, run.out);
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"/check"}, board.dir()).status, 1);
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"/chek"}, board.dir()).status, 2);
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"--check", "x"}, board.dir()).status, 2);
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"--check", "--dropfile"}, board.dir()).status, 2);
}

// The drop file that a door script passes: named to the check as the script
// names it to quorl, its node fields standing for the node. A node directory
// that the board makes at the node's first door (ENiGMA's drop/node<N>) is
// a note, not a fault; a drop file in no directory at all is one.
TEST(SetupCheckTest, TheDropFileTheBoardPasses) {
  TempBoard board;
  SetUpBoard(board);
  std::filesystem::remove_all(board.Path("BBS/WCWORK"));
  ProcessResult run = RunProcess(QuorlsetProgram(), {"--check"}, board.dir());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("quorlset --check --dropfile PATH"), std::string::npos) << run.out;

  board.MakeDir("enigma/drop");
  run = RunProcess(QuorlsetProgram(),
                   {"--check", "--dropfile", board.Path("enigma/drop/node{node}/DOOR32.SYS")},
                   board.dir());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("quorlset --check: note: node 1's drop file directory '" +
                         ShownPath(board.Path("enigma/drop/node1")) + "' is not there yet"),
            std::string::npos)
      << run.out;
  // As the door script gives it to quorl.
  run = RunProcess(
      QuorlsetProgram(), {"--check"}, board.dir(),
      {{"QUORL_NODE", "1"}, {"QUORL_DROPFILE", board.Path("enigma/drop/node1/DOOR32.SYS")}});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("is not there yet"), std::string::npos) << run.out;

  run = RunProcess(QuorlsetProgram(), {"--check", "--dropfile", "nowhere/n{node}/door32.sys"},
                   board.dir());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("no node's drop file directory exists (node 1's drop file is '" +
                         ShownPath("nowhere/n1/door32.sys") + "')"),
            std::string::npos)
      << run.out;
  // A file name of no drop file is refused as quorl refuses it.
  run = RunProcess(QuorlsetProgram(), {"--check", "--dropfile", "enigma/drop/node{node}/x.txt"},
                   board.dir());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Bad file name"), std::string::npos) << run.out;
}

// A door whose last sessions through quorl failed is named, as a note: it
// stops no quorl run, so it makes no check fail.
TEST(SetupCheckTest, NamesADoorThatLooksBroken) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/session_board");
  board.Write("quorl.toml", "[history]\n");
  const ProcessResult run = RunProcess(QuorlsetProgram(), {"--check"}, board.dir());
  EXPECT_NE(run.out.find("quorlset --check: note: door 5 (Usurper) looks broken: the last 3 "
                         "sessions ended within 10 seconds or with a non-zero status"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("note: door 1 "), std::string::npos) << run.out;
}

// Settings read by all three programs alike: the documented Synchronet drop
// file, and a callers bulletin of a door the board does not have, refused at
// its line and column by each.
TEST(SetupCheckTest, EveryProgramReadsTheSettingsAlike) {
  TempBoard board;
  SetUpBoard(board);
  board.Write("quorl.toml", "[dropfile]\npath = 'sbbs/node{node}/DORINFO{node:X}.DEF'\n");
  board.Write("sbbs/node12/DORINFOC.DEF",
              CrLf({"BBS", "SYS", "OP", "COM1", "9600", "0", "LAZER", "WOLF", "X", "1", "1"}));
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  EXPECT_EQ(RunProcess(QuorlsetProgram(), {"--check"}, board.dir()).status, 0);
  const ProcessResult quorl =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_NODE", "12"}});
  EXPECT_EQ(quorl.status, 0) << quorl.out << quorl.err;
  EXPECT_NE(board.Read("QUORL.STA").find("LAZER WOLF"), std::string::npos);

  board.Write("quorl.toml",
              "[[bulletin]]\ntitle = 'C'\nkind = 'callers'\ndoor = 99\nbbs = 'BULL/c.bbs'\n");
  const std::string where =
      "line 4, column 8: door = 99 names a door the board does not have: QUORL.CFG gives it "
      "doors 1 to 2";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
    const ProcessResult run = RunProcess(QuorlsetProgram(), args, board.dir());
    EXPECT_NE(run.status, 0);
    EXPECT_NE((run.out + run.err).find(where), std::string::npos) << run.out << run.err;
  }
  const ProcessResult refused = RunProcess(QuorlProgram(), {"1"}, board.dir());
  EXPECT_NE(refused.status, 0);
  EXPECT_NE((refused.out + refused.err).find(where), std::string::npos)
      << refused.out << refused.err;
}

}  // namespace
}  // namespace quorl::testing
