/*
 * Makes one pass over the log, feeding each entry to the door counts, the optional callback and a
 * ring of recent plays. Texts are copied out of an entry at once, because its views last only
 * until the next call of Next.
 */
#include "history/history_summary.h"

#include <algorithm>

#include "history/log_reader.h"

namespace quorl {

std::string LogPath(const Settings& settings) {
  return settings.history ? settings.history->file : HistorySettings{}.file;
}

LoggedPlay KeepPlay(const LogEntry& entry) {
  return LoggedPlay{std::string(entry.time), entry.node, entry.door, std::string(entry.name),
                    std::string(entry.caller)};
}

HistorySummary ReadHistory(Host& host, const std::string& path, DoorUses& uses, size_t recent,
                           const std::function<void(const LogEntry&)>& each) {
  HistorySummary summary;
  LogReader log(host, path);
  std::vector<LoggedPlay> ring(recent);  // the last plays, oldest overwritten
  size_t kept = 0;
  std::string last;
  LogEntry entry;
  while (log.Next(&entry)) {
    if (summary.entries++ == 0) summary.first = std::string(entry.time);
    uses.Count(entry);
    if (each) each(entry);
    if (recent > 0 && entry.day <= uses.asOfDay() && !entry.IsSessionEnd()) {
      LoggedPlay& play = ring[kept++ % recent];
      play.time.assign(entry.time);
      play.node = entry.node;
      play.door = entry.door;
      play.name.assign(entry.name);
      play.caller.assign(entry.caller);
    }
    last.assign(entry.time);
  }
  if (summary.entries > 0) summary.last = last;
  summary.skipped = log.skipped();
  // The newest play is number kept - 1: with recent 3 and kept 5, slots 1, 0, 2 are read. The
  // bound leaves out slots never filled and, when recent is 0, avoids a modulo by zero.
  for (size_t i = 0; i < std::min(kept, recent); ++i) {
    summary.recent.push_back(std::move(ring[(kept - 1 - i) % recent]));
  }
  return summary;
}

}  // namespace quorl
