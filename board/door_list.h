#ifndef QUORL_BOARD_DOOR_LIST_H_
#define QUORL_BOARD_DOOR_LIST_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "board/configuration.h"
#include "board/door_table.h"
#include "util/format_number.h"

namespace quorl {

// The pieces every door list is built from. A door list is a display file of
// the board: plain text, the board's display codes (which take no screen
// column) and code page 437 box characters (one byte, one column each).

namespace code {
inline constexpr std::string_view kClearScreen = "@CLS@";
// Colour codes: background digit, then foreground digit.
inline constexpr std::string_view kWhite = "@0F@";
inline constexpr std::string_view kWhiteOnRed = "@4F@";
inline constexpr std::string_view kWhiteOnBlue = "@1F@";
inline constexpr std::string_view kBlueOnGrey = "@71@";
inline constexpr std::string_view kRedOnGrey = "@74@";
inline constexpr std::string_view kGrey = "@07@";
inline constexpr std::string_view kCyan = "@03@";
inline constexpr std::string_view kLightBlue = "@09@";
inline constexpr std::string_view kLightGreen = "@0A@";
}  // namespace code

namespace box {
inline constexpr std::string_view kTopLeft = "\xDA";      // ┌
inline constexpr std::string_view kTopRight = "\xBF";     // ┐
inline constexpr std::string_view kBottomLeft = "\xC0";   // └
inline constexpr std::string_view kBottomRight = "\xD9";  // ┘
inline constexpr std::string_view kHorizontal = "\xC4";   // ─
inline constexpr std::string_view kVertical = "\xB3";     // │
inline constexpr std::string_view kLeftTee = "\xC3";      // ├
inline constexpr std::string_view kRightTee = "\xB4";     // ┤
inline constexpr std::string_view kDownTee = "\xC2";      // ┬
inline constexpr std::string_view kUpTee = "\xC1";        // ┴
}  // namespace box

// The title shown in a box 30 columns wide at columns 25 to 56.
inline constexpr std::string_view kTitle = "    Door Usage Statistics     ";
inline constexpr int kTitleBoxLeft = 25;  // the column of the title box's left edge

// Widths of the name and the last-user text inside their cells.
inline constexpr int kNameColumns = 25;
inline constexpr int kLastUserColumns = 17;

// A door list's table: two blanks, then the frame, with a rule after each
// column. The widths count the columns between two rules.
inline constexpr int kTableMargin = 2;
struct TableColumns {
  int numberAndName;
  int lastUser;
  int date;
  int uses;
};
// The recorder's lists and the initialiser's first list.
inline constexpr TableColumns kRecorderColumns{33, 18, 13, 8};
inline constexpr TableColumns kInitialColumns{34, 18, 13, 6};

// The visible width of a row of the table: margin, frame, columns and rules.
constexpr int TableWidth(const TableColumns& c) {
  return kTableMargin + 1 + c.numberAndName + 1 + c.lastUser + 1 + c.date + 1 + c.uses + 1;
}

// Blanks that fill a text out to a column width: at least 0, so a longer text
// is not cut here and makes its row wider.
Number Padding(std::string_view text, int columns);

// Blanks that follow a name in the door lists (`namePad`).
inline Number NamePadding(std::string_view name) {
  return Padding(name, kNameColumns);
}

// Sets `namePad` and `userPad` of every door for the recorder's two lists,
// which both write the name and the last user followed by these blanks.
void WorkOutListPadding(Configuration& config);

// The RIP list's marker byte (control-T) around a door's number and name.
inline constexpr char kRipMarker = '\x14';

// Every door row starts with these bytes, up to the door number.
inline constexpr std::string_view kRowStart = "@07@  @0F@\xB3@71@  ";

// `count` blanks, or `count` horizontal lines (─).
std::string Blanks(int count);
std::string HorizontalLine(int count);

// The title box's top edge: ┌, a line as wide as the title, ┐.
std::string TitleBoxTop();

// The table's top edge, whose two ┴ close the title box from below: ┌, lines,
// ┴, lines under the title, ┴, lines, ┐, `table_width` columns in all with
// the margin.
std::string TableTop(int table_width);

// A rule across the table: `left`, then each column's width of ─ with `tee`
// between them, then `right` (├┬┤ under the headings, └┴┘ at the foot).
std::string TableRule(const TableColumns& columns, std::string_view left, std::string_view tee,
                      std::string_view right);

// A constant row, its pieces in the order they are drawn.
std::string Row(std::initializer_list<std::string_view> pieces);

// The two-character number cell: "07", "12", "23" for door 123.
inline std::string_view DoorNumberCell(int door) {
  return TwoDigits(static_cast<unsigned>(door % 100));
}

// The characters of a door's number (0 to 16383) that a list shows: the last
// one for doors 1 to 9, the last two from door 10 on (door 123 shows "23").
inline std::string_view DoorNumberDigits(int door) {
  return DoorNumberCell(door).substr(door < 10 ? 1 : 0);
}

// The first 25 characters of the name, then `namePad` blanks.
std::string NameCell(const DoorEntry& door);

// The first 25 characters of a name.
inline std::string_view ShownName(std::string_view name) {
  return name.substr(0, kNameColumns);
}

}  // namespace quorl

#endif  // QUORL_BOARD_DOOR_LIST_H_
