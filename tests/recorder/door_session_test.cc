// quorl DOOR -- COMMAND: the door started through quorl, as a board starts
// it, and its session in the history log.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n";
constexpr char kHeader[] = "time,node,door,name,caller,seconds,status\r\n";
constexpr char kUse[] = "1994-03-07T21:07:33+01:00,1,1,One,Jane Doe";

// A board with two doors, its statistics and a history log.
void SetUpBoard(TempBoard& board) {
  board.SetUp({"One", "Two"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
}

// The run of a shell script in the board, "$QUORL" standing for quorl.
ProcessResult Shell(const TempBoard& board, const std::string& script) {
  return RunProcess("/bin/sh", {"-c", "QUORL='" + QuorlProgram() + "'\n" + script}, board.dir());
}

// A log's text as a pattern whose "#" stands for a number.
std::regex LogPattern(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    pattern += c == '#' ? std::string("\\d+") : c == '+' ? std::string("\\+") : std::string(1, c);
  }
  return std::regex(pattern);
}

// The log's lines with the time replaced by the test's: the time of a real
// run is the machine's.
std::string LogWithFixedTimes(const std::string& log) {
  static const std::regex time("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d");
  return std::regex_replace(log, time, "1994-03-07T21:07:33+01:00");
}

// The use is in QUORL.STA and the log while the door runs; the door's status
// is quorl's; its session's end follows with the seconds and the status.
TEST(DoorSessionTest, TheUseIsCountedFirstAndTheSessionLoggedAfter) {
  TempBoard board;
  SetUpBoard(board);
  const ProcessResult run =
      RunProcess(QuorlProgram(),
                 {"1", "--", "sh", "-c", "cat QUORL.LOG > seen.log; cp QUORL.STA seen.sta; exit 3"},
                 board.dir());
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const std::string use = std::string(kUse) + ",,\r\n";
  EXPECT_EQ(LogWithFixedTimes(board.Read("seen.log")), kHeader + use);
  EXPECT_EQ(board.Read("seen.sta"), board.Read("QUORL.STA"));
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0).rfind("One|Jane Doe|", 0), 0u);
  const std::string log = LogWithFixedTimes(board.Read("QUORL.LOG"));
  EXPECT_TRUE(std::regex_match(log, LogPattern(kHeader + use + kUse + ",#,3\r\n"))) << log;
  // The session's line repeats the use's own time.
  const std::string raw = board.Read("QUORL.LOG");
  const size_t first = raw.find("\r\n") + 2, second = raw.find("\r\n", first) + 2;
  EXPECT_EQ(raw.substr(first, 25), raw.substr(second, 25));
}

// The door has quorl's standard input and output, byte for byte.
TEST(DoorSessionTest, TheDoorHasQuorlsStandardStreams) {
  TempBoard board;
  SetUpBoard(board);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\n\x1b[2J\x1a";
  board.Write("in.bin", bytes);
  const ProcessResult run = Shell(board, "exec \"$QUORL\" 2 -- cat < in.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, bytes);
  EXPECT_EQ(run.err, "");
}

// The door always runs: when the use cannot be recorded, the reason goes to
// standard error and standard output holds only the door's bytes.
TEST(DoorSessionTest, TheDoorRunsWhenTheUseCannotBeRecorded) {
  const struct {
    const char* name;
    void (*spoil)(TempBoard&);
  } cases[] = {
      {"QUORL.STA unreadable",
       [](TempBoard& b) {
         std::remove(b.Path("QUORL.STA").c_str());
         b.MakeDir("QUORL.STA");
       }},
      {"bad settings", [](TempBoard& b) { b.Write("quorl.toml", "[history\n"); }},
      {"empty drop file", [](TempBoard& b) { b.Write("BBS/WCWORK/NODE1/DOOR.SYS", ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempBoard board;
    SetUpBoard(board);
    c.spoil(board);
    const ProcessResult run = RunProcess(
        QuorlProgram(), {"1", "--", "sh", "-c", "printf 'door bytes'; exit 5"}, board.dir());
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "door bytes");
    EXPECT_EQ(run.err.rfind("quorl: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(Exists(board.Path("QUORL.LOG")) &&
                 board.Read("QUORL.LOG").find(",5\r\n") != std::string::npos);
  }
  // An option before "--" is refused, and the door runs all the same.
  TempBoard board;
  SetUpBoard(board);
  const ProcessResult run = RunProcess(QuorlProgram(), {"--help", "--", "true"}, board.dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "quorl: unknown option '--help': the use is not recorded\n");
}

// A door that cannot be started: 127 when there is none, 126 when it cannot
// be run, as a shell says; the use is recorded all the same.
TEST(DoorSessionTest, ADoorThatCannotBeStarted) {
  TempBoard board;
  SetUpBoard(board);
  board.Write("door.sh", "#!/bin/sh\nexit 0\n");  // not executable
  ProcessResult run = RunProcess(QuorlProgram(), {"1", "--", "no-such-door-program"}, board.dir());
  EXPECT_EQ(run.status, 127);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "quorl: cannot run 'no-such-door-program': No such file or directory\n");
  run = RunProcess(QuorlProgram(), {"1", "--", "./door.sh"}, board.dir());
  EXPECT_EQ(run.status, 126);
  EXPECT_EQ(run.err, "quorl: cannot run './door.sh': Permission denied\n");
  EXPECT_EQ(LogWithFixedTimes(board.Read("QUORL.LOG")),
            std::string(kHeader) + kUse + ",,\r\n" + kUse + ",,\r\n");
  // "--" with no command after it is an unknown option, as it always was.
  run = RunProcess(QuorlProgram(), {"1", "--"}, board.dir());
  EXPECT_EQ(run.status, 2);
}

// A door that a signal ends gives 128 and the signal's number; SIGTERM to
// quorl goes on to the door, and the session is logged when it has ended.
TEST(DoorSessionTest, SignalsEndTheDoorAndTheSessionIsLogged) {
  TempBoard board;
  SetUpBoard(board);
  ProcessResult run =
      RunProcess(QuorlProgram(), {"1", "--", "sh", "-c", "kill -KILL $$"}, board.dir());
  EXPECT_EQ(run.status, 137);
  // The door tells through a FIFO that it runs; SIGTERM to quorl then ends
  // it (128 + 15).
  run = Shell(board,
              "mkfifo ready\n"
              "\"$QUORL\" 2 -- sh -c 'echo up > ready; exec sleep 1000' &\n"
              "quorl=$!\n"
              "read line < ready\n"
              "kill -TERM $quorl\n"
              "wait $quorl\n"
              "echo \"quorl ended with $?\"\n");
  EXPECT_EQ(run.out, "quorl ended with 143\n");
  const std::string log = LogWithFixedTimes(board.Read("QUORL.LOG"));
  const std::string two = "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe";
  EXPECT_TRUE(std::regex_match(log, LogPattern(kHeader + std::string(kUse) + ",,\r\n" + kUse +
                                               ",#,137\r\n" + two + ",,\r\n" + two + ",#,143\r\n")))
      << log;
}

// A door session whose use finds the board lock taken past the wait, and
// one whose end does: the use is queued, the end after it, and the next run
// counts the use and logs the session's end. (The lock is the board
// directory's; a holder tells through a FIFO that it holds it, and lets go
// when the test says.)
TEST(DoorSessionTest, ASessionsEndIsQueuedWhenTheLockIsTaken) {
  TempBoard start, end;
  SetUpBoard(start);
  SetUpBoard(end);
  const std::string hold =
      "hold() { mkfifo held go; flock . sh -c 'echo > held; read x < go' & read x < held; }\n";
  const ProcessResult run = Shell(
      start, hold +
                 // the lock held as the door starts
                 "(hold && \"$QUORL\" 2 -- sh -c 'exit 4' 2> err.txt; echo $? > status.txt;"
                 " echo > go; wait) &\n"
                 // the lock taken by the door as it ends
                 "(cd '" +
                 end.dir() + "' && \"$QUORL\" 2 -- sh -c '" +
                 "mkfifo held go; flock . sh -c \"echo > held; read x < go\" & read x < held' "
                 "2> err.txt; echo $? > status.txt; echo > go; wait) &\n"
                 "wait\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const struct {
    TempBoard* board;
    const char* note;  // what quorl told the operator
    int status;
  } cases[] = {
      {&start,
       "quorl: another run still held the board lock; this use is queued, and the next run "
       "counts it\n"
       "quorl: another run still held the board lock; this door session's end is queued, and "
       "the next run logs it\n",
       4},
      {&end,
       "quorl: another run still held the board lock; this door session's end is queued, and "
       "the next run logs it\n",
       0},
  };
  for (const auto& c : cases) {
    TempBoard& board = *c.board;
    SCOPED_TRACE(&board == &start ? "the start" : "the end");
    EXPECT_EQ(board.Read("status.txt"), std::to_string(c.status) + "\n");
    EXPECT_EQ(board.Read("err.txt"), c.note);
    ASSERT_EQ(RunProcess(QuorlProgram(), {"1"}, board.dir()).status, 0);
    const std::string two = "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe";
    const std::string log = LogWithFixedTimes(board.Read("QUORL.LOG"));
    EXPECT_TRUE(
        std::regex_match(log, LogPattern(kHeader + two + ",,\r\n" + two + ",#," +
                                         std::to_string(c.status) + "\r\n" + kUse + ",,\r\n")))
        << log;
    EXPECT_EQ(Records(board.Read("QUORL.STA")).at(1).rfind("Two|Jane Doe|", 0), 0u);
    for (const std::string& name : FileNames(board.dir())) {
      EXPECT_FALSE(name.starts_with("QUORL.U") || name.starts_with("QUORL.Q") ||
                   name == "QUORL.PEN")
          << name;
    }
  }
}

// A log begun with five columns keeps them: its new uses have five and no
// session's end is added to it.
TEST(DoorSessionTest, AFiveColumnLogStaysSo) {
  TempBoard board;
  SetUpBoard(board);
  const std::string old =
      "time,node,door,name,caller\r\n1994-03-06T10:00:00+01:00,1,2,Two,Jane Doe\r\n";
  board.Write("QUORL.LOG", old);
  ProcessResult run = RunProcess(QuorlProgram(), {"1", "--", "true"}, board.dir());
  EXPECT_EQ(run.status, 0);
  run = RunProcess(QuorlProgram(), {"1"}, board.dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LogWithFixedTimes(board.Read("QUORL.LOG")).substr(old.size()),
            std::string(kUse) + "\r\n" + kUse + "\r\n");
}

}  // namespace
}  // namespace quorl::testing
