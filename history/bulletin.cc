#include "history/bulletin.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/list_forms.h"
#include "display/board_code_writer.h"
#include "history/bulletin_screen.h"
#include "history/day_totals.h"
#include "history/caller_ranking.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/log_reader.h"
#include "history/per_day.h"
#include "history/report_json.h"
#include "publish/publish.h"
#include "util/files.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

// The bulletins a call writes: all of them, or one output of one alone.
struct Selection {
  std::span<const Bulletin> bulletins;
  const BulletinOutput* only = nullptr;  // the one output of the one bulletin written
  bool Writes(const BulletinOutput& output) const { return only == nullptr || &output == only; }
};

// What the bulletins need of the log.
struct Needs {
  bool whole = false;      // a json output: the whole log, forwards
  int firstDay = INT_MAX;  // the first day a top bulletin counts
  size_t plays = 0;        // the plays a recent bulletin shows
};

Needs NeedsOf(const Selection& selection, const Date& today) {
  Needs needs;
  for (const Bulletin& bulletin : selection.bulletins) {
    for (const BulletinOutput& output : bulletin.outputs) {
      needs.whole |= selection.Writes(output) && output.kind == BulletinOutput::Kind::kJson;
    }
    if (bulletin.kind == Bulletin::Kind::kRecent) {
      needs.plays = std::max(needs.plays, static_cast<size_t>(std::max(bulletin.count, 0)));
    } else if (bulletin.kind == Bulletin::Kind::kCallers) {
      // Counted apart: see WriteBulletins.
    } else if (bulletin.period != Period::kAll) {
      needs.firstDay = std::min(needs.firstDay, PeriodWindow(bulletin.period, today).first);
    }
  }
  return needs;
}

// The log read from its end: the last plays and the uses as far back as the
// periods go. The log is in time order but for entries of a clock put back
// (to 1980, say), which count where their dates fall: the reading stops only
// after kOldRun entries in a row dated more than a day before the first day
// a period counts, the plays it shows kept.
std::vector<LoggedPlay> ReadBackwards(Host& host, const std::string& path, const Needs& needs,
                                      const DoorUses& uses,
                                      const std::function<void(const LogEntry&)>& each) {
  std::vector<LoggedPlay> plays;
  if (needs.firstDay == INT_MAX && needs.plays == 0) return plays;
  BackwardLogReader log(host, path);
  LogEntry entry;
  long old_run = 0;  // the entries in a row, up to this one, dated before the periods
  while (log.Previous(&entry)) {
    if (entry.day > uses.asOfDay()) continue;
    if (plays.size() < needs.plays && !entry.IsSessionEnd()) plays.push_back(KeepPlay(entry));
    each(entry);
    // (INT_MIN, a callers bulletin of all days: the whole log.)
    old_run = needs.firstDay != INT_MAX && needs.firstDay != INT_MIN &&
                      entry.day < needs.firstDay - 1
                  ? old_run + 1
                  : 0;
    const bool counted_far_enough =
        needs.firstDay == INT_MAX || (needs.firstDay != INT_MIN && old_run >= kOldRun);
    if (counted_far_enough && plays.size() >= needs.plays) break;
  }
  return plays;
}

// The days of a top bulletin's uses per day, when it shows them; for all
// from the log's first entry, read for it alone.
std::optional<std::optional<int>> PerDayOf(Host& host, const Bulletin& bulletin,
                                           const std::string& path, const Date& today) {
  if (!bulletin.perDay) return std::nullopt;
  std::optional<Date> first;
  if (bulletin.period == Period::kAll) first = FirstLoggedDay(host, path);
  return PerDayDays(bulletin.period, today, first);
}

// A bulletin's screen in its forms, rendered once for all of them but the
// board's own codes, which are written straight.
void WriteScreen(Host& host, const Settings& settings, const BulletinScreen& screen,
                 const std::vector<Destination>& destinations, const Date& today) {
  PublishOptions options = SettingsPublishOptions(settings, today);
  options.title = screen.title;
  options.clearScreens = 1;
  PublishScreen(host, RenderingOf([&screen](auto& out) { RenderBulletin(screen, out); }),
                destinations, options);
}

void WriteSelected(Host& host, const Settings& settings, const Selection& selection,
                   const Board& board, const Date& today) {
  if (selection.bulletins.empty()) return;
  const Needs needs = NeedsOf(selection, today);
  const std::string path = LogPath(settings);
  DoorUses uses(board, today);
  // One for each callers bulletin, in their order, and whether it is
  // counted from the callers' totals rather than from the log.
  std::vector<const Bulletin*> callers;
  std::vector<std::unique_ptr<CallerRanking>> rankings;
  std::vector<bool> from_totals;
  for (const Bulletin& bulletin : selection.bulletins) {
    if (bulletin.kind == Bulletin::Kind::kCallers) {
      callers.push_back(&bulletin);
      rankings.push_back(
          std::make_unique<CallerRanking>(uses, settings, bulletin.period, bulletin.door));
      from_totals.push_back(false);
    }
  }
  // From the log's start (json), or from its end back.
  const auto rank = [&](const LogEntry& entry) {
    for (auto& ranking : rankings) ranking->Add(entry);
  };
  const auto rank_backwards = [&](const LogEntry& entry) {
    for (size_t i = 0; i < rankings.size(); ++i) {
      if (!from_totals[i]) rankings[i]->Add(entry, false);
    }
  };
  std::string json;
  std::vector<LoggedPlay> plays;
  // The day totals and the callers' totals, when they could not be written.
  std::optional<FatalError> unwritten_totals, unwritten_callers;
  if (needs.whole) {
    HistorySummary summary =
        ReadHistory(host, path, uses, std::max(needs.plays, kRecentPlays), rank);
    plays = summary.recent;
    if (summary.recent.size() > kRecentPlays) summary.recent.resize(kRecentPlays);
    json = ReportJson(uses, summary);
  } else {
    // The uses in the periods from the day totals, so that the time the
    // board lock is held does not grow with the log; only the last plays,
    // and the callers of a callers bulletin, are read from the log's end.
    if (needs.firstDay != INT_MAX) {
      unwritten_totals = CountFromDayTotals(host, path, uses, needs.firstDay);
    }
    // A callers bulletin of all days from the callers' totals, as long as no
    // play they count is dated after the as-of day (else from the log).
    for (size_t i = 0; i < rankings.size(); ++i) {
      from_totals[i] = callers[i]->period == Period::kAll;
    }
    if (std::find(from_totals.begin(), from_totals.end(), true) != from_totals.end()) {
      int last_day = INT_MIN;
      unwritten_callers = CountFromCallerTotals(
          host, path,
          [&](const CallerTotal& total) {
            last_day = std::max(last_day, total.lastDay);
            for (size_t i = 0; i < rankings.size(); ++i) {
              if (from_totals[i]) rankings[i]->Add(total);
            }
          },
          [&](const LogEntry& entry) {
            for (size_t i = 0; i < rankings.size(); ++i) {
              if (from_totals[i]) rankings[i]->Add(entry);
            }
          });
      if (last_day > uses.asOfDay()) {
        for (size_t i = 0; i < rankings.size(); ++i) {
          if (!from_totals[i]) continue;
          from_totals[i] = false;
          rankings[i] = std::make_unique<CallerRanking>(uses, settings, Period::kAll,
                                                        callers[i]->door);
        }
      }
    }
    Needs backwards = needs;
    backwards.firstDay = INT_MAX;
    for (size_t i = 0; i < rankings.size(); ++i) {
      if (from_totals[i]) continue;
      backwards.firstDay =
          callers[i]->period == Period::kAll
              ? INT_MIN
              : std::min(backwards.firstDay, PeriodWindow(callers[i]->period, today).first);
    }
    plays = ReadBackwards(host, path, backwards, uses, rank_backwards);
  }
  size_t next_ranking = 0;
  for (const Bulletin& bulletin : selection.bulletins) {
    const size_t rows = static_cast<size_t>(
        std::max(bulletin.kind == Bulletin::Kind::kRecent ? bulletin.count : bulletin.top, 0));
    const BulletinScreen screen =
        bulletin.kind == Bulletin::Kind::kTop
            ? TopBulletinScreen(board, bulletin.title, bulletin.period,
                                RankDoors(uses, bulletin.period, true), rows, today,
                                PerDayOf(host, bulletin, path, today))
        : bulletin.kind == Bulletin::Kind::kCallers
            ? CallersBulletinScreen(bulletin.title, bulletin.period,
                                    rankings[next_ranking++]->Finish(), rows, today)
            : RecentBulletinScreen(uses, bulletin.title, plays, rows);
    std::vector<Destination> destinations;
    for (const BulletinOutput& output : bulletin.outputs) {
      if (!selection.Writes(output)) continue;
      switch (output.kind) {
        case BulletinOutput::Kind::kJson:
          ReplaceFile(host, output.path, output.path,
                      [&](TextWriter& file) { file.Write(std::string_view(json)); });
          break;
        case BulletinOutput::Kind::kBoardCodes:
          destinations.emplace_back(BoardCodes{}, output.path);
          break;
        case BulletinOutput::Kind::kForm:
          destinations.emplace_back(output.form, output.path);
          break;
      }
    }
    WriteScreen(host, settings, screen, destinations, today);
  }
  // Every bulletin is written: now the operator is told of the totals.
  if (unwritten_totals) throw *unwritten_totals;
  if (unwritten_callers) throw *unwritten_callers;
}

}  // namespace

void WriteBulletins(Host& host, const Settings& settings, const Board& board, const Date& today) {
  WriteSelected(host, settings, {settings.bulletins}, board, today);
}

size_t BulletinOutputCount(const Settings& settings) {
  size_t outputs = 0;
  for (const Bulletin& bulletin : settings.bulletins) outputs += bulletin.outputs.size();
  return outputs;
}

void WriteBulletinOutput(Host& host, const Settings& settings, size_t i, const Board& board,
                         const Date& today) {
  for (const Bulletin& bulletin : settings.bulletins) {
    if (i < bulletin.outputs.size()) {
      WriteSelected(host, settings, {std::span(&bulletin, 1), &bulletin.outputs[i]}, board,
                    today);
      return;
    }
    i -= bulletin.outputs.size();
  }
  assert(false && "no such output");
}

}  // namespace quorl
