/*
 * Counts plays per caller from log entries and turns the counts into a sorted list, which
 * TotalPlays and CallersJson then work on. All entries go through Add before Finish is called.
 * Excluded callers are dropped in Finish, so totals and shares made from its list leave them out
 * too.
 */
#include "history/caller_ranking.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/excluded_callers.h"
#include "board/shown_text.h"
#include "history/log_text.h"
#include "util/rounding.h"

namespace quorl {

// `uses` and `settings` are kept by reference and must outlive the ranking; the window of days is
// fixed here.
CallerRanking::CallerRanking(const DoorUses& uses, const Settings& settings, Period period,
                             int door)
    : uses_(uses), settings_(settings), window_(PeriodWindow(period, uses.asOf())), door_(door) {}

void CallerRanking::Add(const LogEntry& entry) {
  if (entry.IsSessionEnd() || !window_.Contains(entry.day)) return;
  const int door = uses_.DoorOf(entry);
  // The two zeros differ: `door` 0 is an entry matched to no door, `door_` 0 asks for every door.
  if (door == 0 || (door_ != 0 && door != door_)) return;
  plays_[std::string(entry.caller)] += 1;
}

std::vector<RankedCaller> CallerRanking::Finish() {
  std::vector<RankedCaller> ranked;
  for (auto& [caller, plays] : plays_) {
    // The exclusion is tested on the converted name, but the name as logged is what goes into the
    // list.
    if (!IsExcludedCaller(settings_, BoardText(caller))) ranked.push_back({caller, plays});
  }
  std::sort(ranked.begin(), ranked.end(), [](const RankedCaller& a, const RankedCaller& b) {
    // The map has no fixed order, so without the tie by name equal callers could change places
    // between runs.
    return a.plays != b.plays ? a.plays > b.plays : a.caller < b.caller;
  });
  return ranked;
}

long TotalPlays(const std::vector<RankedCaller>& ranked) {
  long total = 0;
  for (const RankedCaller& caller : ranked) total += caller.plays;
  return total;
}

std::string ShownCaller(std::string_view utf8) {
  std::string text = BoardText(utf8);
  ReplaceUnsafeBytes(text);
  return LogText(text);
}

std::string CallersJson(const DoorUses& uses, Period period, int door,
                        const std::vector<RankedCaller>& ranked) {
  using Json = nlohmann::ordered_json;
  const long total = TotalPlays(ranked);
  Json callers = Json::array();
  for (const RankedCaller& caller : ranked) {
    // Rounded to one decimal by way of tenths: 3 plays of 7 give 428.57, then 429, then 42.9.
    const double share = total > 0 ? RoundedHalfAway(caller.plays * 1000.0 / total) / 10.0 : 0.0;
    callers.push_back(Json{{"caller", caller.caller}, {"plays", caller.plays}, {"share", share}});
  }
  const Json document{{"as_of", IsoDateText(uses.asOf())},
                      {"period", std::string(PeriodName(period))},
                      {"door", door != 0 ? Json(door) : Json(nullptr)},
                      {"callers", std::move(callers)}};
  // With `replace`, bytes in a name that are not valid UTF-8 become the replacement character; the
  // default handler would throw.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorl
