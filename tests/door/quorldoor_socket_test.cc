// quorldoor on Windows as a socket door: the board passes the caller's
// socket handle in DOOR32.SYS (comm type 2), and the door reads and writes
// that socket. The two ends are a loopback connection; the door's end is
// inherited by the door's process, as a board hands it on.

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "host/host.h"

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

class Winsock {
 public:
  Winsock() { ok_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
  ~Winsock() {
    if (ok_) WSACleanup();
  }
  bool ok() const { return ok_; }

 private:
  WSADATA data_;
  bool ok_ = false;
};

// A connected pair of sockets on the loopback interface: the board's end
// (the door's) and the caller's.
bool SocketPair(SOCKET* door, SOCKET* caller) {
  SOCKET listener = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
  if (listener == INVALID_SOCKET) return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    closesocket(listener);
    return false;
  }
  *caller = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (connect(*caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(listener);
    return false;
  }
  *door = accept(listener, nullptr, nullptr);
  closesocket(listener);
  return *door != INVALID_SOCKET;
}

// What the caller's end receives until `text` has come (or the door ends).
std::string ReceiveUntil(SOCKET caller, const std::string& text, std::string& got) {
  char buffer[4096];
  while (got.find(text) == std::string::npos) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(caller, &readable);
    timeval timeout{20, 0};  // a bound on a broken run
    if (select(0, &readable, nullptr, nullptr, &timeout) <= 0) break;
    const int count = recv(caller, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    got.append(buffer, static_cast<size_t>(count));
  }
  return got;
}

// The host's line on the socket a board passes: what the door writes reaches
// the caller, what the caller sends is read within the wait, a wait with
// nothing sent gives nothing, and the caller's hang-up is the caller gone.
// (Wine 8 does not let a child process use a socket handle it inherited:
// send gives WSAENOTSOCK there, so the socket is driven in this process.)
TEST(QuorldoorSocketTest, TheHostsLineOnTheDoor32Socket) {
  Winsock winsock;
  ASSERT_TRUE(winsock.ok());
  SOCKET door = INVALID_SOCKET, caller = INVALID_SOCKET;
  ASSERT_TRUE(SocketPair(&door, &caller)) << WSAGetLastError();
  std::unique_ptr<Host> host = NewSystemHost();
  std::unique_ptr<Host::CallerLink> link;
  ASSERT_EQ(host->OpenCallerLink(static_cast<std::uint64_t>(door), &link), 0);

  ASSERT_EQ(link->Write("\x1b[2J  Door Usage Statistics ... Quit"), 0);
  std::string got;
  ReceiveUntil(caller, "Quit", got);
  EXPECT_EQ(got, "\x1b[2J  Door Usage Statistics ... Quit");

  char buffer[64];
  size_t count = 99;
  EXPECT_EQ(link->Read(buffer, sizeof buffer, std::chrono::milliseconds(0), &count), 0);
  EXPECT_EQ(count, 0u);  // nothing sent yet
  ASSERT_EQ(send(caller, "\x1b[6~q", 5, 0), 5);
  std::string keys;
  while (keys.size() < 5) {
    ASSERT_EQ(link->Read(buffer, sizeof buffer, std::chrono::milliseconds(20000), &count), 0);
    ASSERT_GT(count, 0u);
    keys.append(buffer, count);
  }
  EXPECT_EQ(keys, "\x1b[6~q");

  closesocket(caller);  // the caller hangs up
  EXPECT_EQ(link->Read(buffer, sizeof buffer, std::chrono::milliseconds(20000), &count),
            Host::CallerLink::kCallerGone);
  EXPECT_EQ(link->Write("more"), Host::CallerLink::kCallerGone);
  link.reset();
  closesocket(door);
}

// quorldoor started with a DOOR32.SYS of comm type 2 takes the socket it names
// (here one it cannot use, as under Wine every inherited one is): it ends at
// once with status 0, as for a caller gone, and writes nothing on standard
// output, which is not the caller's screen then.
TEST(QuorldoorSocketTest, TheDoorUsesTheSocketNotStandardOutput) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/session_board");
  board.Write("quorl.toml", "[history]\nfile = 'QUORL.LOG'\n");
  board.Write("DOOR32.SYS", CrLf({"2", "4000", "38400", "Synchronet 3.20", "42", "Kim Walker",
                                  "Kim", "100", "60", "1", "1"}));
  const ProcessResult run =
      RunProcess(QUORLDOOR_PROGRAM, {"DOOR32.SYS", "--as-of", "2026-12-14"}, board.dir());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

// Without a socket the caller's line is standard input and output: the first
// screen is written there, and the input's end (the null device) ends it.
TEST(QuorldoorSocketTest, WithoutASocketStandardOutput) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/session_board");
  board.Write("quorl.toml", "[history]\nfile = 'QUORL.LOG'\n");
  board.Write("DOOR32.SYS", CrLf({"0", "0", "38400", "Mystic", "42", "Kim Walker", "Kim", "100",
                                  "60", "1", "1"}));
  const ProcessResult run =
      RunProcess(QUORLDOOR_PROGRAM, {"DOOR32.SYS", "--as-of", "2026-12-14"}, board.dir());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Door Usage Statistics"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Quit"), std::string::npos);
}

}  // namespace
}  // namespace quorl::testing
