#include "recorder/recorder_run.h"

#include "board/configuration.h"
#include "board/door_list.h"
#include "board/statistics.h"
#include "recorder/caller_name.h"
#include "recorder/door_screen.h"
#include "recorder/rip_list.h"
#include "util/date_text.h"
#include "util/files.h"
#include "util/parse_number.h"
#include "util/rounding.h"

namespace quorl {
namespace {

// The door lists show every last user as a new caller's name is shown, with
// control bytes, DEL and "@" as "?": a statistics file written before callers'
// names were filtered, or edited by hand, puts no display code or terminal
// sequence on a caller's screen. It runs after the statistics are saved, so
// the file keeps what it holds. A last user stored longer than a caller's name
// is filtered whole and keeps its length, as the lists show it whole.
void ShowLastUsersAsCallerNames(Configuration& config) {
  ForEachDoor(config.doorCount, [&](int i) {
    std::string_view& last_user = config.doors[i].lastUser;
    if (!HasUnsafeBytes(last_user)) return;
    std::string shown(last_user);
    ReplaceUnsafeBytes(shown);
    last_user = config.Keep(std::move(shown));
  });
}

}  // namespace

std::string CommandText(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) {
    if (&arg != &args.front()) text += ' ';
    text += arg;
  }
  size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  text = text.substr(0, text.find_first_of(std::string_view("\r\0", 2)));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void RecordDoorUse(Host& host, std::string_view command_text) {
  Number door_number = ParseNumber(command_text);
  DropFileChoice drop_file = ChooseDropFile(host);
  auto board_lock = LockBoard(host);  // held until the last file is replaced
  Configuration config = ReadConfiguration(host, NameLines::kRequired);
  std::string caller = ReadCallerName(host, config.boardRoot, drop_file);
  LoadStatistics(host, config);

  int index = ToInteger(door_number, site::kRecordUse, "the door number");
  if (index < 0 || index > LastDoor(config.doorCount)) {
    throw FatalError(error_text::kSubscriptOutOfRange, site::kRecordUse,
                     "the door number is " + ValueText(door_number) + ", outside 0 to " +
                         std::to_string(LastDoor(config.doorCount)) + " (the doors in " +
                         kConfigurationFile + ")");
  }
  DoorEntry& door = config.doors[index];
  door.lastUser = config.Keep(std::move(caller));
  door.lastDate = config.Keep(DateText(host));
  door.uses += 1;

  FillInDefaults(host, config);
  SaveStatistics(host, config);
  ShowLastUsersAsCallerNames(config);
  WorkOutListPadding(config);
  WriteDoorScreen(host, config);
  WriteRipList(host, config);
}

}  // namespace quorl
