#include "board/configuration.h"

#include <algorithm>

#include "board/door_list.h"
#include "util/files.h"

namespace quorl {

Configuration ReadConfiguration(Host& host, NameLines names) {
  TextReader file = OpenForReading(host, kConfigurationFile);
  Configuration config;
  file.ReadLine();  // a comment for the operator
  config.boardRoot = file.ReadLine();
  config.doorCount = file.ReadNumberItem();
  config.doors = NewDoorTable(config.doorCount);
  bool at_end = false;
  ForEachDoor(config.doorCount, [&](int i) {
    if (names == NameLines::kOptional && (at_end || (at_end = file.AtEnd()))) return;
    DoorEntry& door = config.doors[i];
    door.name = file.ReadLine();
    if (names == NameLines::kOptional) door.namePad = NamePadding(door.name);
  });
  return config;
}

}  // namespace quorl
