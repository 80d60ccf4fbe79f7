/*
 * Reads the configuration strictly in file order: comment, board root, door count, then one name
 * per door. The count must come before the names, since it sizes the table they go into.
 */
#include "configuration.h"

#include <algorithm>

#include "files.h"

namespace quorl {

// The cast to int lets a name over 25 characters go negative and be raised to 0; unsigned
// subtraction would wrap.
float NamePadding(const std::string& name) {
  return static_cast<float>(std::max(0, 25 - static_cast<int>(name.size())));
}

Configuration ReadConfiguration(Host& host, NameLines names) {
  TextReader file = OpenForReading(host, kConfigurationFile);
  Configuration config;
  file.ReadLine();  // a comment for the operator
  config.boardRoot = file.ReadLine();
  config.doorCount = file.ReadNumberItem();
  config.doors = NewDoorTable(config.doorCount);
  bool at_end = false;
  ForEachDoor(config.doorCount, [&](int i) {
    // Returning leaves only this door's step, so later doors keep empty names.
    if (names == NameLines::kOptional && (at_end || (at_end = file.AtEnd()))) return;
    DoorEntry& door = config.doors[i];
    door.name = file.ReadLine();
    if (names == NameLines::kOptional) door.namePad = NamePadding(door.name);
  });
  return config;
}

}  // namespace quorl
