#include "board/configuration.h"

#include "board/board_files.h"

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

Board ReadConfiguration(Host& host, TextStore& texts, NameLines names) {
  Board board;
  TextReader& file = texts.Store(OpenBoardFile(host, kConfigurationFile));
  file.ReadLine();  // a comment for the operator
  board.root = file.ReadLine();
  board.doorCount = file.ReadNumberItem();
  board.doors = NewDoorTable(board.doorCount);
  ForEachDoor(board.doorCount, [&](int i) {
    if (names == NameLines::kOptional && file.AtEnd()) return;
    board.doors[i].name = DoorName(file.ReadLine());
    board.namedDoors = i;
  });
  return board;
}

std::string ReadDoorCountLine(Host& host) {
  TextReader file = OpenBoardFile(host, kConfigurationFile);
  file.ReadLine();
  file.ReadLine();
  return std::string(file.ReadLine());
}

}  // namespace quorl
