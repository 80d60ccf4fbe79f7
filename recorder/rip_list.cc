#include "recorder/rip_list.h"

#include "board/door_list.h"
#include "recorder/door_screen.h"
#include "util/files.h"
#include "util/rounding.h"

namespace quorl {

using namespace std::string_view_literals;

void WriteRipList(Host& host, const Configuration& config) {
  TextWriter file(ExpectedListSize(config.doorCount));
  file.WriteLine(kRipCommandLine);
  for (const std::string& header : DoorScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    const DoorEntry& door = config.doors[i];
    // The door's number and name with the RIP number marker: 0x14, how many
    // digits follow, the digits, the digits again, " - ", the shown name,
    // 0x14. Doors below 10 keep their leading "0" in front of the marker.
    const std::string_view marker(&kRipMarker, 1);
    const std::string_view digits = DoorNumberDigits(i);
    file.Write(kRowStart, i < 10 ? "0"sv : ""sv, marker, digits.size() == 1 ? "1"sv : "2"sv, digits,
               digits, " - ", ShownName(door.name), marker,
               Spaces{ToInteger(door.namePad, site::kIntegerConversion)});
    WriteDoorRowTail(file, door);
  });
  file.WriteLine(DoorScreenFooter());
  ReplaceFile(host, config.boardRoot + kRipListPath, file.bytes());
}

}  // namespace quorl
