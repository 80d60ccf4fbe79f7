#include "recorder/rip_list.h"

#include "board/door_list.h"
#include "recorder/door_screen.h"
#include "util/files.h"
#include "util/rounding.h"
#include "util/text_writer.h"

namespace quorl {

namespace {

// A door's number and name with the RIP number marker: 0x14, how many digits
// follow, the digits, the digits again, " - ", the shown name, 0x14. Doors
// below 10 keep their leading "0" in front of the marker.
std::string MarkedNumberAndName(int door, const std::string& name) {
  std::string digits = DoorNumberDigits(door);
  return Row({door < 10 ? "0" : "", std::string_view(&kRipMarker, 1), std::to_string(digits.size()),
              digits, digits, " - ", ShownName(name), std::string_view(&kRipMarker, 1)});
}

}  // namespace

void WriteRipList(Host& host, const Configuration& config) {
  TextWriter file;
  file.WriteLine(kRipCommandLine);
  for (const std::string& header : DoorScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    const DoorEntry& door = config.doors[i];
    file.WriteLine(
        Row({kRowStart, MarkedNumberAndName(i, door.name),
             Blanks(ToInteger(door.namePad, site::kIntegerConversion)), DoorRowTail(door)}));
  });
  file.WriteLine(DoorScreenFooter());
  ReplaceFile(host, config.boardRoot + kRipListPath, file.bytes());
}

}  // namespace quorl
