/*
 * Gathers one door's plays in a period and writes them as JSON. Add takes log entries in file
 * order, tallies their callers and keeps the latest plays in a ring; Finish, called once after the
 * last Add, ranks the callers and moves the result out. WriteDoorPlaysJson then dumps the document
 * with an empty caller list and splices the callers into it as text.
 */
#include "history/door_plays.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>

#include "history/log_text.h"
#include "history/periods.h"
#include "history/report_json.h"

namespace quorl {

DoorPlaysCounter::DoorPlaysCounter(const DoorUses& uses, int door, Period period)
    : uses_(uses), window_(PeriodWindow(period, uses.asOf())), ring_(kDoorRecentPlays) {
  plays_.door = door;
  plays_.period = period;
}

void DoorPlaysCounter::Add(const LogEntry& entry) {
  // The door is matched as uses_ resolves the entry, while the number and name kept below are
  // those logged.
  if (entry.IsSessionEnd() || !window_.Contains(entry.day) || uses_.DoorOf(entry) != plays_.door) {
    return;
  }
  plays_.callers.Add(entry.caller, entry.time);
  // kept_ counts every play, so with ten slots the 13th overwrites slot 2.
  LoggedPlay& play = ring_[kept_++ % ring_.size()];  // kept in place: no new strings
  play.time.assign(entry.time);
  play.node = entry.node;
  play.door = entry.door;
  play.name.assign(entry.name);
  play.caller.assign(entry.caller);
}

DoorPlays DoorPlaysCounter::Finish() {
  plays_.callers.Rank();
  // Walks back from the newest: after 13 plays, slots 2, 1, 0, 9 down to 3. The min keeps unfilled
  // slots out and the index from wrapping below zero.
  for (size_t i = 0; i < std::min(kept_, ring_.size()); ++i) {
    plays_.recent.push_back(std::move(ring_[(kept_ - 1 - i) % ring_.size()]));
  }
  return std::move(plays_);
}

void WriteDoorPlaysJson(const DoorUses& uses, const DoorPlays& plays, const HistorySummary& summary,
                        ByteSink& out) {
  using Json = nlohmann::ordered_json;
  // Invalid UTF-8 in a logged name is replaced; the default handler would throw.
  const auto dump = [](const Json& json, int indent) {
    return TerminalSafeJson(json.dump(indent, ' ', false, Json::error_handler_t::replace));
  };
  Json recent = Json::array();
  for (const LoggedPlay& play : plays.recent) {
    recent.push_back(Json{{"time", play.time},
                          {"node", play.node ? Json(*play.node) : Json(nullptr)},
                          {"caller", play.caller}});
  }
  const double count = uses.Uses(plays.door, plays.period);
  // The document with no callers, which are written into its place one by one.
  const Json document{
      {"as_of", IsoDateText(uses.asOf())},
      {"door", plays.door},
      {"name", LogText(uses.board().doors[plays.door].name)},
      {"period", std::string(PeriodName(plays.period))},
      {"uses", std::floor(count) == count && std::fabs(count) < 9.0e15
                   ? Json(static_cast<long long>(count))
                   : Json(count)},
      {"callers", Json::array()},
      {"recent", std::move(recent)},
      {"history", Json{{"entries", summary.entries},
                       {"first", summary.first ? Json(*summary.first) : Json(nullptr)},
                       {"last", summary.last ? Json(*summary.last) : Json(nullptr)},
                       {"skipped_lines", summary.skipped}}}};
  const std::string text = dump(document, 2) + "\n";
  // Must match the two-space dump exactly. Line ends inside strings are escaped, so no name can
  // match it.
  constexpr std::string_view kCallers = "\n  \"callers\": []";
  const size_t at = text.find(kCallers);
  assert(at != std::string::npos);
  const size_t callers_end = at + kCallers.size();
  if (plays.callers.size() == 0) {
    out.Append(text);
    return;
  }
  // Keeps the "[" and drops the "]", which the last caller's text puts back.
  std::string piece = text.substr(0, callers_end - 1);
  piece += '\n';
  for (size_t i = 0; i < plays.callers.size(); ++i) {
    piece += "    {\n      \"caller\": ";
    piece += dump(Json(plays.callers.Caller(i)), -1);
    piece += ",\n      \"uses\": ";
    piece += std::to_string(plays.callers.Uses(i));
    piece += ",\n      \"last\": \"";
    piece += plays.callers.LastPlay(i);
    piece += i + 1 < plays.callers.size() ? "\"\n    },\n" : "\"\n    }\n  ]";
    // Checked after each caller, so a piece can pass 64 KB by one caller's text.
    if (piece.size() >= 64 * 1024) {
      out.Append(piece);
      piece.clear();
    }
  }
  piece.append(text, callers_end, std::string::npos);
  out.Append(piece);
}

}  // namespace quorl
