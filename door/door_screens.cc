#include "door/door_screens.h"

#include <algorithm>

#include "board/door_list.h"
#include "board/door_table.h"
#include "board/shown_text.h"
#include "display/cp437.h"
#include "display/display_tokens.h"
#include "history/bulletin_screen.h"
#include "history/log_text.h"
#include "history/suspect_door.h"
#include "history/time_played.h"
#include "recorder/door_screen.h"
#include "util/date_text.h"
#include "util/format_number.h"

namespace quorl {
namespace {

// A renderer's output whose Finish is left to the screen, which ends with
// its row of keys.
class ScreenOutput {
 public:
  explicit ScreenOutput(DisplayWriter& writer) : tokens_(writer) {}
  template <typename... Pieces>
  void Put(const Pieces&... pieces) {
    tokens_.Put(pieces...);
  }
  void Finish() {}

 private:
  TokenOutput tokens_;
};

constexpr std::array<std::string_view, kPeriods> kPeriodTitles = {
    "today", "the last 7 days", "the last 30 days", "this month", "this year", "all time"};

std::string_view PeriodTitle(Period period) {
  return kPeriodTitles[static_cast<size_t>(period)];
}

// `text` after `prefix` (built in place: GCC 12 warns wrongly of
// `"literal" + std::string&&` at -O3).
std::string Prefixed(std::string_view prefix, std::string_view text) {
  std::string joined(prefix);
  joined.append(text);
  return joined;
}

// A bulletin's right-aligned cell, cut to its column: a time played of
// many hours never breaks the frame.
std::string FittedRightCell(std::string_view text, int columns) {
  return BulletinRightCell(text, columns).substr(0, static_cast<size_t>(columns));
}

std::string RankCell(size_t rank) {
  return FittedRightCell(std::to_string(rank) + ".", 4);
}

// "2026-12-14T21:07:33+01:00" as "12-14-2026 21:07".
std::string WhenText(std::string_view time) {
  if (time.size() < 16) return std::string(time);
  std::string when(time.substr(5, 5));
  when.append(1, '-').append(time.substr(0, 4)).append(1, ' ').append(time.substr(11, 5));
  return when;
}

// "  07 - Name" as the lists show a door.
std::string DoorCell(const Board& board, int door, int columns) {
  std::string cell = "  ";
  cell += DoorNumberCell(door);
  cell += " - ";
  cell += ShownName(board.doors[door].name);
  return BulletinCell(cell, columns);
}

// The longest footer a table's row holds, after its margin: the screen's
// 80 columns, the last one left free (a terminal that wraps at once would
// scroll the screen).
constexpr size_t kFooterLength = 75;

int PagesOf(size_t rows, int per_page) {
  return std::max(1, static_cast<int>((rows + per_page - 1) / per_page));
}

// The page's rows of a list of `count`, `view.page` brought within its pages.
std::pair<size_t, size_t> PageRows(View& view, size_t count, int per_page, int* pages) {
  *pages = PagesOf(count, per_page);
  view.page = std::clamp(view.page, 0, *pages - 1);
  const size_t first = static_cast<size_t>(view.page) * per_page;
  return {first, std::min(count, first + per_page)};
}

// The row of keys on the screen's last row: no line end after it.
void PutKeys(ScreenOutput& out, const View& view, int pages) {
  using namespace colour;
  static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
      {"D", "Doors"},  {"T", "Top"},    {"M", "Time"}, {"C", "Callers"}, {"Y", "You"},
      {"R", "Recent"}, {"P", "Period"}, {"?", "Help"}, {"Q", "Quit"}};
  std::string shown;
  out.Put(kGrey, " ");
  for (const auto& [key, what] : kKeys) {
    out.Put(kLightGreen, key, kGrey, " ", what, " ");
  }
  if (!view.typed.empty()) {
    out.Put(kWhite, " Door ", std::string_view(view.typed), "_");
  } else if (pages > 1) {
    const std::string page = std::to_string(view.page + 1) + "/" + std::to_string(pages);
    out.Put(kCyan, " ", std::string_view(page));
  }
}

// A bulletin's screen, one blank row and the keys: 24 rows for kTableRows.
void PutTable(ScreenOutput& out, const BulletinScreen& screen, const View& view, int pages,
              std::string_view note = {}) {
  RenderBulletin(screen, out);
  size_t rows = screen.rows.size() + (screen.rows.empty() ? 1 : 0);
  // A note of its own rows: its lines (ended by "\n"), each broken at a
  // blank before column 78.
  while (!note.empty() && rows < static_cast<size_t>(kTableRows) + 1) {
    const size_t line_end = std::min(note.find('\n'), note.size());
    size_t cut = line_end <= 74 ? line_end : note.rfind(' ', 74);
    if (cut == std::string_view::npos || cut == 0) cut = std::min<size_t>(line_end, 74);
    out.Put(Spaces{kTableMargin + 2}, colour::kLightGreen, note.substr(0, cut), kLineEnd);
    note.remove_prefix(std::min(note.size(), cut + 1));
    ++rows;
  }
  for (size_t r = rows; r < static_cast<size_t>(kTableRows) + 1; ++r) {
    out.Put(kLineEnd);
  }
  PutKeys(out, view, pages);
}

// Keeps the page's rows of a screen whose rows are the list from its start.
void KeepPage(BulletinScreen& screen, size_t first) {
  screen.rows.erase(screen.rows.begin(),
                    screen.rows.begin() + static_cast<long>(std::min(first, screen.rows.size())));
}

// A list of last plays (newest first) in the recent bulletin's frame.
int DrawLastPlays(const DoorUses& uses, std::string_view title,
                  const std::vector<LoggedPlay>& plays, View& view, ScreenOutput& out) {
  int pages = 0;
  const auto [first, end] = PageRows(view, plays.size(), kTableRows, &pages);
  BulletinScreen screen = RecentBulletinScreen(uses, title, plays, end);
  KeepPage(screen, first);
  screen.footer = "L: back to the table";
  PutTable(out, screen, view, pages);
  return pages;
}

int DrawDoorList(DoorFigures& figures, View& view, ScreenOutput& out) {
  const Board& board = figures.FreshBoard();
  const int last = LastDoor(board.doorCount);
  int pages = 0;
  const auto [first, end] = PageRows(view, static_cast<size_t>(last), kDoorListRows, &pages);
  PutDoorScreenHeaders(out);
  std::string scratch;
  for (size_t d = first + 1; d <= end; ++d) {
    const int i = static_cast<int>(d);
    out.Put(kRowStart, DoorNumberCell(i), " - ", ShownName(board.doors[i].name),
            Spaces{NamePadding(board, i)});
    PutDoorRowTail(out, board, i, scratch);
  }
  PutDoorScreenFooter(out);
  for (size_t r = end - first; r < static_cast<size_t>(kDoorListRows) + 1; ++r) out.Put(kLineEnd);
  PutKeys(out, view, pages);
  return pages;
}

std::string Title(std::string_view what, Period period) {
  return BulletinCell(std::string(what) + " " + std::string(PeriodTitle(period)), 30)
      .substr(0, std::min<size_t>(30, what.size() + 1 + PeriodTitle(period).size()));
}

int DrawTop(DoorFigures& figures, View& view, ScreenOutput& out, bool by_time) {
  const Board& board = figures.board();
  std::vector<RankedDoor> ranked;
  if (by_time) {
    ranked = RankDoorsByTime(*figures.Log().timed, view.period);
    std::erase_if(ranked, [](const RankedDoor& door) { return door.uses <= 0; });
  } else {
    ranked = RankDoors(figures.Uses(), view.period, true);
  }
  int pages = 0;
  const auto [first, end] = PageRows(view, ranked.size(), kTableRows, &pages);
  BulletinScreen screen =
      TopBulletinScreen(board, Title(by_time ? "Time played" : "Most played", view.period),
                        view.period, ranked, end, figures.asOf());
  if (by_time) {
    screen.heading.replace(screen.heading.find("   Uses"), 7, "   Time");
    for (size_t r = 0; r < screen.rows.size(); ++r) {
      screen.rows[r].cells[2] =
          FittedRightCell(TimePlayedText(static_cast<long long>(ranked[r].uses)), 8);
    }
    long long total = 0;
    for (const RankedDoor& door : ranked) total += static_cast<long long>(door.uses);
    screen.footer = screen.footer.substr(0, screen.footer.find(',')) + ", " +
                    TimePlayedText(total) + " played in all";
    screen.footer.replace(0, 4, "Time");
    screen.empty = "  No door's time was logged in this period.";
  }
  KeepPage(screen, first);
  PutTable(out, screen, view, pages);
  return pages;
}

int DrawCallers(DoorFigures& figures, View& view, ScreenOutput& out) {
  const CallerTally& ranked = figures.Callers(view.period);
  int pages = 0;
  const auto [first, end] = PageRows(view, ranked.size(), kTableRows, &pages);
  BulletinScreen screen = CallersBulletinScreen(Title("Top callers", view.period), view.period,
                                                ranked, end, figures.asOf());
  KeepPage(screen, first);
  PutTable(out, screen, view, pages);
  return pages;
}

constexpr std::array<int, 5> kOwnColumns = {4, 32, 8, 10, 17};

int DrawOwn(DoorFigures& figures, View& view, ScreenOutput& out) {
  if (view.lastPlays) {
    const LogFigures& log = figures.Log();
    return DrawLastPlays(*log.timed, "Your last plays", log.ownRecent, view, out);
  }
  const Board& board = figures.board();
  const CallerTally& callers = figures.Callers(view.period);
  const LogFigures& log = figures.Log();
  const size_t p = static_cast<size_t>(view.period);
  std::vector<const OwnDoor*> doors;
  long plays = 0;
  for (const OwnDoor& own : log.own) {
    if (own.plays[p] > 0 || own.seconds[p] > 0) doors.push_back(&own);
    plays += own.plays[p];
  }
  std::stable_sort(doors.begin(), doors.end(),
                   [&](const OwnDoor* a, const OwnDoor* b) { return a->plays[p] > b->plays[p]; });
  int pages = 0;
  const auto [first, end] = PageRows(view, doors.size(), kTableRows, &pages);
  BulletinScreen screen;
  screen.title = Title("Your plays", view.period);
  screen.columns.assign(kOwnColumns.begin(), kOwnColumns.end());
  screen.heading = BulletinHeading({{" #", kOwnColumns[0]},
                                    {"  Door Name", kOwnColumns[1]},
                                    {"  Plays", kOwnColumns[2]},
                                    {"     Time", kOwnColumns[3]},
                                    {" Last play", kOwnColumns[4]}});
  for (size_t r = first; r < end; ++r) {
    const OwnDoor& own = *doors[r];
    BulletinRow row;
    row.cells = {RankCell(r + 1), DoorCell(board, own.door, kOwnColumns[1]),
                 FittedRightCell(std::to_string(own.plays[p]), kOwnColumns[2]),
                 FittedRightCell(TimePlayedText(own.seconds[p]), kOwnColumns[3]),
                 BulletinCell(Prefixed(" ", WhenText(own.last)), kOwnColumns[4])};
    screen.rows.push_back(std::move(row));
  }
  screen.empty = "  You played no door in this period.";
  size_t mine = 0;  // the caller's place among the callers, from 1; 0 for none
  for (size_t i = 0; i < callers.size() && mine == 0; ++i) {
    if (SameFoldedGlyphs(callers.Caller(i), figures.caller())) mine = i + 1;
  }
  screen.footer =
      figures.shownCaller() + ": " + std::to_string(plays) + (plays == 1 ? " play" : " plays");
  if (mine != 0) {
    screen.footer +=
        ", number " + std::to_string(mine) + " of " + std::to_string(callers.size()) + " callers";
  }
  // The last play, where the row has room for it (a long name with large
  // figures leaves none; the table has each door's last play).
  if (!log.ownRecent.empty()) {
    const std::string last = "; last: " + WhenText(log.ownRecent.front().time);
    if (screen.footer.size() + last.size() <= kFooterLength) screen.footer += last;
  }
  screen.footer.resize(std::min(screen.footer.size(), kFooterLength));
  PutTable(out, screen, view, pages, "L: your last plays");
  return pages;
}

constexpr std::array<int, 4> kDoorColumns = {4, 32, 8, 28};

int DrawDoor(DoorFigures& figures, View& view, ScreenOutput& out) {
  const Board& board = figures.board();
  const int last = LastDoor(board.doorCount);
  view.door = std::clamp(view.door, 1, std::max(1, last));
  const DoorPlays& plays = figures.Door(view.door, view.period);
  const DoorUses& timed = *figures.Log().timed;
  if (view.lastPlays) {
    const std::string title = std::string(DoorNumberDigits(view.door)) + " - " +
                              std::string(ShownName(board.doors[view.door].name));
    // The door's name in the title is shown already: the bulletin's title
    // rule takes it as a log text, which a board text is as well.
    return DrawLastPlays(timed, LogText(title.substr(0, 30)), plays.recent, view, out);
  }
  int pages = 0;
  const auto [first, end] = PageRows(view, plays.callers.size(), kTableRows, &pages);
  BulletinScreen screen;
  std::string title = std::string(DoorNumberDigits(view.door)) + " - " +
                      std::string(ShownName(board.doors[view.door].name));
  screen.title = title.substr(0, 30);
  screen.columns.assign(kDoorColumns.begin(), kDoorColumns.end());
  screen.heading = BulletinHeading({{" #", kDoorColumns[0]},
                                    {"  Caller", kDoorColumns[1]},
                                    {"   Uses", kDoorColumns[2]},
                                    {" Last play", kDoorColumns[3]}});
  for (size_t r = first; r < end; ++r) {
    BulletinRow row;
    row.cells = {
        RankCell(r + 1),
        BulletinCell(Prefixed("  ", ShownBoardText(plays.callers.Caller(r))), kDoorColumns[1]),
        FittedRightCell(std::to_string(plays.callers.Uses(r)), kDoorColumns[2]),
        BulletinCell(Prefixed(" ", WhenText(plays.callers.LastPlay(r))), kDoorColumns[3])};
    screen.rows.push_back(std::move(row));
  }
  screen.empty = "  Nobody played this door in " + std::string(PeriodTitle(view.period)) + ".";
  const long sessions = timed.Sessions(view.door, view.period);
  const long long seconds = timed.Seconds(view.door, view.period);
  std::string footer = FormatNumber(timed.Uses(view.door, view.period)).substr(1) + " uses, " +
                       TimePlayedText(seconds) + " played";
  if (sessions > 0) footer += ", " + TimePlayedText(seconds / sessions) + " a session";
  if (!plays.recent.empty()) footer += ", last " + WhenText(plays.recent.front().time);
  screen.footer = footer.substr(0, kFooterLength);
  std::string note = "L: its last plays";
  if (const std::optional<std::string> reason = SuspectReason(timed.LastSessions(view.door))) {
    note = Prefixed("Looks broken: ", ShownBoardText(*reason)) + "\n" + note;
  }
  PutTable(out, screen, view, pages, note);
  return pages;
}

int DrawRecent(DoorFigures& figures, View& view, ScreenOutput& out) {
  const LogFigures& log = figures.Log();
  int pages = 0;
  const auto [first, end] = PageRows(view, log.recent.size(), kTableRows, &pages);
  BulletinScreen screen = RecentBulletinScreen(*log.timed, "Recent plays", log.recent, end);
  KeepPage(screen, first);
  PutTable(out, screen, view, pages);
  return pages;
}

int DrawHelp(View& view, ScreenOutput& out) {
  using namespace colour;
  static constexpr std::string_view kLines[] = {
      "D          the door list, as the board's menu shows it",
      "T          the doors most played in the period",
      "M          the doors by time played in the period",
      "C          the callers who played most in the period",
      "Y          your own plays, and where you rank",
      "L          your last plays, or on a door's page its last plays",
      "R          the last plays on the board",
      "P, Right   the next period: today, 7 days, 30 days, this month,",
      "Left       this year, all (Left: the one before)",
      "1-9 Enter  a door's own page: its callers, time and health",
      "Up, PgUp   the page before (Down, PgDn: the page after)",
      "Home, End  the first page, the last page",
      "?          this help",
      "Q, Esc     leave (from the help: back)"};
  out.Put(kClearScreen, Spaces{kTitleBoxLeft - 1}, kWhite, TitleBoxTop(), kLineEnd);
  out.Put(Spaces{kTitleBoxLeft - 1}, kWhite, box::kVertical, kWhiteOnRed,
          std::string_view("      Keys of this door       "), kWhite, box::kVertical, kLineEnd);
  out.Put(kLineEnd);
  for (std::string_view line : kLines) {
    out.Put(Spaces{4}, kLightGreen, line.substr(0, 11), kGrey, line.substr(11), kLineEnd);
  }
  for (size_t r = std::size(kLines) + 3; r < 23; ++r) out.Put(kLineEnd);
  PutKeys(out, view, 1);
  return 1;
}

}  // namespace

int DrawScreen(DoorFigures& figures, View& view, DisplayWriter& writer) {
  ScreenOutput out(writer);
  int pages = 1;
  switch (view.screen) {
    case Screen::kDoors:
      pages = DrawDoorList(figures, view, out);
      break;
    case Screen::kTop:
      pages = DrawTop(figures, view, out, false);
      break;
    case Screen::kTime:
      pages = DrawTop(figures, view, out, true);
      break;
    case Screen::kCallers:
      pages = DrawCallers(figures, view, out);
      break;
    case Screen::kOwn:
      pages = DrawOwn(figures, view, out);
      break;
    case Screen::kDoor:
      pages = DrawDoor(figures, view, out);
      break;
    case Screen::kRecent:
      pages = DrawRecent(figures, view, out);
      break;
    case Screen::kHelp:
      pages = DrawHelp(view, out);
      break;
  }
  writer.Finish();
  return pages;
}

}  // namespace quorl
