/*
 * Checks two steps on the way from a board name to a host path: refusing names the board cannot
 * use, and replacing the drive and backslashes. Each test runs a table of names through one
 * function. Failures come back as text from FatalText or FatalDetail, so the expected wording is
 * part of what is checked. Drives come from the environment map of a MemoryHost, set within the
 * test.
 */
#include "board/file_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/memory_host.h"
#include "testing/fatal_text.h"

namespace quorl {
namespace {

using testing::FatalDetail;
using testing::FatalText;

TEST(FileNamesTest, NamesTheBoardCannotUse) {
  // The last name sits exactly on the length limit; the bad list has its twin at 130.
  const std::string good[] = {
      "QUORL.STA",
      "C:\\BBS\\DISP\\DOORS.BBS",
      "c:\\DISP\\DOORS.BBS",
      "/srv/bbs\\DISP\\DOORS.BBS",
      "BB*S\\DISP\\DOORS.BBS",  // a wildcard in a directory is no file name fault
      std::string(129, 'A'),
  };
  for (const std::string& name : good) {
    EXPECT_EQ(FatalText([&] { CheckFileName(name, site::kOpenForReading); }), "(no error)") << name;
  }
  // A colon passes only straight after a single leading letter, so both a second drive and "BBS:"
  // fail.
  const std::string bad[] = {
      "C:\\B+B\\DOORS.BBS",  "C:\\BBS<\\DOORS.BBS", "C:\\B,B\\DOORS.BBS",  "C:\\B;B\\DOORS.BBS",
      "C:\\B=B\\DOORS.BBS",  "C:\\B>B\\DOORS.BBS",  "C:\\[B]\\DOORS.BBS",  "C:\\B|B\\DOORS.BBS",
      "C:\\B\"B\\DOORS.BBS", "C:C:\\DOORS.BBS",     "BBS:\\DOORS.BBS",     "C:\\B\tB\\DOORS.BBS",
      "DISP\\DOORS.*",       "DISP\\DOORS?.BBS",    std::string(130, 'A'),
  };
  for (const std::string& name : bad) {
    EXPECT_EQ(FatalText([&] { CheckFileName(name, site::kOpenForReading); }), "Bad file name")
        << name;
  }
  // The operator's detail says why, in a sentence.
  EXPECT_EQ(FatalDetail([&] { CheckFileName(std::string(130, 'A'), site::kOpenForReading); }),
            "'" + std::string(130, 'A') +
                "': not a file name the board can use: it is longer than 129 characters");
  EXPECT_EQ(FatalDetail([&] { CheckFileName("C:\\B|B\\DOORS.BBS", site::kOpenForReading); }),
            "'C:\\B|B\\DOORS.BBS': not a file name the board can use: it holds the character '|'");
}

TEST(FileNamesTest, DrivesAndBackslashes) {
  MemoryHost host;
  // One value ends in a slash and the other does not; either way the mapped path has a single
  // slash at the join.
  host.env = {{"QUORL_DRIVE_C", "/srv/c"}, {"QUORL_DRIVE_D", "/mnt/d/"}};
  // "C:BBS" without a backslash starts at the drive's directory, just as "C:\BBS" does.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\BBS\\DISP\\DOORS.BBS", "/srv/c/BBS/DISP/DOORS.BBS"},
      {"c:\\BBS\\DISP\\DOORS.BBS", "/srv/c/BBS/DISP/DOORS.BBS"},
      {"C:\\DISP\\DOORS.BBS", "/srv/c/DISP/DOORS.BBS"},
      {"C:BBS\\DISP\\DOORS.BBS", "/srv/c/BBS/DISP/DOORS.BBS"},
      {"D:BBS\\DISP", "/mnt/d/BBS/DISP"},
      {"/srv/bbs\\DISP\\DOORS.BBS", "/srv/bbs/DISP/DOORS.BBS"},
      {"BBS\\DISP\\DOORS.BBS", "BBS/DISP/DOORS.BBS"},
      {"QUORL.STA", "QUORL.STA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapDrive(host, c.name, site::kOpenForReading), c.path) << c.name;
  }
  EXPECT_EQ(FatalText([&] { MapDrive(host, "E:\\BBS\\DISP", site::kOpenForReading); }),
            "Path not found");
  // A variable set to nothing counts as unset, so the name fails the same way.
  host.env["QUORL_DRIVE_E"] = "";
  EXPECT_EQ(FatalText([&] { MapDrive(host, "E:\\BBS\\DISP", site::kOpenForReading); }),
            "Path not found");
}

}  // namespace
}  // namespace quorl
