// The built programs, run as the board and the operator run them: exit
// statuses, the fatal report on standard output, and the key wait on a
// terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// Each case starts a built program as a child process in a scratch board's directory, then checks
// its exit status, its output or the board's files. The child takes the date from the system
// clock, so golden text has its fixed date replaced by today's before it is compared. Most of the
// checks go through RunProcess, which keeps the two output streams apart; the key wait needs
// RunOnTerminal, where both arrive as one stream.
std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

// The search starts again from the beginning after each replacement, so `from` must not be empty
// and `to` must not contain it, or the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

TEST(ProcessTest, RecordsAUseSilently) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  ProcessResult run = RunProcess(QuorlProgram(), {"2"}, board.dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The golden files were made on 7 March 1994.
  for (const char* file : {"QUORL.STA", "BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"}) {
    std::string expected = ReadBytes(DataDir() + "/small_board.expected/" + file);
    EXPECT_TRUE(board.Read(file) == Replace(expected, "03-07-1994", TodayText())) << file;
  }
}

TEST(ProcessTest, FatalReportAndExitStatus) {
  TempBoard board;
  ProcessResult run = RunProcess(QuorlProgram(), {"1"}, board.dir());
  EXPECT_EQ(run.status, 1);
  // The module name is padded to 8 characters: QUORL gets three blanks before the separating one,
  // while QUORLSET fills the field.
  EXPECT_EQ(run.out, "\r\nFile not found in module QUORL    at address 1000:0010\r\n");
  EXPECT_EQ(run.err, "quorl: QUORL.CFG: No such file or directory\n");
  EXPECT_TRUE(ListNames(board.dir()).empty());

  board.CopyFrom(DataDir() + "/small_board");
  run = RunProcess(QuorlProgram(), {"99"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nSubscript out of range in module QUORL    at address 2000:0020\r\n");
  EXPECT_EQ(run.err, "quorl: the door number is 99, outside 0 to 3 (the doors in QUORL.CFG)\n");
  // 99 fits the range -32768 to 32767 but is past the last door, a subscript error. 40000 is
  // outside that range itself, so it is reported as an overflow instead.
  run = RunProcess(QuorlProgram(), {"40000"}, board.dir());
  EXPECT_EQ(run.out, "\r\nOverflow in module QUORL    at address 2000:0020\r\n");
  EXPECT_EQ(run.err, "quorl: the door number is 40000, outside -32768 to 32767\n");
}

// The operator's line on standard error names the file as the board named it
// and as it lies on disk, and the operating system's reason.
TEST(ProcessTest, OperatorLineNamesTheFile) {
  TempBoard board;
  board.Write("QUORL.CFG", CrLf({"Night Owl", "C:\\NIGHTOWL", "1", "Usurper"}));
  board.MakeDir("NIGHTOWL");
  const std::map<std::string, std::string> drive = {{"QUORL_DRIVE_C", board.dir()}};
  ProcessResult run = RunProcess(QuorlsetProgram(), {}, board.dir(), drive);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nPath not found in module QUORLSET at address 1000:0020\r\n");
  EXPECT_EQ(run.err, "quorlset: C:\\NIGHTOWL\\DISP\\DOORS.BBS (" + board.dir() +
                         "/NIGHTOWL/DISP/DOORS.BBS): No such file or directory (no directory " +
                         board.dir() + "/NIGHTOWL/DISP)\n");

  // With these directories made, the failure moves on to the drop file. Its directory exists, so
  // the error becomes File not found and the line ends without a "no directory" note.
  board.MakeDir("NIGHTOWL/DISP");
  board.MakeDir("NIGHTOWL/WCWORK/NODE1");
  run = RunProcess(QuorlProgram(), {"1"}, board.dir(), drive);
  EXPECT_EQ(run.out, "\r\nFile not found in module QUORL    at address 1000:0010\r\n");
  EXPECT_EQ(run.err, "quorl: C:\\NIGHTOWL\\WCWORK\\NODE1\\DOOR.SYS (" + board.dir() +
                         "/NIGHTOWL/WCWORK/NODE1/DOOR.SYS): No such file or directory\n");

  // A drive with no directory gives no place on disk to show, so the line names the variable to
  // set instead.
  run = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", ""}});
  EXPECT_EQ(run.err,
            "quorl: C:\\NIGHTOWL\\WCWORK\\NODE1\\DOOR.SYS: drive C: has no directory; set "
            "QUORL_DRIVE_C to the directory that stands for it\n");
}

TEST(ProcessTest, HelpAndVersionTouchNothing) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  auto before = Snapshot(board.dir());
  for (const char* arg : {"--help", "-h", "/?"}) {
    ProcessResult run = RunProcess(QuorlProgram(), {arg}, board.dir());
    EXPECT_EQ(run.status, 0) << arg;
    EXPECT_EQ(run.out.rfind("Usage: quorl DOOR\n", 0), 0u) << arg;
  }
  ProcessResult version = RunProcess(QuorlProgram(), {"--version"}, board.dir());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("quorl ", 0), 0u);
  EXPECT_TRUE(Snapshot(board.dir()) == before);
}

// A guess at an option never changes the board: it is refused with the usage
// text and status 2. Negative numbers stay door numbers.
TEST(ProcessTest, UnknownOptionsAreRefused) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  auto before = Snapshot(board.dir());
  const std::vector<std::vector<std::string>> refused = {
      {"-v"}, {"--verbose"},   {"--dry-run", "3"}, {"3", "--dry-run"}, {"--"},      {"--HELP"},
      {"-H"}, {"--help", "x"}, {"-h", "3"},        {"--version=2"},    {"-version"}};
  for (const auto& args : refused) {
    ProcessResult run = RunProcess(QuorlProgram(), args, board.dir());
    // The message names the option wherever it stands: for "3", "--dry-run" that is the second
    // argument. For "--help", "x" it is --help, which is accepted only when it stands alone.
    const std::string& option = args[0][0] == '-' ? args[0] : args[1];
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.rfind("quorl: unknown option '" + option + "'\nUsage: quorl DOOR\n", 0), 0u)
        << run.err;
  }
  // Compared before the number runs below, since a run that succeeds writes to the board.
  EXPECT_TRUE(Snapshot(board.dir()) == before);

  // -1 and -1E2, which is -100, are read as numbers and fail as doors below 0, hence status 1. The
  // other three end with 0. None may be taken for an unknown option.
  const struct {
    const char* arg;
    int status;
  } numbers[] = {{"-1", 1}, {"-1E2", 1}, {"-.5", 0}, {"-", 0}, {"/v", 0}};
  for (const auto& n : numbers) {
    ProcessResult run = RunProcess(QuorlProgram(), {n.arg}, board.dir());
    EXPECT_EQ(run.status, n.status) << n.arg;
    EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << n.arg;
  }
  EXPECT_TRUE(Exists(board.Path("BBS/DISP/DOORS.RIP")));  // "-.5" is door 0
}

TEST(ProcessTest, DriveVariable) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  board.Write("QUORL.CFG", CrLf({"c", "C:\\BBS", "1", "Legend of the Red Dragon"}));
  auto before = Snapshot(board.dir());
  ProcessResult unset = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", ""}});
  EXPECT_EQ(unset.status, 1);
  EXPECT_EQ(unset.out.find("\r\nPath not found in module QUORL "), 0u);
  EXPECT_TRUE(Snapshot(board.dir()) == before);

  ProcessResult set =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", board.dir()}});
  EXPECT_EQ(set.status, 0) << set.out;
  EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Maria Gonzales"), std::string::npos);
}

// Runs a program on a new pseudo-terminal as its standard input and output;
// `on_output` sees everything written so far and may answer.
int RunOnTerminal(const std::string& program, const std::string& dir, std::string* output,
                  const std::function<std::string(const std::string&)>& on_output) {
  // Raw mode stops the terminal from turning \n into \r\n and from echoing the key, so the output
  // can be compared byte for byte.
  struct termios raw {};
  cfmakeraw(&raw);
  int master;
  // The child gets the terminal as standard error too, so the operator's line also lands in
  // `output`.
  pid_t pid = ::forkpty(&master, nullptr, &raw, nullptr);
  if (pid == 0) {
    // A relative program path would be looked up from `dir`, as the directory changes first. If
    // either call fails, the child leaves with 127 and never returns into the test code.
    if (::chdir(dir.c_str()) == 0) ::execl(program.c_str(), program.c_str(), "1", nullptr);
    ::_exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    // The 100 ms limit lets the deadline below be checked even while the program is silent.
    if (::poll(&p, 1, 100) > 0) {
      char buffer[256];
      ssize_t n = ::read(master, buffer, sizeof buffer);
      // Linux reports the closed terminal as a read error rather than end of file, so a negative
      // result is a normal end too.
      if (n <= 0) break;  // the program has ended and closed the terminal
      output->append(buffer, static_cast<size_t>(n));
      // The callback gets all the output so far because one read may bring just part of a prompt.
      std::string answer = on_output(*output);
      if (!answer.empty() && ::write(master, answer.data(), answer.size()) < 0) break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(master);
  int status;
  ::waitpid(pid, &status, 0);
  // waitpid also reaps the child. One killed at the deadline has no exit status and gives -1,
  // which no program can exit with.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessTest, KeyWaitOnATerminal) {
  TempBoard board;
  std::string output;
  bool answered = false;
  int status = RunOnTerminal(QuorlProgram(), board.dir(), &output, [&](const std::string& out) {
    // The prompt stays in the accumulated text, so without the flag each later read would send
    // another key.
    if (answered || out.find("Hit any key to return to system") == std::string::npos)
      return std::string();
    answered = true;
    // Give the program time to discard keys typed ahead before pressing one.
    ::usleep(600'000);
    return std::string("x");
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(status, 1);
  // The order matters: the fatal report, the operator's line, then the prompt.
  EXPECT_EQ(output,
            "\r\nFile not found in module QUORL    at address 1000:0010\r\n"
            "quorl: QUORL.CFG: No such file or directory\n"
            "\r\nHit any key to return to system\r\n");
}

}  // namespace
}  // namespace quorl::testing
