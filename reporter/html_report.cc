#include "reporter/html_report.h"

#include <cassert>
#include <string>

#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/stats_page.h"
#include "history/uses_over_time.h"
#include "util/files.h"

namespace quorl {
namespace {

void WritePage(Host& host, const Settings& settings, const Board& board, const Date& as_of,
               Period period, size_t rows, ByteSink& out) {
  DoorUses uses(board, as_of);
  UsesOverTime over_time(uses, period);
  HistorySummary summary = ReadHistory(host, LogPath(settings), uses, kRecentPlays,
                                       [&](const LogEntry& entry) { over_time.Add(entry); });
  const std::string title = settings.web ? settings.web->title : std::string();
  const StatsPage page = MakeStatsPage(uses, over_time, std::move(summary), period, title, rows);
  // page.doorTime and page.callers stay empty: the log counts no sessions yet.
  WriteStatsPage(page, out);
}

void ReplacePage(Host& host, const Settings& settings, const Board& board, const Date& as_of,
                 Period period, size_t rows, const std::string& path) {
  ReplacementFile page(host, path, path);
  WritePage(host, settings, board, as_of, period, rows, page);
  page.Commit();
}

}  // namespace

void WriteHtmlReport(Host& host, const Settings& settings, const Board& board, const Date& as_of,
                     const ReporterOptions& options, ByteSink& out) {
  assert(!options.html.empty());
  const size_t rows = options.top ? static_cast<size_t>(*options.top) : kPageDoors;
  if (options.html == "-") {
    WritePage(host, settings, board, as_of, options.period, rows, out);
  } else {
    ReplacePage(host, settings, board, as_of, options.period, rows, options.html);
  }
}

void WriteWebPage(Host& host, const Settings& settings, const Board& board, const Date& as_of) {
  assert(settings.web);
  ReplacePage(host, settings, board, as_of, settings.web->period, kPageDoors, settings.web->html);
}

}  // namespace quorl
