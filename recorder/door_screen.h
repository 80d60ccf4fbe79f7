#ifndef QUORL_RECORDER_DOOR_SCREEN_H_
#define QUORL_RECORDER_DOOR_SCREEN_H_

#include <string>
#include <string_view>

#include "board/board.h"
#include "board/door_list.h"
#include "board/shown_text.h"
#include "host/host.h"
#include "publish/publish.h"

namespace quorl {

// The recorder's door list screen: a framed table 79 columns wide with the
// title box above it, one row per door.
//
//        ┌──────────────────────────────┐
//        │    Door Usage Statistics     │
//  ┌─────┴──────────────────────────────┴─────┐
//  │  Door Name       Last User  Date  # Uses │
//  ├───────────────┬──────────┬───────┬───────┤
//  │  07 - Name    │Last User │ Date  │  Uses │
//  └───────────────┴──────────┴───────┴───────┘
//
// The column widths are kRecorderColumns (board/door_list.h). The RIP list
// (rip_list.h) is the same screen with RIPscrip around it.
//
// A screen is rendered into an output that takes pieces (`Put`): a
// TokenOutput hands them to any DisplayWriter, a BoardCodeOutput writes the
// board's own codes straight into a file.

inline constexpr TableColumns kDoorScreenColumns = kRecorderColumns;
static_assert(TableWidth(kDoorScreenColumns) == 79, "the recorder's lists are 79 columns wide");

// The five header rows, each with its line end.
template <typename Out>
void PutDoorScreenHeaders(Out& out) {
  using namespace colour;
  using namespace box;
  out.Put(kClearScreen, Spaces{kTitleBoxLeft - 1}, kWhite, TitleBoxTop(), kLineEnd);
  out.Put(Spaces{kTitleBoxLeft - 1}, kWhite, kVertical, kWhiteOnRed, kTitle, kWhite, kVertical,
          kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite, TableTop(TableWidth(kDoorScreenColumns)), kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite, kVertical, kWhiteOnBlue, "  Door Name", Spaces{24},
          "Last User", Spaces{11}, "Date", Spaces{9}, "# Uses ", kWhite, kVertical, kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite,
          TableRule(kDoorScreenColumns, kLeftTee, kDownTee, kRightTee), kLineEnd);
}

template <typename Out>
void PutDoorScreenFooter(Out& out) {
  out.Put(Spaces{kTableMargin}, colour::kWhite,
          TableRule(kDoorScreenColumns, box::kBottomLeft, box::kUpTee, box::kBottomRight),
          kLineEnd);
}

// The blanks that right-align a count below 10000 in the uses cell. Larger
// counts are shown whole, one column wider.
inline int UsesBlanks(Number uses) {
  return (uses < 10) + (uses < 100) + (uses < 1000);
}

// A door's row after its name cell, with the line end: last user, date and
// uses. `scratch` holds a last user that is shown with bytes replaced.
template <typename Out>
[[gnu::always_inline]] inline void PutDoorRowTail(Out& out, const Board& board, int i,
                                                  std::string& scratch) {
  using namespace colour;
  using box::kVertical;
  const DoorEntry& door = board.doors[i];
  const std::string_view last_user = board.LastUserHasUnsafeBytes(i)
                                         ? ReplacedCopy(board.LastUser(i), scratch)
                                         : board.LastUser(i);
  out.Put(" ", kWhite, kVertical, kRedOnGrey, last_user,
          Spaces{Padding(last_user, kLastUserColumns)},                              // last user
          " ", kWhite, kVertical, kRedOnGrey, " ", board.LastDate(i),                // date
          "  ", kWhite, kVertical, kBlueOnGrey, " ", Spaces{UsesBlanks(door.uses)},  // uses
          NumberItem{door.uses}, " ", kWhite, kVertical, kLineEnd);  // the row's last rule
}

template <typename Out>
void RenderDoorScreen(const Board& board, Out& out) {
  PutDoorScreenHeaders(out);
  std::string scratch;
  ForEachDoor(board.doorCount, [&](int i) {
    const DoorEntry& door = board.doors[i];
    out.Put(kRowStart, DoorNumberCell(i), " - ", ShownName(door.name),
            Spaces{NamePadding(board, i)});
    PutDoorRowTail(out, board, i, scratch);
  });
  PutDoorScreenFooter(out);
  out.Finish();
}

// Writes DOORS.BBS in the board's display directory.
void WriteDoorScreen(Host& host, const Board& board);

// The screen as tokens, for the settings' forms of the door list; its head is
// the header rows, which hold its title and its one clear screen.
inline Rendering DoorScreenTokens(const Board& board) {
  Rendering rendering = TokenRendering([&board](auto& out) { RenderDoorScreen(board, out); });
  rendering.head = [](DisplayWriter& writer) {
    TokenOutput out(writer);
    PutDoorScreenHeaders(out);
  };
  return rendering;
}

}  // namespace quorl

#endif  // QUORL_RECORDER_DOOR_SCREEN_H_
