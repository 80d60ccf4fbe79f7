#include "recorder/recorder_run.h"

#include "board/board.h"
#include "board/board_lock.h"
#include "board/caller_name.h"
#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/excluded_callers.h"
#include "board/list_forms.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "display/display_tokens.h"
#include "history/bulletin.h"
#include "history/log_writer.h"
#include "recorder/door_screen.h"
#include "recorder/optional_outputs.h"
#include "recorder/rip_list.h"
#include "util/date_text.h"
#include "util/parse_number.h"
#include "util/rounding.h"

namespace quorl {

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

int DoorToCount(const Board& board, Number door_number) {
  const int door = ToInteger(door_number, site::kRecordUse, "the door number");
  if (door < 0 || door > LastDoor(board.doorCount)) {
    throw FatalError(error_text::kSubscriptOutOfRange, site::kRecordUse,
                     "the door number is " + ValueText(door_number) + ", outside 0 to " +
                         std::to_string(LastDoor(board.doorCount)) + " (the doors in " +
                         kConfigurationFile + ")");
  }
  return door;
}

namespace {

// The settings with one of their list forms or bulletins alone.
Settings OnlyList(const Settings& settings, size_t i) {
  Settings only = settings;
  only.lists = {settings.lists[i]};
  return only;
}
Settings OnlyBulletin(const Settings& settings, size_t i) {
  Settings only = settings;
  only.bulletins = {settings.bulletins[i]};
  return only;
}

}  // namespace

void CountUse(Board& board, int door, std::string_view caller, std::string_view today) {
  board.SetLastUser(door, board.Keep(caller));
  board.SetLastDate(door, board.Keep(today));
  board.doors[door].uses += 1;
}

bool RecordDoorUse(Host& host, std::string_view command_text, std::ostream& report) {
  // An unusable drop-file variable is refused before any file is read, the
  // settings file included.
  ChooseDropFile(host, Settings{});
  return RecordDoorUse(host, command_text, ReadSettings(host), report);
}

bool RecordDoorUse(Host& host, std::string_view command_text, const Settings& settings,
                   std::ostream& report) {
  const Number door_number = ParseNumber(command_text);
  const DropFileChoice drop_file = ChooseDropFile(host, settings);
  const auto board_lock = LockBoard(host);  // held until the last file is replaced
  const Date date = host.Today();
  const std::string today = DateText(date);

  TextStore texts;  // the bytes the board's texts are views into
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  CheckSettingsOutputs(host, settings, board);  // before anything is written
  LoadStatistics(host, texts, today, board);
  const int door = DoorToCount(board, door_number);
  const bool excluded = IsExcludedCaller(settings, caller.name);  // counted nowhere
  if (!excluded) CountUse(board, door, caller.name, today);
  FillInDefaults(today, board);

  SaveStatistics(host, board);
  OptionalOutputs optional(report);  // the settings' files: none stops the door
  if (!excluded && door != 0 && settings.history) {
    optional.Try([&] {
      AppendToLog(host, settings.history->file,
                  {host.Now(), caller.node, door, board.doors[door].name, board.LastUser(door)});
    });
  }
  WriteDoorScreen(host, board);
  WriteRipList(host, board);
  const auto write_lists = [&](const Settings& lists) {
    WriteListForms(host, lists, date, [&](DisplayWriter& writer) {
      TokenOutput out(writer);
      RenderDoorScreen(board, out);
    });
  };
  optional.TryEach(
      settings.lists.size(), [&] { write_lists(settings); },
      [&](size_t i) { write_lists(OnlyList(settings, i)); });
  if (!excluded && door != 0) {
    optional.TryEach(
        settings.bulletins.size(), [&] { WriteBulletins(host, settings, board, date); },
        [&](size_t i) { WriteBulletins(host, OnlyBulletin(settings, i), board, date); });
  }
  return !optional.failed();
}

}  // namespace quorl
