// What the statistics door's screens show, read when a screen needs it and
// kept while the files it came from are unchanged: the board (QUORL.CFG and
// QUORL.STA, read afresh for each screen), the doors' uses in every period
// (the log's day totals and its tail), and what only the log itself holds
// (time played, the callers, the caller's own plays, the last plays).
//
// Every read goes through a read-only host and takes no lock: a log that
// grows meanwhile is read as far as it went when the reading began.
//
// The per-caller figures (CallerFigures) come from one pass over the log
// through history's CallerRanking and log reader; that pass is the one place
// to change when the history keeps per-caller totals of its own. The first
// pass can run on a thread of its own while the caller looks at the first
// screen (Prefetch): every call that needs the log waits for it first.
#ifndef QUORL_DOOR_DOOR_FIGURES_H_
#define QUORL_DOOR_DOOR_FIGURES_H_

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "history/caller_ranking.h"
#include "history/door_plays.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "host/host.h"

namespace quorl {

inline constexpr int kPeriods = 6;  // today to all

// The caller's own plays of one door in each period.
struct OwnDoor {
  int door = 0;
  std::array<long, kPeriods> plays{};
  std::array<long long, kPeriods> seconds{};
  std::string last;  // the time of the last play, as logged
};

// What the log holds beyond the day totals, read in one pass.
struct LogFigures {
  std::unique_ptr<DoorUses> timed;  // uses, sessions and seconds from the log
  std::vector<LoggedPlay> recent;   // newest first
  // The callers of all doors in each period, ranked: counted for a period
  // when a screen first needs it.
  std::array<std::unique_ptr<CallerRanking>, kPeriods> callers;  // each Finish()ed
  std::vector<OwnDoor> own;         // the caller's doors, in door order
  std::vector<LoggedPlay> ownRecent;  // the caller's last plays, newest first
};

class DoorFigures {
 public:
  // `caller` is the caller's name as the log writes it (UTF-8).
  DoorFigures(Host& host, const Settings& settings, const Date& as_of, std::string caller);
  ~DoorFigures();

  // Starts the log's first pass (with the callers of `period`) on a thread
  // of its own, once; nothing when the log is empty or already counted.
  void Prefetch(Period period);

  // The board read afresh (QUORL.CFG and QUORL.STA as they are now); the
  // figures counted against the board before are kept while it is the same.
  const Board& FreshBoard();
  const Board& board() const { return *board_; }
  // The doors' uses in every period, from the day totals and the log's tail.
  const DoorUses& Uses();
  // The log's figures, read again when the log has changed.
  const LogFigures& Log();
  // The callers ranked by their plays of all doors in `period`.
  const CallerTally& Callers(Period period);
  // One door's callers and last plays in `period`.
  const DoorPlays& Door(int door, Period period);

  // The caller whose own plays are counted (the log's spelling).
  // `shown` is the name as the screens show it (code page 437).
  void SetCaller(std::string caller, std::string shown) {
    caller_ = std::move(caller);
    shownCaller_ = std::move(shown);
    log_.reset();
  }
  const std::string& shownCaller() const { return shownCaller_; }

  const Date& asOf() const { return asOf_; }
  const std::string& caller() const { return caller_; }
  bool hasHistory() const { return settings_.history.has_value(); }

 private:
  std::uint64_t LogSize();
  // The log's figures, counting the callers of `period` in the same pass.
  const LogFigures& Log(std::optional<Period> period);
  // One pass over the log of `size` bytes (reads only what it is given and
  // the board: it may run on the prefetch thread).
  std::unique_ptr<LogFigures> CountLog(std::optional<Period> period, std::uint64_t size) const;
  // Waits for the prefetch, taking its figures when the log has not changed.
  void AwaitPrefetch();

  Host& host_;
  const Settings& settings_;
  Date asOf_;
  std::string caller_;
  std::string shownCaller_;
  std::string logPath_;
  std::unique_ptr<TextStore> texts_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<DoorUses> uses_;
  std::optional<std::uint64_t> usesLogSize_;
  std::unique_ptr<LogFigures> log_;
  std::optional<std::uint64_t> logSize_;
  std::unique_ptr<DoorPlays> door_;
  int doorOf_ = 0;
  Period doorPeriod_ = Period::kAll;
  std::optional<std::uint64_t> doorLogSize_;
  std::thread prefetch_;
  std::unique_ptr<LogFigures> prefetched_;
  std::uint64_t prefetchedSize_ = 0;
  std::exception_ptr prefetchError_;
  bool prefetchStarted_ = false;
};

}  // namespace quorl

#endif  // QUORL_DOOR_DOOR_FIGURES_H_
