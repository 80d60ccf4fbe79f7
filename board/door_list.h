#ifndef QUORL_BOARD_DOOR_LIST_H_
#define QUORL_BOARD_DOOR_LIST_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "board/door_table.h"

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

// Widths of the name column and the last-user column.
inline constexpr int kNameColumns = 25;
inline constexpr int kLastUserColumns = 17;

// Blanks that fill a text out to a column width: at least 0, so a longer text
// is not cut here and makes its row wider.
float Padding(std::string_view text, int columns);

// Blanks that follow a name in the door lists (`namePad`).
inline float NamePadding(std::string_view name) {
  return Padding(name, kNameColumns);
}

// Every door row starts with these bytes, up to the door number.
inline constexpr std::string_view kRowStart = "@07@  @0F@\xB3@71@  ";

// `count` blanks, or `count` horizontal lines (─).
std::string Blanks(int count);
std::string Line(int count);

// A constant row, its pieces in the order they are drawn.
std::string Row(std::initializer_list<std::string_view> pieces);

// The characters of a door's number that a list shows: the last one for
// doors 1 to 9, the last two from door 10 on (door 123 shows "23").
std::string DoorNumberDigits(int door);

// The two-character number cell: "07", "12", "23" for door 123.
std::string DoorNumberCell(int door);

// The first 25 characters of the name, then `namePad` blanks.
std::string NameCell(const DoorEntry& door);

// The first 25 characters of a name.
std::string_view ShownName(const std::string& name);

}  // namespace quorl

#endif  // QUORL_BOARD_DOOR_LIST_H_
