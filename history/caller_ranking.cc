#include "history/caller_ranking.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/excluded_callers.h"
#include "board/shown_text.h"
#include "history/log_text.h"
#include "util/rounding.h"

namespace quorl {

CallerRanking::CallerRanking(const DoorUses& uses, const Settings& settings, Period period,
                             int door)
    : uses_(uses), settings_(settings), window_(PeriodWindow(period, uses.asOf())), door_(door) {}

void CallerRanking::Add(const LogEntry& entry, bool later) {
  if (entry.IsSessionEnd() || !window_.Contains(entry.day)) return;
  const int door = uses_.DoorOf(entry);
  if (door == 0 || (door_ != 0 && door != door_)) return;
  tally_.Add(entry.caller, entry.time, later);
}

void CallerRanking::Add(const CallerTotal& total) {
  const int door = uses_.DoorNamed(total.door, total.name);
  if (door == 0 || (door_ != 0 && door != door_)) return;
  tally_.AddPlays(total.caller, total.count, total.lastTime);
}

const CallerTally& CallerRanking::Finish() {
  if (settings_.exclude.empty()) {
    tally_.Rank();
  } else {
    tally_.Rank(
        [&](std::string_view caller) { return !IsExcludedCaller(settings_, BoardText(caller)); });
  }
  return tally_;
}

std::string ShownCaller(std::string_view utf8) {
  // Printable ASCII with no unsafe byte shows as it is.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; }) &&
      !HasUnsafeBytes(utf8)) {
    return std::string(utf8);
  }
  std::string text = BoardText(utf8);
  ReplaceUnsafeBytes(text);
  return LogText(text);
}

std::string CallersJson(const DoorUses& uses, Period period, int door, const CallerTally& ranked) {
  using Json = nlohmann::ordered_json;
  const long total = ranked.TotalUses();
  Json callers = Json::array();
  for (size_t r = 0; r < ranked.size(); ++r) {
    const long plays = ranked.Uses(r);
    const double share = total > 0 ? RoundedHalfAway(plays * 1000.0 / total) / 10.0 : 0.0;
    callers.push_back(
        Json{{"caller", std::string(ranked.Caller(r))}, {"plays", plays}, {"share", share}});
  }
  const Json document{{"as_of", IsoDateText(uses.asOf())},
                      {"period", std::string(PeriodName(period))},
                      {"door", door != 0 ? Json(door) : Json(nullptr)},
                      {"callers", std::move(callers)}};
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorl
