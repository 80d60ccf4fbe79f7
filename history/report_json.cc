/*
 * Builds the history document in memory and returns it as indented text. ReportJson walks the
 * board's doors, then the recent plays, taking the counts from DoorUses and the log totals from
 * HistorySummary. The ordered JSON type keeps keys in the order written here, so rearranging the
 * initialisers changes the output. The dumped text passes through TerminalSafeJson last, since
 * that step works on finished JSON and not on single values.
 */
#include "history/report_json.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "board/door_table.h"
#include "history/log_text.h"
#include "history/periods.h"
#include "history/suspect_door.h"

namespace quorl {
namespace {

using Json = nlohmann::ordered_json;

// A count as a whole number where it is one (the statistics file's counts
// are single precision).
Json CountValue(double count) {
  // Below 9.0e15 a double still holds each whole number exactly, and the cast fits a long long.
  // NaN and infinity fail the test and stay doubles.
  if (std::floor(count) == count && std::fabs(count) < 9.0e15) {
    return static_cast<long long>(count);
  }
  return count;
}

Json Nullable(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

}  // namespace

std::string ReportJson(const DoorUses& uses, const HistorySummary& summary) {
  const Board& board = uses.board();
  Json doors = Json::array();
  ForEachDoor(board.doorCount, [&](int door) {
    Json periods = Json::object();
    // Stops before kAll, whose count goes out as "uses"; the loop for seconds and sessions
    // includes it.
    for (int p = 0; p < kLogPeriods; ++p) {
      const auto period = static_cast<Period>(p);
      periods[std::string(PeriodName(period))] = CountValue(uses.Uses(door, period));
    }
    Json seconds = Json::object(), sessions = Json::object();
    for (int p = 0; p <= kLogPeriods; ++p) {
      const auto period = static_cast<Period>(p);
      seconds[std::string(PeriodName(period))] = uses.Seconds(door, period);
      sessions[std::string(PeriodName(period))] = uses.Sessions(door, period);
    }
    const std::optional<std::string> suspect = SuspectReason(uses.LastSessions(door));
    doors.push_back(Json{{"door", door},
                         {"name", LogText(board.doors[door].name)},
                         {"uses", CountValue(uses.Uses(door, Period::kAll))},
                         {"last_user", LogText(uses.LastUser(door))},
                         {"last_date", LogText(uses.LastDate(door))},
                         {"period_uses", std::move(periods)},
                         {"period_seconds", std::move(seconds)},
                         {"period_sessions", std::move(sessions)},
                         {"suspect", suspect.has_value()},
                         {"suspect_reason", Nullable(suspect)}});
  });
  Json recent = Json::array();
  for (const LoggedPlay& play : summary.recent) {
    recent.push_back(Json{{"time", play.time},
                          {"node", play.node ? Json(*play.node) : Json(nullptr)},
                          {"door", play.door},
                          {"name", play.name},
                          {"caller", play.caller}});
  }
  const Json document{{"as_of", IsoDateText(uses.asOf())},
                      {"doors", std::move(doors)},
                      {"history", Json{{"entries", summary.entries},
                                       {"first", Nullable(summary.first)},
                                       {"last", Nullable(summary.last)},
                                       {"skipped_lines", summary.skipped}}},
                      {"recent", std::move(recent)}};
  // Invalid UTF-8 becomes U+FFFD here, where the default handler would throw. The result is valid
  // UTF-8, which the scan in TerminalSafeJson depends on.
  return TerminalSafeJson(document.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
}

std::string TerminalSafeJson(std::string json) {
  // In UTF-8 these controls are 0xC2 and one byte from 0x80 to 0x9F; the size test comes before
  // the read of that second byte.
  const auto is_c1 = [&](size_t i) {
    return static_cast<unsigned char>(json[i]) == 0xC2 && i + 1 < json.size() &&
           static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(json[i + 1]) <= 0x9F;
  };
  size_t i = 0;
  while (i < json.size() && json[i] != 0x7F && !is_c1(i)) ++i;
  if (i == json.size()) return json;
  std::string safe = json.substr(0, i);
  for (; i < json.size(); ++i) {
    if (json[i] == 0x7F || is_c1(i)) {
      const unsigned point = json[i] == 0x7F ? 0x7Fu : static_cast<unsigned char>(json[++i]);
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", point);
      safe += escape;
    } else {
      safe += json[i];
    }
  }
  return safe;
}

}  // namespace quorl
