#include "board/statistics.h"

#include <algorithm>

#include "util/date_text.h"
#include "util/files.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

// Room for the records of `door_count` doors of the usual lengths.
size_t ExpectedStatisticsSize(Number door_count) {
  constexpr size_t kRecordBytes = 72;  // name, last user, date, count and their line ends
  return static_cast<size_t>(std::clamp(door_count, Number{0}, Number{kMaxDoorIndex})) *
         kRecordBytes;
}

}  // namespace

void LoadStatistics(Host& host, Configuration& config) {
  TextReader& file = config.files.emplace_back(OpenForReading(host, kStatisticsFile));
  bool at_end = false;
  ForEachDoor(config.doorCount, [&](int i) {
    if (at_end || (at_end = file.AtEnd())) return;
    DoorEntry& door = config.doors[i];
    door.storedName = file.ReadLine();
    door.lastUser = file.ReadLine();
    door.lastDate = file.ReadLine();
    door.uses = file.ReadNumberItem();
    if (door.name != door.storedName) {
      door.uses = 0;
      door.lastUser = kDefaultLastUser;
      door.lastDate = config.Keep(DateText(host));
    }
  });
}

void FillInDefaults(Host& host, Configuration& config) {
  ForEachDoor(config.doorCount, [&](int i) {
    DoorEntry& door = config.doors[i];
    if (door.lastUser.empty()) door.lastUser = kDefaultLastUser;
    if (door.lastDate.empty()) door.lastDate = config.Keep(DateText(host));
  });
}

void SaveStatistics(Host& host, const Configuration& config) {
  TextWriter file(ExpectedStatisticsSize(config.doorCount));
  ForEachDoor(config.doorCount, [&](int i) {
    const DoorEntry& door = config.doors[i];
    file.WriteLines(door.name, door.lastUser, door.lastDate, NumberItem{door.uses});
  });
  ReplaceFile(host, kStatisticsFile, file.bytes());
}

void WriteFreshStatistics(Host& host, const Configuration& config) {
  TextWriter file;
  ForEachDoor(config.doorCount, [&](int i) {
    file.WriteLine(config.doors[i].name);
    file.WriteLine(kDefaultLastUser);
    file.WriteLine(DateText(host));
    file.WriteLine("0000");
  });
  ReplaceFile(host, kStatisticsFile, file.bytes());
}

}  // namespace quorl
