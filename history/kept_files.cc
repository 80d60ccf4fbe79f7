#include "history/kept_files.h"

#include <string>

#include "board/in_flight_files.h"
#include "history/day_totals.h"
#include "history/history_summary.h"

namespace quorl {

std::vector<KeptFile> FilesKeptByTheRun(const Settings& settings) {
  const std::string log = LogPath(settings);
  std::vector<KeptFile> kept = {
      {std::string("the pending record ") + kPendingFile, kPendingFile},
      {std::string("the queue's flag ") + kQueueFlagFile, kQueueFlagFile}};
  if (!settings.history) kept.push_back({"the history log", log});
  kept.push_back({"the history log's day totals", DayTotalsPath(log)});
  return kept;
}

}  // namespace quorl
