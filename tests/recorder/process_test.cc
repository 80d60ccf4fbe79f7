// The built programs, run as the board and the operator run them: exit
// statuses and the fatal report on standard output. What only one system
// does is in process_posix_test.cc and process_windows_test.cc.

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>

#include <ctime>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "util/operator_text.h"

namespace quorl::testing {
namespace {

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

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

// No door number is door 0: nothing counted, exit 0, the caller's screen
// untouched, and the operator told which door was taken.
TEST(ProcessTest, NoDoorNumberIsDoorZeroAndSaysSo) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "quorl: no argument is no door number: door 0, no use counted\n"},
      {{"abc"}, "quorl: 'ABC' is no door number: door 0, no use counted\n"},
      {{"a\x1b[J"}, "quorl: 'A<1B>[J' is no door number: door 0, no use counted\n"},
      {{"2"}, ""},
  };
  for (const auto& c : cases) {
    TempBoard board;
    board.CopyFrom(DataDir() + "/small_board");
    ProcessResult run = RunProcess(QuorlProgram(), c.args, board.dir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// A QUORL_ variable of the shell the tests run in reaches no program they
// start; one that a test sets does.
TEST(ProcessTest, OnlyTheVariablesATestSetsReachTheProgram) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  SetTestEnvironment("QUORL_NODE", "07");  // unusable: it would stop the run
  SetTestEnvironment("QUORL_DROPFILE", "nowhere/DOOR.SYS");
  ProcessResult run = RunProcess(QuorlProgram(), {"2"}, board.dir());
  ProcessResult set = RunProcess(QuorlProgram(), {"2"}, board.dir(), {{"QUORL_NODE", "07"}});
  SetTestEnvironment("QUORL_NODE", std::nullopt);
  SetTestEnvironment("QUORL_DROPFILE", std::nullopt);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.out.substr(0, 15), "\r\nBad file name");
}

TEST(ProcessTest, FatalReportAndExitStatus) {
  TempBoard board;
  ProcessResult run = RunProcess(QuorlProgram(), {"1"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nFile not found in module QUORL    at address 1000:0010\r\n");
  EXPECT_EQ(run.err, "quorl: 'QUORL.CFG': No such file or directory (in the working directory '" +
                         ShownPath(board.dir()) + "')\n");
  // quorl's notes hold the line too.
  EXPECT_EQ(ListNames(board.dir()), std::vector<std::string>{"QUORL.NOT"});
  EXPECT_NE(board.Read("QUORL.NOT").find(" node -: " + run.err), std::string::npos);

  board.CopyFrom(DataDir() + "/small_board");
  run = RunProcess(QuorlProgram(), {"99"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nSubscript out of range in module QUORL    at address 2000:0020\r\n");
  EXPECT_EQ(run.err, "quorl: the door number is 99, outside 0 to 3 (the doors in QUORL.CFG)\n");
  run = RunProcess(QuorlProgram(), {"40000"}, board.dir());
  EXPECT_EQ(run.out, "\r\nOverflow in module QUORL    at address 2000:0020\r\n");
  EXPECT_EQ(run.err, "quorl: the door number is 40000, outside -32768 to 32767\n");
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
    const std::string& option = args[0][0] == '-' ? args[0] : args[1];
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.rfind("quorl: unknown option '" + option + "'\nUsage: quorl DOOR\n", 0), 0u)
        << run.err;
  }
  // Nothing is read or written but quorl's notes: one a refusal.
  auto after = Snapshot(board.dir());
  const std::string notes = after["QUORL.NOT"];
  EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), static_cast<long>(refused.size()));
  EXPECT_NE(notes.find(": quorl: unknown option '--version=2'\n"), std::string::npos) << notes;
  after.erase("QUORL.NOT");
  std::filesystem::remove(board.Path("QUORL.NOT"));
  EXPECT_TRUE(after == before);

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

}  // namespace
}  // namespace quorl::testing
