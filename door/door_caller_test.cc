// What the door reads of each board's drop files beside the caller's name.
#include <gtest/gtest.h>

#include "board/caller_name.h"
#include "host/memory_host.h"

namespace quorl {
namespace {

std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
  std::string text;
  for (std::string_view line : lines) (text += line) += end;
  return text;
}

TEST(DoorCallerTest, GraphicsTimeAndSocketOfEachForm) {
  const std::string door_sys = Lines({"COM0:", "38400", "8", "7", "38400", "Y", "Y", "Y", "Y",
                                      "Jane Q Public", "Springfield", "1", "2", "", "100", "42",
                                      "12-01-26", "3600", "60", "GR", "24"});
  const std::string door_sys_ng = Lines({"COM0:", "38400", "8", "7", "38400", "Y", "Y", "Y", "Y",
                                         "Jane Q Public", "x", "1", "2", "", "100", "42",
                                         "12-01-26", "900", "15", "NG"}, "\n");
  const std::string door32 = Lines({"2", "1234", "38400", "Synchronet 3.20", "42",
                                    "Jane Q Public", "Lazer Wolf", "100", "45", "0", "4"});
  const std::string door32_local = Lines({"0", "0", "0", "Mystic", "1", "Jane Q Public",
                                          "Lazer", "100", "546", "1", "2"}, "\n");
  const std::string dorinfo = Lines({"Springfield BBS", "SYSOP", "NAME", "COM0",
                                     "38400 BAUD,N,8,1", " 0", "JANE", "PUBLIC", "Springfield",
                                     "1", "100", "30", "-1"});
  const std::string chain = Lines({"42", "Lazer Wolf", "Jane Q Public", "", "33", "F", "0",
                                   "12/01/26", "80", "24", "100", "0", "0", "1", "1", "3600.0"},
                                  "\n");
  const std::string short_door_sys = Lines({"COM0:", "38400", "8", "7", "38400", "Y", "Y", "Y",
                                            "Y", "Jane Q Public"});
  const struct {
    std::string path;
    std::string bytes;
    DropFileForm form;
    std::string name;
    DoorGraphics graphics;
    std::optional<int> minutes;
    std::optional<std::uint64_t> socket;
  } cases[] = {
      {"DOOR.SYS", door_sys, DropFileForm::kDoorSys, "Jane Q Public", DoorGraphics::kAnsi, 60, {}},
      {"door.sys", door_sys_ng, DropFileForm::kDoorSys, "Jane Q Public", DoorGraphics::kNone, 15,
       {}},
      {"DOOR32.SYS", door32, DropFileForm::kDoor32Sys, "Jane Q Public", DoorGraphics::kNone, 45,
       1234},
      {"door32.sys", door32_local, DropFileForm::kDoor32Sys, "Jane Q Public", DoorGraphics::kAnsi,
       546, {}},
      {"DORINFO1.DEF", dorinfo, DropFileForm::kDorinfo, "JANE PUBLIC", DoorGraphics::kAnsi, 30,
       {}},
      {"CHAIN.TXT", chain, DropFileForm::kChainTxt, "Jane Q Public", DoorGraphics::kAnsi, 60, {}},
      // A drop file that ends after the name: neither graphics nor time.
      {"DOOR.SYS", short_door_sys, DropFileForm::kDoorSys, "Jane Q Public",
       DoorGraphics::kUnknown, {}, {}},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    host.AddFile("/drop/" + c.path, c.bytes);
    DropFileChoice choice;
    choice.path = "/drop/" + c.path;
    choice.form = c.form;
    const DoorCaller caller = ReadDoorCaller(host, "", choice);
    EXPECT_EQ(caller.caller.name, c.name) << c.path;
    EXPECT_EQ(caller.graphics, c.graphics) << c.path;
    EXPECT_EQ(caller.minutesLeft, c.minutes) << c.path;
    EXPECT_EQ(caller.socket, c.socket) << c.path;
    // The name as the recorder reads it, from the same file.
    EXPECT_EQ(ReadCaller(host, "", choice).name, caller.caller.name) << c.path;
  }
}

// The drop files as each board's writer writes them (tests/data/drop_files):
// every one gives ANSI and the caller's minutes left.
TEST(DoorCallerTest, TheBoardsOwnDropFiles) {
  const struct {
    std::string path;
    DropFileForm form;
    int minutes;
    std::optional<std::uint64_t> socket;
  } cases[] = {
      {"synchronet/DOOR.SYS", DropFileForm::kDoorSys, 60, {}},
      {"synchronet/DOOR32.SYS", DropFileForm::kDoor32Sys, 60, 7},
      {"synchronet/DORINFOC.DEF", DropFileForm::kDorinfo, 60, {}},
      {"synchronet/CHAIN.TXT", DropFileForm::kChainTxt, 60, {}},
      {"enigma/DOOR.SYS", DropFileForm::kDoorSys, 256, {}},
      {"enigma/door32.sys", DropFileForm::kDoor32Sys, 546, {}},  // handle -1: none
      {"enigma/DORINFOa.DEF", DropFileForm::kDorinfo, 546, {}},
      {"wwiv/door.sys", DropFileForm::kDoorSys, 60, {}},
      {"wwiv/door32.sys", DropFileForm::kDoor32Sys, 60, 5},
      {"wwiv/dorinfo1.def", DropFileForm::kDorinfo, 60, {}},
      {"wwiv/chain.txt", DropFileForm::kChainTxt, 60, {}},
  };
  std::unique_ptr<Host> host = NewSystemHost();
  for (const auto& c : cases) {
    DropFileChoice choice;
    choice.path = std::string(QUORL_TEST_DATA_DIR) + "/drop_files/" + c.path;
    choice.form = c.form;
    const DoorCaller caller = ReadDoorCaller(*host, "", choice);
    EXPECT_EQ(caller.graphics, DoorGraphics::kAnsi) << c.path;
    EXPECT_EQ(caller.minutesLeft, c.minutes) << c.path;
    EXPECT_EQ(caller.socket, c.socket) << c.path;
  }
}

}  // namespace
}  // namespace quorl
