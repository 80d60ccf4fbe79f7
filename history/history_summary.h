// The whole history log read once, from its start: the doors' uses in every
// period, what the log covers, and its last plays.
#ifndef QUORL_HISTORY_HISTORY_SUMMARY_H_
#define QUORL_HISTORY_HISTORY_SUMMARY_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/settings.h"
#include "history/door_uses.h"
#include "history/log_entry.h"
#include "host/host.h"

namespace quorl {

// The log the settings name ([history] file), or the default log's path.
std::string LogPath(const Settings& settings);

// A play as the log holds it (texts in UTF-8).
struct LoggedPlay {
  std::string time;
  std::optional<long> node;
  long door = 0;
  std::string name;
  std::string caller;
};

struct HistorySummary {
  // The whole log, whatever the as-of date, in file order.
  long entries = 0;
  std::optional<std::string> first, last;  // their time fields
  long skipped = 0;
  // The last plays up to the as-of date, newest (last in the log) first.
  std::vector<LoggedPlay> recent;
};

inline constexpr size_t kRecentPlays = 20;

// Reads the log at `path`, counting each entry into `uses` and handing it to
// `each` when that is given.
HistorySummary ReadHistory(Host& host, const std::string& path, DoorUses& uses,
                           size_t recent = kRecentPlays,
                           const std::function<void(const LogEntry&)>& each = {});

// An entry kept beyond the reading of its line.
LoggedPlay KeepPlay(const LogEntry& entry);

}  // namespace quorl

#endif  // QUORL_HISTORY_HISTORY_SUMMARY_H_
