// screen_of_board_codes FILE: prints the screen that a file in the board's
// own codes (DOORS.BBS, a bulletin's bbs form) gives, as the project's
// independent reader sees it, with names' codes shown as the other forms
// write them (WithCodesAsText): one line per row, one field per cell,
// "CODEPOINT:BACKGROUND:FOREGROUND" in hexadecimal. The live board's test
// compares what a caller's terminal shows against it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "display/testing/screen_grid.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_of_board_codes FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "screen_of_board_codes: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const quorl::testing::ScreenGrid grid =
      quorl::testing::WithCodesAsText(quorl::testing::ReadBoardCodeGrid(bytes));
  for (const std::string& fault : grid.faults) std::fprintf(stderr, "fault: %s\n", fault.c_str());
  for (const auto& row : grid.rows) {
    std::string line;
    for (const quorl::testing::Cell& cell : row) {
      char field[32];
      std::snprintf(field, sizeof field, "%s%X:%X:%X", line.empty() ? "" : " ",
                    static_cast<unsigned>(cell.character), cell.colour.background,
                    cell.colour.foreground);
      line += field;
    }
    std::printf("%s\n", line.c_str());
  }
  return grid.faults.empty() ? 0 : 1;
}
