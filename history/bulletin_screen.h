// A bulletin's screen, in the spirit of the door list: the title box, the
// framed table and a line saying what it counts, 79 columns wide; 15 rows of
// doors take 22 screen rows.
//
//                         ┌──────────────────────────────┐
//                         │    Most played this week     │
//   ┌─────────────────────┴──────────────────────────────┴──────────────────────┐
//   │ #     Door Name                         Uses   Relative use         Share │
//   ├────┬────────────────────────────────┬────────┬────────────────────┬───────┤
//   │ 1. │  01 - Legend of the Red Dragon │      3 │ ██████████████████ │ 60.0% │
//   │ 2. │  02 - Trade Wars 2002          │      1 │ ██████             │ 20.0% │
//   └────┴────────────────────────────────┴────────┴────────────────────┴───────┘
//     Uses in the 7 days to 12-14-2026, 4 in all
//
// A recent bulletin has the columns When, Door Name and Caller instead. Both
// are rendered into an output of pieces, as the door list is: a
// BoardCodeOutput for the board's own codes, a TokenOutput for any form.
#ifndef QUORL_HISTORY_BULLETIN_SCREEN_H_
#define QUORL_HISTORY_BULLETIN_SCREEN_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/door_list.h"
#include "display/display_tokens.h"
#include "history/caller_ranking.h"
#include "history/door_uses.h"
#include "history/history_summary.h"

namespace quorl {

// The column widths between the rules.
inline constexpr std::array<int, 5> kTopColumns = {4, 32, 8, 20, 7};
inline constexpr std::array<int, 3> kRecentColumns = {18, 32, 23};
inline constexpr int kBarColumns = 18;  // the bar inside its cell
// A top bulletin with the uses per day: a column after the uses, the bar's
// the narrower for it.
inline constexpr std::array<int, 6> kTopPerDayColumns = {4, 32, 8, 8, 11, 7};

// A table's cells: `text` cut or padded with blanks to `columns`; `text`
// right-aligned in `columns`, one blank after it (a longer text is not cut);
// a heading of such cells, one blank apart.
std::string BulletinCell(std::string_view text, int columns);
std::string BulletinRightCell(std::string_view text, int columns);
std::string BulletinHeading(const std::vector<std::pair<std::string_view, int>>& cells);

// Everything a bulletin's screen shows, worked out before it is rendered;
// the texts in code page 437, as shown.
struct BulletinRow {
  std::vector<std::string> cells;  // each as wide as its column
  int bar = -1;                    // the cell that is the bar
};
struct BulletinScreen {
  std::string title;  // at most 30 columns
  std::vector<int> columns;
  std::string heading;  // as wide as the table inside its frame
  std::vector<BulletinRow> rows;
  std::string empty;  // the row shown when there are none
  std::string footer;
};

// A rule across the table: `left`, each column's width of ─ with `tee`
// between them, `right`.
std::string BulletinRule(const std::vector<int>& columns, std::string_view left,
                         std::string_view tee, std::string_view right);
// The table's width with its margin, frame and rules.
int BulletinWidth(const std::vector<int>& columns);

template <typename Out>
void RenderBulletin(const BulletinScreen& screen, Out& out) {
  using namespace colour;
  using namespace box;
  const int width = BulletinWidth(screen.columns);
  const int inside = width - kTableMargin - 2;
  const int title_left =
      (static_cast<int>(kTitle.size()) - static_cast<int>(screen.title.size())) / 2;
  const int title_right =
      static_cast<int>(kTitle.size()) - title_left - static_cast<int>(screen.title.size());
  out.Put(kClearScreen, Spaces{kTitleBoxLeft - 1}, kWhite, TitleBoxTop(), kLineEnd);
  out.Put(Spaces{kTitleBoxLeft - 1}, kWhite, kVertical, kWhiteOnRed, Spaces{title_left},
          std::string_view(screen.title), Spaces{title_right}, kWhite, kVertical, kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite, TableTop(width), kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite, kVertical, kWhiteOnBlue, std::string_view(screen.heading),
          Spaces{inside - static_cast<int>(screen.heading.size())}, kWhite, kVertical, kLineEnd);
  out.Put(Spaces{kTableMargin}, kWhite, BulletinRule(screen.columns, kLeftTee, kDownTee, kRightTee),
          kLineEnd);
  for (const BulletinRow& row : screen.rows) {
    out.Put(Spaces{kTableMargin}, kWhite, kVertical);
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const Colour cell_colour = static_cast<int>(c) == row.bar ? kLightGreen
                                 : c == 0                       ? kRedOnGrey
                                 : c + 1 == row.cells.size()    ? kRedOnGrey
                                                                : kBlueOnGrey;
      out.Put(cell_colour, std::string_view(row.cells[c]), kWhite, kVertical);
    }
    out.Put(kLineEnd);
  }
  if (screen.rows.empty()) {
    out.Put(Spaces{kTableMargin}, kWhite, kVertical, kBlueOnGrey, std::string_view(screen.empty),
            Spaces{inside - static_cast<int>(screen.empty.size())}, kWhite, kVertical, kLineEnd);
  }
  out.Put(Spaces{kTableMargin}, kWhite,
          BulletinRule(screen.columns, kBottomLeft, kUpTee, kBottomRight), kLineEnd);
  out.Put(Spaces{kTableMargin + 2}, kGrey, std::string_view(screen.footer), kLineEnd);
  out.Finish();
}

// The screen of a bulletin of the doors most used in its period: `ranked`
// holds the doors used in it, most first. With `per_day_days` (per_day.h),
// a column of each door's uses per day over that many days (blank for
// none) after its uses.
BulletinScreen TopBulletinScreen(const Board& board, std::string_view title, Period period,
                                 const std::vector<RankedDoor>& ranked, size_t rows,
                                 const Date& as_of,
                                 std::optional<std::optional<int>> per_day_days = std::nullopt);

// The screen of a bulletin of the callers with the most plays in its period
// (caller_ranking.h): the frame, bar and share of the doors' one.
BulletinScreen CallersBulletinScreen(std::string_view title, Period period,
                                     const CallerTally& ranked, size_t rows, const Date& as_of);

// The screen of a bulletin of the last plays, newest first.
BulletinScreen RecentBulletinScreen(const DoorUses& uses, std::string_view title,
                                    const std::vector<LoggedPlay>& plays, size_t rows);

}  // namespace quorl

#endif  // QUORL_HISTORY_BULLETIN_SCREEN_H_
