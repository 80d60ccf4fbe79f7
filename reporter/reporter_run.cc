#include "reporter/reporter_run.h"

#include <new>

#include "board/board_lock.h"
#include "board/configuration.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "history/caller_ranking.h"
#include "history/door_plays.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/report_json.h"
#include "reporter/html_report.h"
#include "reporter/options.h"
#include "reporter/report_text.h"
#include "util/date_text.h"
#include "util/fatal_report.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

constexpr std::string_view kProgram = "quorlstat";

// A run that stops with status 2: the settings file is in error, or the
// door asked for is not on the board.
struct UsageStop {
  std::string note;
};

// A settings error is a usage stop.
template <typename Step>
auto SettingsStep(const Step& step) {
  try {
    return step();
  } catch (const FatalError& error) {
    if (std::string_view(error.text()) != error_text::kIllegalFunctionCall) throw;
    throw UsageStop{OperatorNote(error, kProgram)};
  }
}

Settings ReadReporterSettings(Host& host) {
  return SettingsStep([&] { return ReadSettings(host); });
}

void Report(Host& host, const ReporterOptions& options, ByteSink& out) {
  using Action = ReporterOptions::Action;
  const Settings settings = ReadReporterSettings(host);
  std::unique_ptr<FileLock> lock;
  if (options.action == Action::kBulletins) lock = LockBoard(host);
  const Date today = host.Today();
  const std::string today_text = DateText(today);
  TextStore texts;
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  SettingsStep([&] { CheckSettingsOutputs(host, settings, board); });
  LoadStatistics(host, texts, today_text, board);
  FillInDefaults(today_text, board);
  const Date as_of = options.asOf.value_or(today);
  if (options.action == Action::kBulletins) {
    WriteBulletins(host, settings, board, as_of);
    if (settings.web) WriteWebPage(host, settings, board, as_of);
    return;
  }
  if (options.action == Action::kHtml) {
    WriteHtmlReport(host, settings, board, as_of, options, out);
    return;
  }

  const std::string log_path = LogPath(settings);
  DoorUses uses(board, as_of);
  const std::optional<std::string> no_color = host.GetEnv("NO_COLOR");
  const TableStyle style{host.OutputIsTerminal() && (!no_color || no_color->empty()), options.top,
                         log_path, options.byTime, settings.history.has_value()};
  if (options.door && *options.door > LastDoor(board.doorCount)) {
    throw UsageStop{std::string(kProgram) + ": door " + std::to_string(*options.door) +
                    " is not on this board (" + kConfigurationFile + " has doors 1 to " +
                    std::to_string(LastDoor(board.doorCount)) + ")\n"};
  }
  if (options.callers) {
    const int door = options.door.value_or(0);
    CallerRanking ranking(uses, settings, options.period, door);
    const HistorySummary summary =
        ReadHistory(host, log_path, uses, 0, [&](const LogEntry& entry) { ranking.Add(entry); });
    const std::vector<RankedCaller> ranked = ranking.Finish();
    out.Append(options.action == Action::kJson ? CallersJson(uses, options.period, door, ranked)
               : options.action == Action::kCsv
                   ? CallersCsv(ranked, options.top)
                   : CallersTable(uses, options.period, door, ranked, summary, style));
    return;
  }
  if (options.door) {
    const int last = LastDoor(board.doorCount);
    if (*options.door > last) {
      throw UsageStop{std::string(kProgram) + ": door " + std::to_string(*options.door) +
                      " is not on this board (" + kConfigurationFile + " has doors 1 to " +
                      std::to_string(last) + ")\n"};
    }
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
    return;
  }
  const HistorySummary summary = ReadHistory(host, log_path, uses);
  out.Append(options.action == Action::kJson ? ReportJson(uses, summary)
             : options.action == Action::kCsv
                 ? DoorTableCsv(uses, options.period, options.top, options.byTime)
                 : DoorTable(uses, summary, options.period, style));
}

}  // namespace

int RunReporter(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err) {
  std::string error;
  const std::optional<ReporterOptions> options = ParseReporterOptions(args, error);
  if (!options) {
    err.Append(std::string(kProgram) + ": " + error + "\n\n" + kReporterUsage);
    return kExitUsage;
  }
  if (options->action == ReporterOptions::Action::kHelp) {
    out.Append(kReporterUsage);
    return kExitOk;
  }
  if (options->action == ReporterOptions::Action::kVersion) {
    out.Append(std::string(kProgram) + " " + QUORL_VERSION + "\n");
    return kExitOk;
  }
  try {
    Report(host, *options, out);
    return kExitOk;
  } catch (const UsageStop& stop) {
    err.Append(stop.note);
    return kExitUsage;
  } catch (const FatalError& failure) {
    err.Append(OperatorNote(failure, kProgram));
  } catch (const std::bad_alloc&) {
    err.Append(std::string(kProgram) + ": a memory request was refused\n");
  }
  return kExitFatal;
}

}  // namespace quorl
