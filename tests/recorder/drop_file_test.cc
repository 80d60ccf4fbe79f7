// The node's own drop file, or the one the environment names.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "tests/fatal_text.h"
#include "tests/test_support.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

TEST(DropFileTest, TheNodeOrThePathFromTheEnvironment) {
  TempBoard board;
  board.SetUp({"One"}, "Node One");
  board.Write("BBS/WCWORK/NODE2/DOOR.SYS", DropFile("Node Two"));
  board.Write("BBS/WCWORK/NODE255/DOOR.SYS", DropFile("Node Two Five Five"));
  board.Write("doors/node2/door.sys", DropFile("Elsewhere"));
  using Env = std::map<std::string, std::string>;
  const struct {
    Env env;
    const char* outcome;  // the caller read, or the error
  } cases[] = {
      {{}, "Node One"},
      {{{"QUORL_NODE", "1"}}, "Node One"},
      {{{"QUORL_NODE", "2"}}, "Node Two"},
      {{{"QUORL_NODE", "255"}}, "Node Two Five Fiv"},
      {{{"QUORL_NODE", "3"}}, "Path not found"},
      {{{"QUORL_DROPFILE", "doors/node2/door.sys"}}, "Elsewhere"},
      {{{"QUORL_DROPFILE", board.Path("doors/node2/door.sys")}, {"QUORL_NODE", "abc"}},
       "Elsewhere"},
  // Taken as the system names it: on Linux no case matching and no
  // backslash; on Windows names are found whatever their case, and "\"
  // separates parts as "/" does.
#ifdef _WIN32
      {{{"QUORL_DROPFILE", "doors/node2/DOOR.SYS"}}, "Elsewhere"},
      {{{"QUORL_DROPFILE", "doors\\node2\\door.sys"}}, "Elsewhere"},
#else
      {{{"QUORL_DROPFILE", "doors/node2/DOOR.SYS"}}, "File not found"},
      {{{"QUORL_DROPFILE", "doors\\node2\\door.sys"}}, "File not found"},
#endif
      // Set but unusable.
      {{{"QUORL_DROPFILE", ""}}, "Bad file name"},
      {{{"QUORL_DROPFILE", ""}, {"QUORL_NODE", "2"}}, "Bad file name"},
      {{{"QUORL_NODE", ""}}, "Bad file name"},
      {{{"QUORL_NODE", "0"}}, "Bad file name"},
      {{{"QUORL_NODE", "abc"}}, "Bad file name"},
      {{{"QUORL_NODE", "2.5"}}, "Bad file name"},
      {{{"QUORL_NODE", "300"}}, "Bad file name"},
      {{{"QUORL_NODE", "256"}}, "Bad file name"},
      {{{"QUORL_NODE", "07"}}, "Bad file name"},
      {{{"QUORL_NODE", "+2"}}, "Bad file name"},
      {{{"QUORL_NODE", " 2"}}, "Bad file name"},
      {{{"QUORL_NODE", "2 "}}, "Bad file name"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.env) trace += name + "=\"" + value + "\" ";
    SCOPED_TRACE(trace);
    board.Write("QUORL.STA", "");
    auto before = Snapshot(board.dir());
    TestHost host(board.dir());
    host.env = c.env;
    std::string error = FatalText([&] { RecordDoorUse(host, "1"); });
    if (error == "(no error)") {
      EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0),
                "One|" + std::string(c.outcome) + "|03-07-1994| 1 |");
    } else {
      EXPECT_EQ(error, c.outcome);
      EXPECT_TRUE(Snapshot(board.dir()) == before);
    }
    if (std::string(c.outcome) == "Bad file name") {
      // Refused before the lock is taken or any file is read.
      host.lockHeldElsewhere = true;
      host.readFault = EIO;
      EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1"); }), "Bad file name");
    }
  }

  // The operator's line names an unusable variable and its value, quoted.
  const struct {
    Env env;
    const char* detail;
  } unusable[] = {
      {{{"QUORL_NODE", "2 "}},
       "QUORL_NODE='2 ' is not a node number: write 1 to 255 in digits alone, without a blank or "
       "a leading zero"},
      {{{"QUORL_NODE", ""}},
       "QUORL_NODE='' is not a node number: write 1 to 255 in digits alone, without a blank or a "
       "leading zero"},
      {{{"QUORL_DROPFILE", ""}, {"QUORL_NODE", "2"}},
       "QUORL_DROPFILE='' names no file: set it to the drop file's path, or unset it"},
  };
  for (const auto& c : unusable) {
    TestHost host(board.dir());
    host.env = c.env;
    EXPECT_EQ(FatalDetail([&] { RecordDoorUse(host, "1"); }), c.detail);
  }

  // The real environment reaches the program.
  board.Write("QUORL.STA", "");
  EXPECT_EQ(RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_NODE", "2"}}).status, 0);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0).substr(0, 13), "One|Node Two|");
  ProcessResult refused = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_NODE", "07"}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out.substr(0, 15), "\r\nBad file name");
  EXPECT_EQ(refused.err,
            "quorl: QUORL_NODE='07' is not a node number: write 1 to 255 in digits alone, without "
            "a blank or a leading zero\n");
}

// The operator's line stays one line whatever bytes a path holds.
TEST(DropFileTest, ALineFeedInThePathIsShownOnTheLine) {
  TempBoard board;
  board.SetUp({"One"});
  board.Write("QUORL.STA", "");
  ProcessResult run =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DROPFILE", "drop\nfiles/DOOR.SYS"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.rfind("quorl: 'drop<0A>files/DOOR.SYS': ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace quorl::testing
