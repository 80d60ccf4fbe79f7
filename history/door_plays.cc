#include "history/door_plays.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "history/log_text.h"
#include "history/periods.h"

namespace quorl {

DoorPlaysCounter::DoorPlaysCounter(const DoorUses& uses, int door, Period period)
    : uses_(uses), window_(PeriodWindow(period, uses.asOf())), ring_(kDoorRecentPlays) {
  plays_.door = door;
  plays_.period = period;
}

void DoorPlaysCounter::Add(const LogEntry& entry) {
  if (entry.IsSessionEnd() || !window_.Contains(entry.day) || uses_.DoorOf(entry) != plays_.door) {
    return;
  }
  CallerUses& caller = callers_[std::string(entry.caller)];
  if (caller.uses++ == 0) caller.caller = entry.caller;
  caller.last.assign(entry.time);
  ring_[kept_++ % ring_.size()] = KeepPlay(entry);
}

DoorPlays DoorPlaysCounter::Finish() {
  for (auto& [name, caller] : callers_) plays_.callers.push_back(std::move(caller));
  std::sort(plays_.callers.begin(), plays_.callers.end(),
            [](const CallerUses& a, const CallerUses& b) {
              return a.uses != b.uses ? a.uses > b.uses : a.caller < b.caller;
            });
  for (size_t i = 0; i < std::min(kept_, ring_.size()); ++i) {
    plays_.recent.push_back(std::move(ring_[(kept_ - 1 - i) % ring_.size()]));
  }
  return std::move(plays_);
}

std::string DoorPlaysJson(const DoorUses& uses, const DoorPlays& plays,
                          const HistorySummary& summary) {
  using Json = nlohmann::ordered_json;
  Json callers = Json::array();
  for (const CallerUses& caller : plays.callers) {
    callers.push_back(
        Json{{"caller", caller.caller}, {"uses", caller.uses}, {"last", caller.last}});
  }
  Json recent = Json::array();
  for (const LoggedPlay& play : plays.recent) {
    recent.push_back(Json{{"time", play.time},
                          {"node", play.node ? Json(*play.node) : Json(nullptr)},
                          {"caller", play.caller}});
  }
  const double count = uses.Uses(plays.door, plays.period);
  const Json document{
      {"as_of", IsoDateText(uses.asOf())},
      {"door", plays.door},
      {"name", LogText(uses.board().doors[plays.door].name)},
      {"period", std::string(PeriodName(plays.period))},
      {"uses", std::floor(count) == count && std::fabs(count) < 9.0e15
                   ? Json(static_cast<long long>(count))
                   : Json(count)},
      {"callers", std::move(callers)},
      {"recent", std::move(recent)},
      {"history", Json{{"entries", summary.entries},
                       {"first", summary.first ? Json(*summary.first) : Json(nullptr)},
                       {"last", summary.last ? Json(*summary.last) : Json(nullptr)},
                       {"skipped_lines", summary.skipped}}}};
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorl
