// The doors' statistics as a web page, for the board's web site: one
// self-contained HTML5 page in UTF-8 (no script, and nothing fetched from
// anywhere: no font, picture, style sheet or link that loads), readable
// without scripts and in a text browser. It shows the doors ranked by their
// uses in the period as a bar chart, the uses over the period as a column
// chart (both inline SVG, drawn here), each chart's figures again as a table,
// and the last plays; in the VGA colours of the door list's own page.
//
// Every text of a board, a log or the settings is shown as text: escaped for
// HTML and SVG, a control character as the picture the VGA font draws for it
// (U+263A for 0x01, as the door lists' page shows it), a character that
// could turn the page's text around (the C1 controls, bidirectional
// overrides) or a byte that is no UTF-8 as U+FFFD.
#ifndef QUORL_HISTORY_STATS_PAGE_H_
#define QUORL_HISTORY_STATS_PAGE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/html_text.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/uses_over_time.h"
#include "util/byte_sink.h"

namespace quorl {

// The doors a page ranks at most, unless told otherwise: the page of a board
// of any size stays small.
inline constexpr size_t kPageDoors = 100;
// Texts longer than this many characters are cut, with "…" after them.
inline constexpr size_t kPageTextCharacters = 80;

inline constexpr std::string_view kDefaultPageTitle = "Door Usage Statistics";

struct PageDoor {
  int door = 0;
  std::string name;  // UTF-8
  double uses = 0;
  std::string lastUser;  // UTF-8
  std::string lastDate;
};

// A door's time played, from the log's session lines.
struct PageDoorTime {
  int door = 0;
  std::string name;  // UTF-8
  double seconds = 0;
};

// A caller's plays in the period.
struct PageCaller {
  std::string caller;  // UTF-8, as logged
  long uses = 0;
};

struct StatsPage {
  std::string title;  // UTF-8
  Period period = Period::kAll;
  Date asOf{};
  // The doors used in the period, most used first, at most the page's rows.
  std::vector<PageDoor> doors;
  // The uses of every door in the period, and the doors used but not ranked.
  double totalUses = 0;
  size_t moreDoors = 0;
  double moreUses = 0;
  TimeStep step = TimeStep::kDay;
  std::vector<TimeColumn> columns;
  long earlierUses = 0;  // before the first column (all)
  HistorySummary history;
  // Each a section of its own, written only when not empty: the time played
  // per door in the period (most first) and the callers who played most
  // (most first). MakeStatsPage leaves both empty; a reading of the log that
  // counts sessions and callers fills them in before the page is written.
  std::vector<PageDoorTime> doorTime;
  std::vector<PageCaller> callers;
  // When set, the doors' table shows each door's uses per day over that
  // many days (per_day.h; an empty cell for none). MakeStatsPage leaves it
  // unset.
  std::optional<std::optional<int>> perDayDays;
};

// The page's figures from one reading of the log: `uses` and `over_time`
// counted from it, `history` what it covers. `rows` is how many doors are
// ranked at most.
StatsPage MakeStatsPage(const DoorUses& uses, const UsesOverTime& over_time, HistorySummary history,
                        Period period, std::string_view title, size_t rows = kPageDoors);

// Writes the page into `out`, in pieces of at most about 64 KB.
void WriteStatsPage(const StatsPage& page, ByteSink& out);

// `utf8` as text of a page: AppendHtmlText (display/html_text.h), cut after
// `most` characters with "…".
inline void AppendPageText(std::string_view utf8, std::string& html,
                           size_t most = kPageTextCharacters) {
  AppendHtmlText(utf8, html, most);
}

}  // namespace quorl

#endif  // QUORL_HISTORY_STATS_PAGE_H_
