#ifndef QUORL_BOARD_DOOR_LIST_H_
#define QUORL_BOARD_DOOR_LIST_H_

#include <cassert>
#include <string>
#include <string_view>
#include <tuple>

#include "board/board.h"
#include "board/door_table.h"
#include "display/board_code_parser.h"
#include "display/display_tokens.h"
#include "display/display_writer.h"
#include "util/byte_scan.h"
#include "util/format_number.h"
#include "util/text_writer.h"

namespace quorl {

// The pieces every door list is built from. A door list is a display file of
// the board, rendered as display tokens: text (code page 437 box characters
// among it, one byte and one column each), colours and a clear screen.

namespace colour {
inline constexpr Colour kWhite{0, 15};
inline constexpr Colour kWhiteOnRed{4, 15};
inline constexpr Colour kWhiteOnBlue{1, 15};
inline constexpr Colour kBlueOnGrey{7, 1};
inline constexpr Colour kRedOnGrey{7, 4};
inline constexpr Colour kGrey{0, 7};
inline constexpr Colour kCyan{0, 3};
inline constexpr Colour kLightBlue{0, 9};
inline constexpr Colour kLightGreen{0, 10};
}  // namespace colour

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
static_assert(kTitle.size() == 30);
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
inline int Padding(std::string_view text, int columns) {
  const int length = static_cast<int>(text.size());
  return length < columns ? columns - length : 0;
}

// The blanks after door `door`'s name in a list: the name padded to
// kNameColumns, or none for a door without a name line.
inline int NamePadding(const Board& board, int door) {
  return door <= board.namedDoors ? Padding(board.doors[door].name, kNameColumns) : 0;
}

// A group of pieces written as one: a row's constant start.
template <typename... Pieces>
struct PieceGroup {
  std::tuple<Pieces...> pieces;
};
template <typename... Pieces>
size_t PieceBytes(const PieceGroup<Pieces...>& group) {
  return std::apply([](const auto&... piece) { return (size_t{0} + ... + PieceBytes(piece)); },
                    group.pieces);
}
template <typename... Pieces>
[[gnu::always_inline]] inline char* PutPiece(char* out, const PieceGroup<Pieces...>& group) {
  std::apply([&](const auto&... piece) { ((out = PutPiece(out, piece)), ...); }, group.pieces);
  return out;
}
template <typename... Pieces>
void PutToken(DisplayWriter& writer, const PieceGroup<Pieces...>& group) {
  std::apply([&](const auto&... piece) { (PutToken(writer, piece), ...); }, group.pieces);
}

// Every door row starts with these, up to the door number.
inline constexpr PieceGroup<Colour, std::string_view, Colour, std::string_view, Colour,
                            std::string_view>
    kRowStart{{colour::kGrey, "  ", colour::kWhite, box::kVertical, colour::kBlueOnGrey, "  "}};

// The RIP list's marker byte (control-T) around a door's number and name.
inline constexpr char kRipMarker = kRipDoorMarker;

// `count` horizontal lines (─).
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

// The two-character number cell: "07", "12", "23" for door 123.
inline std::string_view DoorNumberCell(int door) {
  assert(door >= 0);
  return TwoDigits(static_cast<unsigned>(door % 100));
}

// The characters of a door's number (0 to 16383) that a list shows: the last
// one for doors 1 to 9, the last two from door 10 on (door 123 shows "23").
inline std::string_view DoorNumberDigits(int door) {
  return DoorNumberCell(door).substr(door < 10 ? 1 : 0);
}

// A name cut to its first 25 characters with each CR and LF in them as a
// blank, kept in a buffer of the calling thread that the next call reuses.
std::string_view NameWithBlanks(std::string_view name);

// A door's name as every door list shows it: its first 25 characters. A CR
// or LF among them (a name line of QUORL.CFG that holds a bare LF, or a CR
// after LFs) is shown as a blank, so that the list's frame stays whole on a
// caller's screen; QUORL.STA keeps the name as read. The view is `name`
// itself, or for such a name a copy that lasts until the next call.
inline std::string_view ShownName(std::string_view name) {
  const std::string_view shown = name.substr(0, kNameColumns);
  // A byte below 0x0E may be a CR (0x0D) or a LF (0x0A); every name is
  // checked in every list of every run, so the scan is the quick one.
  return HasByteBelow(shown, 0x0E) ? NameWithBlanks(shown) : shown;
}

}  // namespace quorl

#endif  // QUORL_BOARD_DOOR_LIST_H_
