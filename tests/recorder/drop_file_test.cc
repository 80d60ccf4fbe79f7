// The node's own drop file, or the one the environment names.

#include "board/drop_file.h"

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

#include "board/settings.h"
#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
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

// The drop files of today's boards, each known by its name in any case: the
// real name or the alias as the settings choose, the caller-name rules
// whatever the form, and the node that the history log is given.
TEST(DropFileTest, TheFormsOfTodaysBoards) {
  TempBoard board;
  board.SetUp({"One"}, "Jane Doe");  // the board's own DOOR.SYS says node 1
  const auto fixture = [](const char* name) {
    return ReadBytes(Fixture(std::string("drop_files/") + name));
  };
  for (const char* name : {"DOOR.SYS", "DOOR32.SYS", "DORINFO3.DEF", "CHAIN.TXT"}) {
    board.Write(std::string("drops/") + name, fixture(name));
  }
  board.Write("drops/lower/door32.sys", fixture("DOOR32.SYS"));
  board.Write("drops/node2/Dorinfo.def", fixture("DORINFO3.DEF"));
  board.Write("drops/DORINFO.TXT", fixture("DORINFO3.DEF"));
  board.Write("drops/drop.txt", fixture("DOOR.SYS"));
  using Env = std::map<std::string, std::string>;
  constexpr CallerNameField kReal = CallerNameField::kReal, kAlias = CallerNameField::kAlias;
  const struct {
    const char* path;  // the settings' drop file path
    CallerNameField field;
    Env env;
    const char* outcome;  // the caller counted, or the error
    const char* node;     // in the log
  } cases[] = {
      {"drops/DOOR.SYS", kReal, {}, "Jane Q Public", "7"},
      {"drops/DOOR.SYS", kAlias, {}, "Lazer Wolf", "7"},
      {"drops/DOOR32.SYS", kReal, {}, "Jane Q Public", "4"},
      {"drops/DOOR32.SYS", kAlias, {}, "?X0FLazer Wolf th", "4"},
      {"drops/DORINFO3.DEF", kReal, {}, "BARTHOLOMEW FITZG", "3"},
      {"drops/DORINFO3.DEF", kAlias, {}, "BARTHOLOMEW FITZG", "3"},
      {"drops/CHAIN.TXT", kReal, {}, "Jane Q Public", ""},
      {"drops/CHAIN.TXT", kAlias, {}, "Lazer Wolf", ""},
      {"drops/lower/door32.sys", kAlias, {}, "?X0FLazer Wolf th", "4"},
      // {node} is QUORL_NODE's number, and QUORL_NODE names the node.
      {"drops/node{node}/Dorinfo.def", kReal, {{"QUORL_NODE", "2"}}, "BARTHOLOMEW FITZG", "2"},
      {"drops/DOOR.SYS", kReal, {{"QUORL_NODE", "9"}}, "Jane Q Public", "9"},
      // QUORL_DROPFILE comes first; without a path the board's own file.
      {"drops/CHAIN.TXT",
       kAlias,
       {{"QUORL_DROPFILE", "drops/DOOR32.SYS"}},
       "?X0FLazer Wolf th",
       "4"},
      {"", kReal, {}, "Jane Doe", "1"},
      // A file of no known name is refused before anything is read.
      {"drops/drop.txt", kReal, {}, "Bad file name", ""},
      {"drops/DORINFO.TXT", kReal, {}, "Bad file name", ""},
      {"drops/DOOR.SYS", kReal, {{"QUORL_DROPFILE", "drops/drop.txt"}}, "Bad file name", ""},
      {"drops/node{node}/DOOR.SYS", kReal, {{"QUORL_NODE", "07"}}, "Bad file name", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.field == kReal ? " real" : " alias"));
    Settings settings;
    settings.path = "quorl.toml";
    settings.dropFile.path = c.path;
    settings.dropFile.name = c.field;
    settings.history = HistorySettings{"QUORL.LOG"};
    board.Write("QUORL.STA", "");
    fs::remove(board.Path("QUORL.LOG"));
    auto before = Snapshot(board.dir());
    TestHost host(board.dir());
    host.env = c.env;
    std::string error = FatalText([&] { RecordDoorUse(host, "1", settings); });
    if (std::string(c.outcome) != "Bad file name") {
      EXPECT_EQ(error, "(no error)");
      EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0),
                "One|" + std::string(c.outcome) + "|03-07-1994| 1 |");
      EXPECT_EQ(board.Read("QUORL.LOG"),
                "time,node,door,name,caller,seconds,status\r\n1994-03-07T21:07:33+01:00," +
                    std::string(c.node) + ",1,One," + c.outcome + ",,\r\n");
      continue;
    }
    EXPECT_EQ(error, c.outcome);
    EXPECT_TRUE(Snapshot(board.dir()) == before);
    host.lockHeldElsewhere = true;
    host.readFault = EIO;
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1", settings); }), "Bad file name");
  }

  // The operator's line names the path, where it came from and the names
  // that are read.
  Settings settings;
  settings.path = "quorl.toml";
  settings.dropFile.path = "drops/drop.txt";
  TestHost host(board.dir());
  EXPECT_EQ(FatalDetail([&] { RecordDoorUse(host, "1", settings); }),
            "'quorl.toml': the drop file path 'drops/drop.txt' names no drop file that quorl "
            "reads: its file name 'drop.txt' must be DOOR.SYS, DOOR32.SYS, DORINFO<n>.DEF (or "
            "DORINFO.DEF) or CHAIN.TXT, in any case");
  host.env = {{"QUORL_DROPFILE", "drops/drop.txt"}};
  EXPECT_EQ(FatalDetail([&] { RecordDoorUse(host, "1"); }),
            "QUORL_DROPFILE='drops/drop.txt' names no drop file that quorl reads: its file name "
            "'drop.txt' must be DOOR.SYS, DOOR32.SYS, DORINFO<n>.DEF (or DORINFO.DEF) or "
            "CHAIN.TXT, in any case");
}

// The drop files of WWIV, Synchronet and ENiGMA as those boards write them,
// line for line (WWIV and Synchronet on Linux end lines in LF, WWIV's
// CHAIN.TXT its "KB" line in CR LF; ENiGMA in CR LF), read by the names the
// boards give them. Synchronet's DOOR.SYS holds the alias on line 10 and the
// chat handle on line 36; ENiGMA's DORINFO gives the user name's first word
// twice: what those lines hold is what is counted.
TEST(DropFileTest, TheFilesAsTheBoardsWriteThem) {
  TempBoard board;
  board.SetUp({"One"}, "Jane Doe");
  for (const char* file :
       {"wwiv/chain.txt", "wwiv/door.sys", "wwiv/door32.sys", "wwiv/dorinfo1.def",
        "synchronet/DOOR32.SYS", "synchronet/DORINFOC.DEF", "synchronet/CHAIN.TXT",
        "synchronet/DOOR.SYS", "enigma/DOOR.SYS", "enigma/door32.sys", "enigma/DORINFOa.DEF"}) {
    board.Write(std::string("drops/") + file,
                ReadBytes(Fixture(std::string("drop_files/") + file)));
  }
  board.Write("drops/node12/dorinfoc.def", board.Read("drops/synchronet/DORINFOC.DEF"));
  using Env = std::map<std::string, std::string>;
  constexpr CallerNameField kReal = CallerNameField::kReal, kAlias = CallerNameField::kAlias;
  const struct {
    const char* path;
    CallerNameField field;
    const char* caller;
    const char* node;  // in the log
    Env env = {};
  } cases[] = {
      {"drops/wwiv/chain.txt", kReal, "Jane Q Public", ""},
      {"drops/wwiv/chain.txt", kAlias, "LAZER WOLF", ""},
      {"drops/wwiv/door.sys", kReal, "Jane Q Public", "3"},
      {"drops/wwiv/door.sys", kAlias, "LAZER WOLF", "3"},
      {"drops/wwiv/door32.sys", kReal, "Jane Q Public", "3"},
      {"drops/wwiv/door32.sys", kAlias, "LAZER WOLF", "3"},
      {"drops/wwiv/dorinfo1.def", kReal, "LAZER WOLF", "1"},
      {"drops/wwiv/dorinfo1.def", kAlias, "LAZER WOLF", "1"},
      {"drops/synchronet/DOOR32.SYS", kReal, "Jane Q Public", "12"},
      {"drops/synchronet/DOOR32.SYS", kAlias, "Lazer Wolf", "12"},
      {"drops/synchronet/DORINFOC.DEF", kReal, "Lazer Wolf", ""},
      {"drops/synchronet/DORINFOC.DEF", kAlias, "Lazer Wolf", ""},
      {"drops/synchronet/CHAIN.TXT", kReal, "Jane Q Public", ""},
      {"drops/synchronet/CHAIN.TXT", kAlias, "LAZER WOLF", ""},
      {"drops/synchronet/DOOR.SYS", kReal, "Lazer Wolf", "12"},
      {"drops/synchronet/DOOR.SYS", kAlias, "Lazer", "12"},
      {"drops/enigma/DOOR.SYS", kReal, "Jane Q Public", "11"},
      {"drops/enigma/DOOR.SYS", kAlias, "Lazer Wolf", "11"},
      {"drops/enigma/door32.sys", kReal, "Jane Q Public", "11"},
      {"drops/enigma/door32.sys", kAlias, "Lazer Wolf", "11"},
      {"drops/enigma/DORINFOa.DEF", kReal, "Lazer Lazer", ""},
      {"drops/enigma/DORINFOa.DEF", kAlias, "Lazer Lazer", ""},
      // The node in hexadecimal, in either case.
      {"drops/synchronet/DORINFO{node:X}.DEF", kReal, "Lazer Wolf", "12", {{"QUORL_NODE", "12"}}},
      {"drops/node{node}/dorinfo{node:x}.def", kReal, "Lazer Wolf", "12", {{"QUORL_NODE", "12"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.field == kReal ? " real" : " alias"));
    Settings settings;
    settings.path = "quorl.toml";
    settings.dropFile.path = c.path;
    settings.dropFile.name = c.field;
    settings.history = HistorySettings{"QUORL.LOG"};
    board.Write("QUORL.STA", "");
    fs::remove(board.Path("QUORL.LOG"));
    TestHost host(board.dir());
    host.env = c.env;
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1", settings); }), "(no error)");
    EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0),
              "One|" + std::string(c.caller) + "|03-07-1994| 1 |");
    EXPECT_EQ(board.Read("QUORL.LOG"),
              "time,node,door,name,caller,seconds,status\r\n1994-03-07T21:07:33+01:00," +
                  std::string(c.node) + ",1,One," + c.caller + ",,\r\n");
  }
}

// Which file names are drop files: DORINFO ends in digits, or in one or two
// letters or digits, which give no node.
TEST(DropFileTest, TheNamesOfDorinfoFiles) {
  const struct {
    const char* name;
    bool known;
    std::optional<int> node;
  } cases[] = {
      {"DORINFO1.DEF", true, 1},      {"dorinfo12.def", true, 12},   {"DORINFO.DEF", true, {}},
      {"DORINFO0.DEF", true, {}},     {"DORINFOC.DEF", true, {}},    {"DORINFOa.DEF", true, {}},
      {"DORINFO1F.DEF", true, {}},    {"DORINFOABC.DEF", false, {}}, {"DORINFO-.DEF", false, {}},
      {"DORINFO\xC7.DEF", false, {}}, {"DORINFO1.TXT", false, {}},
  };
  for (const auto& c : cases) {
    const std::optional<NamedDropFile> named = DropFileNamed(c.name);
    EXPECT_EQ(named.has_value(), c.known) << c.name;
    if (named) {
      EXPECT_EQ(named->node, c.node) << c.name;
    }
  }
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
