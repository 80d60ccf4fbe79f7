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
#include "board/statistics.h"
#include "display/display_tokens.h"
#include "history/bulletin.h"
#include "history/log_writer.h"
#include "recorder/door_screen.h"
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

void CountUse(Board& board, int door, std::string_view caller, std::string_view today) {
  board.SetLastUser(door, board.Keep(caller));
  board.SetLastDate(door, board.Keep(today));
  board.doors[door].uses += 1;
}

void RecordDoorUse(Host& host, std::string_view command_text, std::optional<LoggedStart>* logged) {
  // An unusable drop-file variable is refused before any file is read, the
  // settings file included.
  ChooseDropFile(host, Settings{});
  RecordDoorUse(host, command_text, ReadSettings(host), logged);
}

void RecordDoorUse(Host& host, std::string_view command_text, const Settings& settings,
                   std::optional<LoggedStart>* logged) {
  const Number door_number = ParseNumber(command_text);
  const DropFileChoice drop_file = ChooseDropFile(host, settings);
  const auto board_lock = LockBoard(host);  // held until the last file is replaced
  const Date date = host.Today();
  const std::string today = DateText(date);

  TextStore texts;  // the bytes the board's texts are views into
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  LoadStatistics(host, texts, today, board);
  const int door = DoorToCount(board, door_number);
  const bool excluded = IsExcludedCaller(settings, caller.name);  // counted nowhere
  if (!excluded) CountUse(board, door, caller.name, today);
  FillInDefaults(today, board);

  SaveStatistics(host, board);
  if (!excluded && door != 0 && settings.history) {
    const LoggedUse use{host.Now(), caller.node, door, board.doors[door].name,
                        board.LastUser(door)};
    AppendToLog(host, settings.history->file, use);
    if (logged != nullptr) {
      *logged =
          LoggedStart{settings.history->file, use.time, use.node, door, std::string(use.doorName),
                      std::string(use.caller)};
    }
  }
  WriteDoorScreen(host, board);
  WriteRipList(host, board);
  WriteListForms(host, settings, date, [&](DisplayWriter& writer) {
    TokenOutput out(writer);
    RenderDoorScreen(board, out);
  });
  if (!excluded && door != 0) WriteBulletins(host, settings, board, date);
}

}  // namespace quorl
