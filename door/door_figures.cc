#include "door/door_figures.h"

#include <algorithm>
#include <utility>

#include "board/configuration.h"
#include "board/door_table.h"
#include "board/statistics.h"
#include "history/day_totals.h"
#include "history/log_reader.h"
#include "history/periods.h"
#include "util/date_text.h"

namespace quorl {

DoorFigures::DoorFigures(Host& host, const Settings& settings, const Date& as_of,
                         std::string caller)
    : host_(host),
      settings_(settings),
      asOf_(as_of),
      caller_(std::move(caller)),
      logPath_(LogPath(settings)) {
  FreshBoard();
}

DoorFigures::~DoorFigures() {
  if (prefetch_.joinable()) prefetch_.join();
}

namespace {

// Whether two readings of the board show the same doors and statistics.
bool SameBoard(const Board& a, const Board& b) {
  if (a.root != b.root || a.doorCount != b.doorCount || a.namedDoors != b.namedDoors ||
      a.doors.size() != b.doors.size()) {
    return false;
  }
  for (size_t i = 0; i < a.doors.size(); ++i) {
    const int d = static_cast<int>(i);
    if (a.doors[i].name != b.doors[i].name || a.doors[i].uses != b.doors[i].uses ||
        a.LastUser(d) != b.LastUser(d) || a.LastDate(d) != b.LastDate(d)) {
      return false;
    }
  }
  return true;
}

}  // namespace

const Board& DoorFigures::FreshBoard() {
  auto texts = std::make_unique<TextStore>();
  auto board = std::make_unique<Board>(ReadConfiguration(host_, *texts, NameLines::kRequired));
  const std::string today = DateText(host_.Today());
  LoadStatistics(host_, *texts, today, *board);
  FillInDefaults(today, *board);
  if (board_ != nullptr && SameBoard(*board_, *board)) return *board_;
  // What was counted against the board before goes with it.
  AwaitPrefetch();
  prefetched_.reset();
  door_.reset();
  log_.reset();
  uses_.reset();
  board_ = std::move(board);
  texts_ = std::move(texts);
  return *board_;
}

void DoorFigures::Prefetch(Period period) {
  if (prefetchStarted_ || log_ != nullptr) return;
  const std::uint64_t size = LogSize();
  if (size == 0) return;
  prefetchStarted_ = true;
  prefetch_ = std::thread([this, period, size] {
    try {
      prefetched_ = CountLog(period, size);
      prefetchedSize_ = size;
    } catch (...) {
      prefetchError_ = std::current_exception();
    }
  });
}

void DoorFigures::AwaitPrefetch() {
  if (!prefetch_.joinable()) return;
  prefetch_.join();
  if (prefetchError_) std::rethrow_exception(std::exchange(prefetchError_, nullptr));
}

std::uint64_t DoorFigures::LogSize() {
  std::unique_ptr<ReadableFile> file;
  if (host_.OpenFile(logPath_, &file) != 0) return 0;
  return file->Size();
}

const DoorUses& DoorFigures::Uses() {
  const std::uint64_t size = LogSize();
  if (uses_ == nullptr || usesLogSize_ != size) {
    uses_ = std::make_unique<DoorUses>(*board_, asOf_);
    // The tail is never added to the totals here: the door writes nothing.
    if (size > 0) {
      const int first_day = std::min(PeriodWindow(Period::kYear, asOf_).first,
                                     PeriodWindow(Period::kThirtyDays, asOf_).first);
      // A failure to write them back is the read-only host's: nothing lost.
      (void)CountFromDayTotals(host_, logPath_, *uses_, first_day, SIZE_MAX);
    }
    usesLogSize_ = size;
  }
  return *uses_;
}

const LogFigures& DoorFigures::Log() { return Log(std::nullopt); }

const CallerTally& DoorFigures::Callers(Period period) {
  const LogFigures& figures = Log(period);
  const size_t p = static_cast<size_t>(period);
  if (!figures.callers[p]) {
    // Another period than the log's pass counted: a pass of its own.
    auto ranking = std::make_unique<CallerRanking>(*figures.timed, settings_, period, 0);
    DoorUses scratch(*board_, asOf_);
    if (*logSize_ > 0) {
      ReadHistory(host_, logPath_, scratch, 0, [&](const LogEntry& entry) { ranking->Add(entry); });
    }
    ranking->Finish();
    log_->callers[p] = std::move(ranking);
  }
  return log_->callers[p]->Ranked();
}

const LogFigures& DoorFigures::Log(std::optional<Period> period) {
  AwaitPrefetch();
  const std::uint64_t size = LogSize();
  if (prefetched_ != nullptr) {
    if (prefetchedSize_ == size) {
      log_ = std::move(prefetched_);
      logSize_ = size;
      door_.reset();
    }
    prefetched_.reset();
  }
  if (log_ != nullptr && logSize_ == size) return *log_;
  log_ = CountLog(period, size);
  logSize_ = size;
  door_.reset();  // counted against the timed uses that go now
  return *log_;
}

std::unique_ptr<LogFigures> DoorFigures::CountLog(std::optional<Period> period,
                                                  std::uint64_t size) const {
  auto figures = std::make_unique<LogFigures>();
  figures->timed = std::make_unique<DoorUses>(*board_, asOf_);
  // Each period's ranking costs the pass a table of callers: only the one a
  // screen asks for is counted with the rest.
  std::unique_ptr<CallerRanking> ranking;
  if (period) ranking = std::make_unique<CallerRanking>(*figures->timed, settings_, *period, 0);
  std::array<DayWindow, kPeriods> windows;
  for (int p = 0; p < kPeriods; ++p) windows[p] = PeriodWindow(static_cast<Period>(p), asOf_);
  std::vector<OwnDoor> own(static_cast<size_t>(LastDoor(board_->doorCount)) + 1);
  std::vector<LoggedPlay> own_recent;  // oldest first, the last kRecentPlays
  if (size > 0) {
    const HistorySummary summary = ReadHistory(
        host_, logPath_, *figures->timed, kRecentPlays * 3, [&](const LogEntry& entry) {
          if (ranking) ranking->Add(entry);
          if (entry.caller != caller_ || entry.day > windows[0].last) return;
          const int door = figures->timed->DoorOf(entry);
          if (door == 0) return;
          OwnDoor& mine = own[static_cast<size_t>(door)];
          mine.door = door;
          for (int p = 0; p < kPeriods; ++p) {
            if (!windows[p].Contains(entry.day)) continue;
            if (entry.IsSessionEnd()) {
              mine.seconds[p] += *entry.seconds;
            } else {
              mine.plays[p] += 1;
            }
          }
          if (!entry.IsSessionEnd()) {
            mine.last = entry.time;
            if (own_recent.size() == kRecentPlays * 3) own_recent.erase(own_recent.begin());
            own_recent.push_back(KeepPlay(entry));
          }
        });
    figures->recent = summary.recent;
  }
  if (ranking) {
    ranking->Finish();
    figures->callers[static_cast<size_t>(*period)] = std::move(ranking);
  }
  for (OwnDoor& mine : own) {
    if (mine.door != 0) figures->own.push_back(std::move(mine));
  }
  figures->ownRecent.assign(own_recent.rbegin(), own_recent.rend());
  return figures;
}

const DoorPlays& DoorFigures::Door(int door, Period period) {
  const LogFigures& log = Log();
  const std::uint64_t size = *logSize_;
  if (door_ == nullptr || doorOf_ != door || doorPeriod_ != period || doorLogSize_ != size) {
    DoorPlaysCounter counter(*log.timed, door, period);
    if (size > 0) {
      DoorUses scratch(*board_, asOf_);
      ReadHistory(host_, logPath_, scratch, 0, [&](const LogEntry& entry) { counter.Add(entry); });
    }
    door_ = std::make_unique<DoorPlays>(counter.Finish());
    doorOf_ = door;
    doorPeriod_ = period;
    doorLogSize_ = size;
  }
  return *door_;
}

}  // namespace quorl
