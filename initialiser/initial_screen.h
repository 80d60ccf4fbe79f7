#ifndef QUORL_INITIALISER_INITIAL_SCREEN_H_
#define QUORL_INITIALISER_INITIAL_SCREEN_H_

#include <string_view>

#include "board/board.h"
#include "board/door_list.h"
#include "host/host.h"

namespace quorl {

// The first door list screen, written by the initialiser: 78 columns wide,
// one narrower than the recorder's, with no clear-screen code; every door at
// no uses, the default last user and `today`.

inline constexpr TableColumns kInitialScreenColumns = kInitialColumns;
static_assert(TableWidth(kInitialScreenColumns) == 78, "the first door list is 78 columns wide");

template <typename Out>
void RenderInitialScreen(const Board& board, std::string_view today, Out& out) {
  using namespace colour;
  using namespace box;
  // The five header rows. The blanks of the first two add up to the title
  // box's place, 24 columns.
  out.Put(kGrey, Spaces{17}, kWhite, Spaces{4}, kGrey, Spaces{3}, kWhite, TitleBoxTop(), kLineEnd);
  out.Put(kGrey, "  ", kCyan, " ", kGrey, Spaces{15}, kWhite, Spaces{4}, kGrey, "  ", kWhite,
          kVertical, kWhiteOnRed, kTitle, kWhite, kVertical, kLineEnd);
  out.Put(kGrey, "  ", kWhite, TableTop(TableWidth(kInitialScreenColumns)), kLineEnd);
  out.Put(kLightBlue, "  ", kWhite, kVertical, kWhiteOnBlue, "  Door Name", Spaces{24}, "Last User",
          Spaces{11}, "Date", Spaces{8}, "# Uses ", kWhite, kVertical, kLineEnd);
  out.Put(kLightBlue, "  ", kWhite, TableRule(kInitialScreenColumns, kLeftTee, kDownTee, kRightTee),
          kLineEnd);
  ForEachDoor(board.doorCount, [&](int i) {
    out.Put(kRowStart, DoorNumberCell(i), " - ", ShownName(board.doors[i].name),
            Spaces{NamePadding(board, i)}, "  ", kWhite, kVertical, kLightGreen, kRedOnGrey,
            "Mirrowen Software", " ", kWhite, kVertical, kRedOnGrey, " ", today, "  ", kWhite,
            kVertical, kBlueOnGrey, " 0000 ", kWhite, kVertical, kLineEnd);
  });
  out.Put(Spaces{kTableMargin}, kWhite,
          TableRule(kInitialScreenColumns, kBottomLeft, kUpTee, kBottomRight), kLineEnd);
  out.Finish();
}

// Writes DOORS.BBS in the board's display directory.
void WriteInitialScreen(Host& host, const Board& board, std::string_view today);

}  // namespace quorl

#endif  // QUORL_INITIALISER_INITIAL_SCREEN_H_
