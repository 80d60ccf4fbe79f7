#include "reporter/html_report.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "history/caller_ranking.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/log_text.h"
#include "history/per_day.h"
#include "history/stats_page.h"
#include "history/uses_over_time.h"
#include "util/files.h"

namespace quorl {
namespace {

// The callers the page ranks at most.
constexpr size_t kPageCallers = 10;

void WritePage(Host& host, const Settings& settings, const Board& board, const Date& as_of,
               Period period, size_t rows, bool per_day, ByteSink& out) {
  DoorUses uses(board, as_of);
  UsesOverTime over_time(uses, period);
  CallerRanking callers(uses, settings, period, 0);
  HistorySummary summary =
      ReadHistory(host, LogPath(settings), uses, kRecentPlays, [&](const LogEntry& entry) {
        over_time.Add(entry);
        callers.Add(entry);
      });
  const std::string title = settings.web ? settings.web->title : std::string();
  StatsPage page = MakeStatsPage(uses, over_time, std::move(summary), period, title, rows);
  if (per_day) page.perDayDays = PerDayDays(period, as_of, FirstLoggedDay(page.history));
  // The time played per door, from the doors started through quorl.
  for (int door = 1; door < static_cast<int>(board.doors.size()); ++door) {
    if (const long long seconds = uses.Seconds(door, period); seconds > 0) {
      page.doorTime.push_back(
          {door, LogText(board.doors[door].name), static_cast<double>(seconds)});
    }
  }
  std::stable_sort(
      page.doorTime.begin(), page.doorTime.end(),
      [](const PageDoorTime& a, const PageDoorTime& b) { return a.seconds > b.seconds; });
  if (page.doorTime.size() > rows) page.doorTime.resize(rows);
  const CallerTally& ranked = callers.Finish();
  for (size_t r = 0; r < ranked.size() && r < kPageCallers; ++r) {
    page.callers.push_back({std::string(ranked.Caller(r)), ranked.Uses(r)});
  }
  WriteStatsPage(page, out);
}

void ReplacePage(Host& host, const Settings& settings, const Board& board, const Date& as_of,
                 Period period, size_t rows, bool per_day, const std::string& path) {
  ReplacementFile page(host, path, path);
  WritePage(host, settings, board, as_of, period, rows, per_day, page);
  page.Commit();
}

}  // namespace

void WriteHtmlReport(Host& host, const Settings& settings, const Board& board, const Date& as_of,
                     const ReporterOptions& options, ByteSink& out) {
  assert(!options.html.empty());
  const size_t rows = options.top ? static_cast<size_t>(*options.top) : kPageDoors;
  if (options.html == "-") {
    WritePage(host, settings, board, as_of, options.period, rows, options.perDay, out);
  } else {
    ReplacePage(host, settings, board, as_of, options.period, rows, options.perDay, options.html);
  }
}

void WriteWebPage(Host& host, const Settings& settings, const Board& board, const Date& as_of) {
  assert(settings.web);
  ReplacePage(host, settings, board, as_of, settings.web->period, kPageDoors, settings.web->perDay,
              settings.web->html);
}

}  // namespace quorl
