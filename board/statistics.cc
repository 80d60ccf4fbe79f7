#include "board/statistics.h"

#include "board/board_files.h"
#include "util/text_writer.h"

namespace quorl {

void LoadStatistics(Host& host, TextStore& texts, std::string_view today, Board& board) {
  TextReader& file = texts.Store(OpenBoardFile(host, kStatisticsFile));
  ForEachDoor(board.doorCount, [&](int i) {
    if (file.AtEnd()) return;
    DoorEntry& door = board.doors[i];
    const std::string_view stored_name = file.ReadLine();
    door.lastUser = file.ReadLine();
    door.lastDate = file.ReadLine();
    door.uses = file.ReadNumberItem();
    if (door.name != stored_name) {
      door.uses = 0;
      door.lastUser = kDefaultLastUser;
      door.lastDate = today;
    }
  });
}

void FillInDefaults(std::string_view today, Board& board) {
  ForEachDoor(board.doorCount, [&](int i) {
    DoorEntry& door = board.doors[i];
    if (door.lastUser.empty()) door.lastUser = kDefaultLastUser;
    if (door.lastDate.empty()) door.lastDate = today;
  });
}

void SaveStatistics(Host& host, const Board& board) {
  ReplaceBoardFile(host, kStatisticsFile, [&](TextWriter& file) {
    ForEachDoor(board.doorCount, [&](int i) {
      const DoorEntry& door = board.doors[i];
      file.WriteLines(door.name, door.lastUser, door.lastDate, NumberItem{door.uses});
    });
  });
}

void WriteFreshStatistics(Host& host, const Board& board, std::string_view today) {
  ReplaceBoardFile(host, kStatisticsFile, [&](TextWriter& file) {
    ForEachDoor(board.doorCount, [&](int i) {
      file.WriteLines(board.doors[i].name, kDefaultLastUser, today, "0000");
    });
  });
}

}  // namespace quorl
