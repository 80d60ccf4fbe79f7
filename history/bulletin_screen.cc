#include "history/bulletin_screen.h"

#include <algorithm>

#include "board/shown_text.h"
#include "history/log_text.h"
#include "history/per_day.h"
#include "history/period_words.h"
#include "history/share_cell.h"
#include "util/date_text.h"
#include "util/format_number.h"
#include "util/rounding.h"

namespace quorl {
namespace {

// A rank in its 4-character cell, as printf's "%2d. " writes it: " 7. ".
std::string RankCell(size_t rank) {
  const int shown = static_cast<int>(rank % 100);
  std::string cell = "  . ";
  if (shown >= 10) cell[0] = static_cast<char>('0' + shown / 10);
  cell[1] = static_cast<char>('0' + shown % 10);
  return cell;
}

// "  07 - Name" in the name column, as the door list shows it.
std::string DoorCell(long door, std::string_view shown_name) {
  std::string cell;
  cell.reserve(kTopColumns[1]);
  cell += "  ";
  cell += DoorNumberCell(static_cast<int>(door % 100));
  cell += " - ";
  cell += shown_name.substr(0, kTopColumns[1]);
  cell.resize(kTopColumns[1], ' ');  // cut or padded, as Cell makes it
  return cell;
}

// The bar of `halves` halves of a block (█ for two, ▌ for one) after a
// blank, in the cell of the relative use.
std::string BarCell(int halves, int columns = kTopColumns[3]) {
  std::string cell(static_cast<size_t>(columns), ' ');
  const size_t blocks = std::min(static_cast<size_t>(std::max(halves, 0) / 2), cell.size() - 1);
  std::fill_n(cell.begin() + 1, blocks, '\xDB');
  if (halves % 2 == 1 && 1 + blocks < cell.size()) cell[1 + blocks] = '\xDD';
  return cell;
}

std::string Title(std::string_view utf8) {
  return ShownBoardText(utf8).substr(0, kTitle.size());
}

}  // namespace

std::string BulletinCell(std::string_view text, int columns) {
  std::string cell(text.substr(0, static_cast<size_t>(columns)));
  cell.resize(static_cast<size_t>(columns), ' ');
  return cell;
}

std::string BulletinRightCell(std::string_view text, int columns) {
  const int blanks = columns - 1 - static_cast<int>(text.size());
  std::string cell(blanks > 0 ? static_cast<size_t>(blanks) : 0, ' ');
  cell += text;
  cell += ' ';
  return cell;
}

std::string BulletinHeading(const std::vector<std::pair<std::string_view, int>>& cells) {
  std::string heading;
  for (const auto& [text, columns] : cells) {
    if (!heading.empty()) heading += ' ';
    heading += BulletinCell(text, columns);
  }
  return heading;
}

std::string BulletinRule(const std::vector<int>& columns, std::string_view left,
                         std::string_view tee, std::string_view right) {
  std::string rule(left);
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) rule += tee;
    rule += HorizontalLine(columns[c]);
  }
  return rule + std::string(right);
}

int BulletinWidth(const std::vector<int>& columns) {
  // The 1 is the left frame; each column then adds its width and the rule on its right. Both sets
  // of columns come to 77 besides the margin.
  int width = kTableMargin + 1;
  for (int c : columns) width += c + 1;
  return width;
}

BulletinScreen TopBulletinScreen(const Board& board, std::string_view title, Period period,
                                 const std::vector<RankedDoor>& ranked, size_t rows,
                                 const Date& as_of,
                                 std::optional<std::optional<int>> per_day_days) {
  BulletinScreen screen;
  screen.title = Title(title);
  if (per_day_days) {
    screen.columns.assign(kTopPerDayColumns.begin(), kTopPerDayColumns.end());
    screen.heading = BulletinHeading({{" #", kTopPerDayColumns[0]},
                              {"  Door Name", kTopPerDayColumns[1]},
                              {"   Uses", kTopPerDayColumns[2]},
                              {" Per day", kTopPerDayColumns[3]},
                              {" Relative", kTopPerDayColumns[4]},
                              {" Share", kTopPerDayColumns[5]}});
  } else {
    screen.columns.assign(kTopColumns.begin(), kTopColumns.end());
    screen.heading = BulletinHeading({{" #", kTopColumns[0]},
                              {"  Door Name", kTopColumns[1]},
                              {"   Uses", kTopColumns[2]},
                              {" Relative use", kTopColumns[3]},
                              {" Share", kTopColumns[4]}});
  }
  const int bar_cell = per_day_days ? kTopPerDayColumns[4] : kTopColumns[3];
  const int bar_columns = bar_cell - (kTopColumns[3] - kBarColumns);
  const double total = TotalUses(ranked);
  const double most = ranked.empty() ? 0 : ranked.front().uses;
  screen.rows.reserve(std::min(ranked.size(), rows));
  for (size_t r = 0; r < ranked.size() && r < rows; ++r) {
    const RankedDoor& door = ranked[r];
    const int halves = most > 0 ? RoundedHalfAway(door.uses * 2 * bar_columns / most) : 0;
    BulletinRow& row = screen.rows.emplace_back();
    row.cells.reserve(kTopColumns.size());
    row.cells.push_back(RankCell(r + 1));
    row.cells.push_back(DoorCell(door.door, ShownName(board.doors[door.door].name)));
    row.cells.push_back(BulletinRightCell(
        std::string_view(FormatNumber(static_cast<Number>(door.uses))).substr(1), kTopColumns[2]));
    if (per_day_days) {
      row.cells.push_back(
          *per_day_days ? BulletinRightCell(PerDayText(door.uses, **per_day_days), kTopPerDayColumns[3])
                        : BulletinCell("", kTopPerDayColumns[3]));
    }
    row.cells.push_back(BarCell(halves, bar_cell));
    row.cells.push_back(ShareCell(Share(door.uses, total)));
    row.bar = per_day_days ? 4 : 3;
  }
  screen.empty = "  No door was played in this period.";
  screen.footer = BulletinPeriodText(period, as_of) + ", " +
                  FormatNumber(static_cast<Number>(total)).substr(1) + " in all";
  return screen;
}

BulletinScreen CallersBulletinScreen(std::string_view title, Period period,
                                     const CallerTally& ranked, size_t rows, const Date& as_of) {
  BulletinScreen screen;
  screen.title = Title(title);
  screen.columns.assign(kTopColumns.begin(), kTopColumns.end());
  screen.heading = BulletinHeading({{" #", kTopColumns[0]},
                                    {"  Caller", kTopColumns[1]},
                                    {"  Plays", kTopColumns[2]},
                                    {" Relative plays", kTopColumns[3]},
                                    {" Share", kTopColumns[4]}});
  const double total = static_cast<double>(ranked.TotalUses());
  const double most = ranked.size() == 0 ? 0 : static_cast<double>(ranked.Uses(0));
  for (size_t r = 0; r < ranked.size() && r < rows; ++r) {
    const double plays = static_cast<double>(ranked.Uses(r));
    const std::string rank = RankCell(r + 1);
    const std::string share = ShareCell(Share(plays, total));
    const int halves = most > 0 ? RoundedHalfAway(plays * 2 * kBarColumns / most) : 0;
    BulletinRow row;
    row.cells = {BulletinCell(rank, kTopColumns[0]),
                 BulletinCell("  " + ShownBoardText(ranked.Caller(r)), kTopColumns[1]),
                 BulletinRightCell(std::to_string(ranked.Uses(r)), kTopColumns[2]), BarCell(halves),
                 BulletinCell(share, kTopColumns[4])};
    row.bar = 3;
    screen.rows.push_back(std::move(row));
  }
  screen.empty = "  Nobody played a door in this period.";
  std::string footer = BulletinPeriodText(period, as_of);
  footer.replace(0, 4, "Plays");
  screen.footer = footer + ", " + std::to_string(ranked.TotalUses()) + " in all";
  return screen;
}

BulletinScreen RecentBulletinScreen(const DoorUses& uses, std::string_view title,
                                    const std::vector<LoggedPlay>& plays, size_t rows) {
  BulletinScreen screen;
  screen.title = Title(title);
  screen.columns.assign(kRecentColumns.begin(), kRecentColumns.end());
  screen.heading = BulletinHeading({{" When", kRecentColumns[0]},
                                    {"  Door Name", kRecentColumns[1]},
                                    {" Caller", kRecentColumns[2]}});
  for (size_t r = 0; r < plays.size() && r < rows; ++r) {
    const LoggedPlay& play = plays[r];
    // "2026-12-14T21:07:33+01:00" is shown "12-14-2026 21:07".
    std::string when = " ";
    when.append(play.time, 5, 5).append(1, '-').append(play.time, 0, 4).append(1, ' ');
    when.append(play.time, 11, 5);
    LogEntry entry;
    entry.door = play.door;
    entry.name = play.name;
    const int door = uses.DoorOf(entry);
    const std::string name = door != 0 ? std::string(ShownName(uses.board().doors[door].name))
                                       : ShownBoardText(play.name).substr(0, kNameColumns);
    std::string caller = " ";
    caller += ShownBoardText(play.caller);
    BulletinRow row;
    row.cells = {BulletinCell(when, kRecentColumns[0]), DoorCell(play.door, name),
                 BulletinCell(caller, kRecentColumns[2])};
    screen.rows.push_back(std::move(row));
  }
  screen.empty = "  Nobody has played a door yet.";
  screen.footer = "The last plays to " + DateText(uses.asOf());
  return screen;
}

}  // namespace quorl
