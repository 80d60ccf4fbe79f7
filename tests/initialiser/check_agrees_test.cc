// quorlset --check against the run it stands for: on each board state, the
// check's verdict is what a real `quorl 1` (and, for the web page, the
// nightly quorlstat --bulletins) then does, run as the same user. As root
// both run as the user nobody, so that the system refuses what it refuses a
// board's user; a state that needs root to make (a file another user owns)
// or a mount of its own (a read-only or full file system, in a user
// namespace) is left out where it cannot be made, saying so.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/initialiser/check_settings.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

constexpr long kNobody = 65534;

bool AsRoot() {
  return ::geteuid() == 0;
}

std::string UserNameOfTest() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : "";
}

// Whether this machine lets a test mount in a namespace of its own.
bool CanMount() {
  static const bool can =
      RunProcess("/usr/bin/unshare", {"-rm", "sh", "-c", "mount -t tmpfs tmpfs /mnt"}, "/")
          .status == 0;
  return can;
}

enum class Needs { kNothing, kRoot, kMount };

// How a program is run on the board: as nobody when the test is root, in a
// namespace that mounts `mount` (a shell line, run in the board) first.
ProcessResult RunOnBoard(const std::string& dir, const std::string& mount,
                         const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> line;
  if (!mount.empty()) {
    line = {"-rm", "sh", "-c", mount + " && exec \"$@\"", "sh"};
  }
  if (AsRoot() && mount.empty()) {
    line = {"--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  line.push_back(program);
  line.insert(line.end(), args.begin(), args.end());
  if (line.size() == 1 + args.size()) return RunProcess(program, args, dir);
  return RunProcess(mount.empty() ? "/usr/bin/setpriv" : "/usr/bin/unshare", line, dir);
}

constexpr const char* kSettings = kCheckSettings;

struct State {
  const char* what;
  Needs needs;
  std::function<void(TempBoard&)> make;
  bool works;              // what quorl does on it
  std::string line = {};   // a line the check must say
  std::string mount = {};  // run in a namespace with this mounted
  bool web = false;        // the web page is written too (quorlstat --bulletins)
  // As root, after the board is given to nobody.
  std::function<void(TempBoard&)> asRoot = {};
};

void Chmod(const TempBoard& board, const std::string& path, unsigned mode) {
  ASSERT_EQ(::chmod(board.Path(path).c_str(), mode), 0) << path;
}

void ChownAll(const std::string& dir, long owner) {
  ASSERT_EQ(::chown(dir.c_str(), owner, owner), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), owner, owner), 0) << entry.path();
  }
}

TEST(CheckAgreesTest, TheCheckSaysWhatQuorlDoes) {
  const std::string user = "user " + (AsRoot() ? std::string("nobody") : UserNameOfTest());
  const std::string full =
      "mount -t tmpfs -o size=64k tmpfs TEXT && head -c 65536 /dev/zero > "
      "TEXT/fill 2>/dev/null; true";
  const State states[] = {
      {"a board ready for quorl", Needs::kNothing, [](TempBoard&) {}, true},
      {"QUORL.STA read-only", Needs::kNothing, [](TempBoard& b) { Chmod(b, "QUORL.STA", 0444); },
       false, "'QUORL.STA': read-only file (no write permission); it is never replaced"},
      {"DOORS.BBS read-only", Needs::kNothing,
       [](TempBoard& b) { Chmod(b, "BBS/DISP/DOORS.BBS", 0444); }, false, "DOORS.BBS"},
      {"QUORL.STA root's (quorlset run as root)", Needs::kRoot, [](TempBoard&) {}, true, "", "",
       false, [](TempBoard& b) { ASSERT_EQ(::chown(b.Path("QUORL.STA").c_str(), 0, 0), 0); }},
      {"the last caller's drop file of one line", Needs::kNothing,
       [](TempBoard& b) { b.Write("BBS/WCWORK/NODE1/DOOR.SYS", "COM1:\r\n"); }, false,
       "Input past end of file"},
      {"a log without its header", Needs::kNothing,
       [](TempBoard& b) { b.Write("QUORL.LOG", "not a log\r\n"); }, false, "QUORL.LOG"},
      {"a log with its header alone", Needs::kNothing,
       [](TempBoard& b) { b.Write("QUORL.LOG", "time,node,door,name,caller,seconds,status\r\n"); },
       true},
      {"a read-only log", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("QUORL.LOG", "time,node,door,name,caller,seconds,status\r\n");
         Chmod(b, "QUORL.LOG", 0444);
       },
       false, "[history] file 'QUORL.LOG'"},
      {"QUORL.PEN a directory", Needs::kNothing, [](TempBoard& b) { b.MakeDir("QUORL.PEN"); },
       false, "QUORL.PEN"},
      {"QUORL.PEN unreadable", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("QUORL.PEN", "x\r\n");
         Chmod(b, "QUORL.PEN", 0);
       },
       false, "QUORL.PEN"},
      {"QUORL.QUE a directory", Needs::kNothing, [](TempBoard& b) { b.MakeDir("QUORL.QUE"); },
       false, "QUORL.QUE"},
      {"the door list's directory missing", Needs::kNothing,
       [](TempBoard& b) { std::filesystem::remove(b.Path("TEXT")); }, false,
       "[lists] ascii's directory 'TEXT' does not exist: make it (mkdir -p TEXT)"},
      {"two outputs' directories missing", Needs::kNothing,
       [](TempBoard& b) {
         std::filesystem::remove(b.Path("TEXT"));
         std::filesystem::remove(b.Path("BULL"));
       },
       false, "[[bulletin]] 1 bbs's directory 'BULL' does not exist"},
      {"the door list's directory not writable", Needs::kNothing,
       [](TempBoard& b) { Chmod(b, "TEXT", 0555); }, false,
       "[lists] ascii's directory 'TEXT' is not writable by " + user},
      {"the door list's directory another user's", Needs::kRoot, [](TempBoard&) {}, false,
       "[lists] ascii's directory 'TEXT' is not writable by user nobody (it belongs to user "
       "root): sudo chown nobody TEXT",
       "", false, [](TempBoard& b) { ASSERT_EQ(::chown(b.Path("TEXT").c_str(), 0, 0), 0); }},
      {"the door list's file read-only", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("TEXT/doors.asc", "old\r\n");
         Chmod(b, "TEXT/doors.asc", 0444);
       },
       false,
       "'[lists] ascii' ('TEXT/doors.asc'): read-only file (no write permission); it is never "
       "replaced; chmod u+w TEXT/doors.asc"},
      {"the door list's file read-only and the board's screen too", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("TEXT/doors.asc", "old\r\n");
         Chmod(b, "TEXT/doors.asc", 0444);
         Chmod(b, "BBS/DISP/DOORS.BBS", 0444);
       },
       false, "it is never replaced; chmod u+w TEXT/doors.asc"},
      {"the display directory not writable", Needs::kNothing,
       [](TempBoard& b) { Chmod(b, "BBS/DISP", 0555); }, false,
       "the directory 'BBS/DISP' of the board's DOORS.BBS and the board's DOORS.RIP is not "
       "writable by " +
           user},
      {"the door list on a read-only file system", Needs::kMount, [](TempBoard&) {}, false,
       "is on a file system mounted read-only",
       "mount --bind TEXT TEXT && mount -o "
       "remount,bind,ro TEXT"},
      {"the door list on a full file system", Needs::kMount, [](TempBoard&) {}, false,
       "is on a full file system", full},
      {"the door list on a file system of its own with room", Needs::kMount, [](TempBoard&) {},
       true, "", "mount -t tmpfs -o size=1m tmpfs TEXT"},
      {"the web page's directory missing", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml", std::string(kSettings) + "[web]\nhtml = 'WWW/doors.html'\n");
       },
       false, "[web] html's directory 'WWW' does not exist", "", true},
      {"the web page's directory there", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml", std::string(kSettings) + "[web]\nhtml = 'WWW/doors.html'\n");
         b.MakeDir("WWW");
       },
       true, "", "", true},
      {"a callers bulletin of a door the board lacks", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml", std::string(kSettings) +
                                   "[[bulletin]]\ntitle = 'C'\nkind = 'callers'\ndoor = 99\n"
                                   "bbs = 'BULL/c.bbs'\n");
       },
       false, "line 11, column 8: door = 99 names a door the board does not have"},
      {"a callers bulletin of a door the board has", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml", std::string(kSettings) +
                                   "[[bulletin]]\ntitle = 'C'\nkind = 'callers'\ndoor = 2\n"
                                   "bbs = 'BULL/c.bbs'\n");
       },
       true},
      {"Synchronet's DORINFO<n>.DEF named with {node:X}", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml",
                 std::string(kSettings) + "[dropfile]\npath = 'sbbs/node1/DORINFO{node:X}.DEF'\n");
         b.Write("sbbs/node1/DORINFO1.DEF", CrLf({"BBS", "SYS", "OP", "COM1", "9600", "0", "JANE",
                                                  "DOE", "X", "1", "1", "60"}));
       },
       true},
      {"a node directory named with {node:x}", Needs::kNothing,
       [](TempBoard& b) {
         b.Write("quorl.toml",
                 std::string(kSettings) + "[dropfile]\npath = 'drop/n{node:x}/DOOR.SYS'\n");
         b.Write("drop/n1/DOOR.SYS", DropFile("Jane Doe"));
       },
       true},
  };
  int made = 0, working = 0;
  for (const State& state : states) {
    SCOPED_TRACE(state.what);
    if ((state.needs == Needs::kRoot && !AsRoot()) ||
        (state.needs == Needs::kMount && !CanMount())) {
      std::printf("left out (needs %s): %s\n", state.needs == Needs::kRoot ? "root" : "a mount",
                  state.what);
      continue;
    }
    TempBoard board;
    board.SetUp({"One", "Two"});
    ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
    board.Write("quorl.toml", kSettings);
    board.MakeDir("TEXT");
    board.MakeDir("BULL");
    state.make(board);
    if (AsRoot() && state.mount.empty()) ChownAll(board.dir(), kNobody);
    if (state.asRoot) state.asRoot(board);
    const ProcessResult check =
        RunOnBoard(board.dir(), state.mount, QuorlsetProgram(), {"--check"});
    const std::string before = board.Read("QUORL.STA");
    const ProcessResult quorl = RunOnBoard(board.dir(), state.mount, QuorlProgram(), {"1"});
    bool works = quorl.status == 0 && board.Read("QUORL.STA") != before;
    if (state.web) {
      works = works &&
              RunOnBoard(board.dir(), state.mount, QuorlstatProgram(), {"--bulletins"}).status == 0;
    }
    EXPECT_EQ(works, state.works) << quorl.out << quorl.err;
    EXPECT_EQ(check.status == 0, works) << check.out << check.err << "quorl: " << quorl.err;
    if (!state.line.empty()) {
      EXPECT_NE(check.out.find(state.line), std::string::npos) << check.out;
    }
    EXPECT_EQ(check.out.find("user 6"), std::string::npos) << check.out;  // named, not numbered
    ++made;
    working += works;
  }
  EXPECT_GE(made, AsRoot() ? 20 : 17);
  EXPECT_GE(working, 5);
  EXPECT_GE(made - working, 5);
}

}  // namespace
}  // namespace quorl::testing
