#include "board/configuration.h"

#include <algorithm>

#include "board/door_list.h"
#include "util/files.h"

namespace quorl {
namespace {

// A name line that ends in LF bytes without CR (a line appended to a CR LF
// file with a Unix tool) would be written to the statistics file as the name,
// LF, CR LF, and the CR after the LF would not end the line when it is read
// back. A door name never ends in LF: those bytes are dropped, so the name
// reads back as written and still matches on the next run.
std::string_view DoorName(std::string_view line) {
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string DropFilePath(int node) {
  return "\\WCWORK\\NODE" + std::to_string(node) + "\\DOOR.SYS";
}

Configuration ReadConfiguration(Host& host, NameLines names) {
  Configuration config;
  TextReader& file = config.files.emplace_back(OpenForReading(host, kConfigurationFile));
  file.ReadLine();  // a comment for the operator
  config.boardRoot = file.ReadLine();
  config.doorCount = file.ReadNumberItem();
  config.doors = NewDoorTable(config.doorCount);
  bool at_end = false;
  ForEachDoor(config.doorCount, [&](int i) {
    if (names == NameLines::kOptional && (at_end || (at_end = file.AtEnd()))) {
      ++config.missingNames;
      return;
    }
    DoorEntry& door = config.doors[i];
    door.name = DoorName(file.ReadLine());
    if (names == NameLines::kOptional) door.namePad = NamePadding(door.name);
  });
  return config;
}

}  // namespace quorl
