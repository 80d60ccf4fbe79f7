// The programs' behaviour that is Linux's own: drives mapped by environment
// variables (and the operator's line naming such a file), and the key wait on
// a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>
#include <string>
#include <map>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

TEST(ProcessTest, DriveVariable) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  board.Write("QUORL.CFG", CrLf({"c", "C:\\BBS", "1", "Legend of the Red Dragon"}));
  auto before = Snapshot(board.dir());
  ProcessResult unset = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", ""}});
  EXPECT_EQ(unset.status, 1);
  EXPECT_EQ(unset.out.find("\r\nPath not found in module QUORL "), 0u);
  auto after = Snapshot(board.dir());
  EXPECT_NE(after["QUORL.NOT"].find("QUORL_DRIVE_C"), std::string::npos);  // quorl's note
  after.erase("QUORL.NOT");
  EXPECT_TRUE(after == before);

  ProcessResult set =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", board.dir()}});
  EXPECT_EQ(set.status, 0) << set.out;
  EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Maria Gonzales"), std::string::npos);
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
  EXPECT_EQ(run.err, "quorlset: warning: the display directory 'C:\\NIGHTOWL\\DISP' ('" +
                         board.dir() +
                         "/NIGHTOWL/DISP') does not exist: quorl will stop with \"Path not "
                         "found\", and this run on DOORS.BBS; make the directory.\n"
                         "quorlset: 'C:\\NIGHTOWL\\DISP\\DOORS.BBS' ('" +
                         board.dir() +
                         "/NIGHTOWL/DISP/DOORS.BBS'): No such file or directory (no directory '" +
                         board.dir() + "/NIGHTOWL/DISP')\n");

  board.MakeDir("NIGHTOWL/DISP");
  board.MakeDir("NIGHTOWL/WCWORK/NODE1");
  run = RunProcess(QuorlProgram(), {"1"}, board.dir(), drive);
  EXPECT_EQ(run.out, "\r\nFile not found in module QUORL    at address 1000:0010\r\n");
  EXPECT_EQ(run.err, "quorl: 'C:\\NIGHTOWL\\WCWORK\\NODE1\\DOOR.SYS' ('" + board.dir() +
                         "/NIGHTOWL/WCWORK/NODE1/DOOR.SYS'): No such file or directory\n");

  run = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", ""}});
  EXPECT_EQ(run.err,
            "quorl: 'C:\\NIGHTOWL\\WCWORK\\NODE1\\DOOR.SYS': drive C: has no directory; set "
            "QUORL_DRIVE_C to the directory that stands for it\n");
}

// Runs a program on a new pseudo-terminal as its standard input, output and
// error, with `args` (and the variables `env` set); `on_output` sees
// everything written so far, after each read and each quiet moment, and may
// answer.
int RunOnTerminal(const std::string& program, const std::string& dir, std::string* output,
                  const std::function<std::string(const std::string&)>& on_output,
                  const std::vector<std::string>& args = {"1"},
                  const std::map<std::string, std::string>& env = {}) {
  struct termios raw {};
  cfmakeraw(&raw);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int master;
  pid_t pid = ::forkpty(&master, nullptr, &raw, nullptr);
  if (pid == 0) {
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (::chdir(dir.c_str()) == 0) ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buffer[256];
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the program has ended and closed the terminal
      output->append(buffer, static_cast<size_t>(n));
    }
    std::string answer = on_output(*output);
    if (!answer.empty() && ::write(master, answer.data(), answer.size()) < 0) break;
    // Only a program that hangs meets the deadline.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(master);
  int status;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessTest, KeyWaitOnATerminal) {
  TempBoard board;
  std::string output;
  bool answered = false;
  // The program throws away keys typed ahead of its prompt, so the key is
  // pressed again and again once the prompt is there, until the program ends.
  int status = RunOnTerminal(QuorlProgram(), board.dir(), &output, [&](const std::string& out) {
    if (out.find("Hit any key to return to system") == std::string::npos) return std::string();
    answered = true;
    return std::string("x");
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(status, 1);
  // Standard error is the terminal too: the line for the operator is in
  // quorl's notes alone.
  EXPECT_EQ(output,
            "\r\nFile not found in module QUORL    at address 1000:0010\r\n"
            "\r\nHit any key to return to system\r\n");
  const std::string notes = board.Read("QUORL.NOT");
  EXPECT_NE(notes.find(" node -: quorl: 'QUORL.CFG': No such file or directory (in the working "
                       "directory '" +
                       board.dir() + "')\n"),
            std::string::npos)
      << notes;
}

// A door session on a board that gives its doors a terminal: the caller's
// screen shows the door's bytes alone (its own standard error too), and
// quorl's line goes to its notes, or to the terminal as well when
// QUORL_NOTES_ON_STDERR asks for it.
TEST(ProcessTest, NoByteOfQuorlsOwnOnTheTerminal) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  board.Write("quorl.toml", "[lists]\nansi = 'NOWHERE/LIST.ANS'\n");
  const std::vector<std::string> session = {"1", "--", "/bin/sh", "-c",
                                            "printf 'door out '; printf 'door err' >&2"};
  const auto quiet = [](const std::string&) { return std::string(); };
  std::string output;
  EXPECT_EQ(RunOnTerminal(QuorlProgram(), board.dir(), &output, quiet, session), 0);
  EXPECT_EQ(output, "door out door err");
  const std::string note = "quorl: not written, the door's use is counted: ";
  EXPECT_NE(board.Read("QUORL.NOT").find(" node -: " + note), std::string::npos);

  output.clear();
  EXPECT_EQ(RunOnTerminal(QuorlProgram(), board.dir(), &output, quiet, session,
                          {{"QUORL_NOTES_ON_STDERR", "1"}}),
            0);
  EXPECT_EQ(output.rfind(note, 0), 0u) << output;
  EXPECT_TRUE(output.ends_with("door out door err")) << output;
}

// A board that hands its doors the caller's connection: standard input,
// output and error one socket. quorl's note goes to QUORL.NOT, never on it.
TEST(ProcessTest, NoByteOfQuorlsOwnOnTheCallersSocket) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  board.Write("quorl.toml", "[lists]\nansi = 'NOWHERE/LIST.ANS'\n");
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  const std::string program = QuorlProgram();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int fd = 0; fd <= 2; ++fd) ::dup2(sockets[1], fd);
    ::close(sockets[0]);
    ::close(sockets[1]);
    if (::chdir(board.dir().c_str()) != 0) ::_exit(126);
    ::unsetenv("QUORL_NOTES_ON_STDERR");
    ::execl(program.c_str(), program.c_str(), "1", "--", "/bin/sh", "-c",
            "printf 'door out '; printf 'door err' >&2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(sockets[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = ::read(sockets[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(got));
  }
  ::close(sockets[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(output, "door out door err");
  EXPECT_NE(board.Read("QUORL.NOT").find("quorl: not written, the door's use is counted: "),
            std::string::npos);
}

}  // namespace
}  // namespace quorl::testing
