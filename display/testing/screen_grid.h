// Test support: a screen as the caller sees it, a grid of cells, read from
// the board's own codes through the board-code parser and from each other
// form by a small reader of its own that knows nothing of the writers (its
// own tables of codes and characters), so that a form can be checked
// against DOORS.BBS cell for cell.
#ifndef QUORL_DISPLAY_TESTING_SCREEN_GRID_H_
#define QUORL_DISPLAY_TESTING_SCREEN_GRID_H_

#include <string>
#include <string_view>
#include <vector>

#include "display/display_writer.h"

namespace quorl::testing {

// A character as the VGA font draws it, as a Unicode code point, in a colour.
struct Cell {
  char32_t character = U' ';
  Colour colour;
  bool operator==(const Cell&) const = default;
};

// The rows of an 80-column screen from its last clear: a line longer than
// 80 columns goes on in the next row. Each row holds the cells written in
// it. A reader notes in `faults` what it could not read (an unknown code, a
// byte the form must not hold).
struct ScreenGrid {
  std::vector<std::vector<Cell>> rows{1};
  std::vector<std::string> faults;
};

// The first difference between two grids, or "" when they are the same.
std::string GridDifference(const ScreenGrid& expected, const ScreenGrid& actual);

// The grid with every cell in the default colour (for forms without colour),
// or with bright backgrounds dark (for forms that have none).
ScreenGrid WithoutColours(ScreenGrid grid);
ScreenGrid WithDarkBackgrounds(ScreenGrid grid);

// The grid as the forms a board shows write its text: every | as !, every @
// and control character (drawn as its picture) as ?, and a capital letter
// right after a % (in the screen's order of cells) as ?.
ScreenGrid WithCodesAsText(ScreenGrid grid);

// The board's own codes (DOORS.BBS), through the board-code parser.
ScreenGrid ReadBoardCodeGrid(std::string_view bytes);

// A reader per form.
ScreenGrid ReadAnsiGrid(std::string_view bytes);  // code page 437, up to 0x1A
ScreenGrid ReadUtf8AnsiGrid(std::string_view bytes);
ScreenGrid ReadAsciiGrid(std::string_view bytes);
ScreenGrid ReadHtmlGrid(std::string_view bytes);
ScreenGrid ReadCtrlAGrid(std::string_view bytes);
ScreenGrid ReadPipeGrid(std::string_view bytes, std::string_view clear_screen);
ScreenGrid ReadPcboardGrid(std::string_view bytes);

}  // namespace quorl::testing

#endif  // QUORL_DISPLAY_TESTING_SCREEN_GRID_H_
