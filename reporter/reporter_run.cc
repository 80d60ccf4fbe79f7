#include "reporter/reporter_run.h"

#include <optional>
#include <string>

#include "board/board_lock.h"
#include "board/configuration.h"
#include "board/quorl_notes.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "history/caller_ranking.h"
#include "history/day_totals.h"
#include "history/door_plays.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/per_day.h"
#include "history/report_json.h"
#include "history/settings_check.h"
#include "reporter/html_report.h"
#include "reporter/options.h"
#include "reporter/report_text.h"
#include "util/date_text.h"
#include "util/fatal_report.h"
#include "util/operator_text.h"
#include "util/program_shell.h"

namespace quorl {
namespace {

// A settings file in error is bad usage: the operator's line alone, status 2.
BadUsage SettingsInError(const FatalError& error) {
  return {OperatorLine(error), false};
}

// The days of the CSV's per_day column, when it has one.
std::optional<std::optional<int>> PerDayColumn(const ReporterOptions& options, const Date& as_of,
                                               const HistorySummary& summary) {
  if (!options.perDay) return std::nullopt;
  return PerDayDays(options.period, as_of, FirstLoggedDay(summary));
}

// The door asked for is not on the board.
BadUsage NotOnBoard(int door, int last) {
  return {"door " + std::to_string(door) + " is not on this board (" + kConfigurationFile +
              " has doors 1 to " + std::to_string(last) + ")",
          false};
}

RunEnd Report(Host& host, const ReporterOptions& options, ByteSink& out) {
  using Action = ReporterOptions::Action;
  const SettingsRead read = ReadSettingsOrError(host);
  if (read.inError) return SettingsInError(*read.inError);
  const Settings& settings = read.settings;
  std::unique_ptr<FileLock> lock;
  if (options.action == Action::kBulletins || options.action == Action::kRebuild) {
    lock = LockBoard(host);
  }
  if (options.action == Action::kRebuild) {
    const std::string log_path = LogPath(settings);
    RebuildDayTotals(host, log_path);
    out.Append(ShownPath(DayTotalsPath(log_path)) + " counted anew from " +
               ShownPath(log_path) + "\n");
    return kExitOk;
  }
  const Date today = host.Today();
  const std::string today_text = DateText(today);
  TextStore texts;
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  try {
    CheckWholeSettings(host, settings, board);
  } catch (const FatalError& error) {  // only ever a setting found wrong
    return SettingsInError(error);
  }
  LoadStatistics(host, texts, today_text, board);
  FillInDefaults(today_text, board);
  const Date as_of = options.asOf.value_or(today);
  if (options.action == Action::kBulletins) {
    WriteBulletins(host, settings, board, as_of);
    if (settings.web) WriteWebPage(host, settings, board, as_of);
    return kExitOk;
  }
  if (options.action == Action::kHtml) {
    WriteHtmlReport(host, settings, board, as_of, options, out);
    return kExitOk;
  }

  const std::string log_path = LogPath(settings);
  DoorUses uses(board, as_of);
  const std::optional<std::string> no_color = host.GetEnv("NO_COLOR");
  const TableStyle style{host.OutputIsTerminal() && (!no_color || no_color->empty()),
                         options.top,
                         log_path,
                         options.byTime,
                         settings.history.has_value(),
                         options.perDay};
  if (options.door && *options.door > LastDoor(board.doorCount)) {
    return NotOnBoard(*options.door, LastDoor(board.doorCount));
  }
  if (options.callers) {
    const int door = options.door.value_or(0);
    CallerRanking ranking(uses, settings, options.period, door);
    const HistorySummary summary =
        ReadHistory(host, log_path, uses, 0, [&](const LogEntry& entry) { ranking.Add(entry); });
    const CallerTally& ranked = ranking.Finish();
    if (options.action == Action::kJson) {
      WriteCallersJson(uses, options.period, door, ranked, out);
    } else if (options.action == Action::kCsv) {
      WriteCallersCsv(ranked, options.top, out);
    } else {
      WriteCallersTable(uses, options.period, door, ranked, summary, style, out);
    }
    return kExitOk;
  }
  if (options.door) {
    DoorPlaysCounter counter(uses, *options.door, options.period);
    const HistorySummary summary =
        ReadHistory(host, log_path, uses, 0, [&](const LogEntry& entry) { counter.Add(entry); });
    const DoorPlays plays = counter.Finish();
    if (options.action == Action::kJson) {
      WriteDoorPlaysJson(uses, plays, summary, out);
    } else if (options.action == Action::kCsv) {
      WriteDoorPlaysCsv(plays, options.top, out);
    } else {
      WriteDoorPlaysTable(uses, plays, summary, style, out);
    }
    return kExitOk;
  }
  const HistorySummary summary = ReadHistory(host, log_path, uses);
  if (options.action == Action::kJson) {
    WriteReportJson(uses, summary, out);
    return kExitOk;
  }
  out.Append(options.action == Action::kCsv
                 ? DoorTableCsv(uses, options.period, options.top, options.byTime,
                                PerDayColumn(options, as_of, summary))
                 : DoorTable(uses, summary, options.period, style));
  if (options.action == Action::kTable) {  // what quorl has told the sysop lately
    const std::string notes = RecentNotesText(host, "quorlstat");
    if (!notes.empty()) out.Append("\n" + notes);
  }
  return kExitOk;
}

}  // namespace

// The error stream is left unnamed because failures are returned as a RunEnd or thrown, not
// printed here.
RunEnd ReporterRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink&) {
  std::string error;
  const std::optional<ReporterOptions> options = ParseReporterOptions(args, error);
  // quorlstat's usage text follows a blank line.
  if (!options) return BadUsage{error + "\n"};
  if (options->action == ReporterOptions::Action::kHelp) return RunEnd::Answer::kHelp;
  if (options->action == ReporterOptions::Action::kVersion) return RunEnd::Answer::kVersion;
  return Report(host, *options, out);
}

}  // namespace quorl
