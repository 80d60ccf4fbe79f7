// A board whose files end their lines in LF alone.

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
#include "testing/fatal_text.h"
#include "tests/test_support.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

TEST(UnixLineEndsTest, ABoardWithUnixFilesGivesTheSameFiles) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/unix_board");  // QUORL.CFG, QUORL.STA and DOOR.SYS end lines in LF
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  ExpectGoldenFiles(DataDir() + "/small_board.expected", board.dir());
}

}  // namespace
}  // namespace quorl::testing
