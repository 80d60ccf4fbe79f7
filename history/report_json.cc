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

namespace {

// A value's text as `dump(2)` writes it `depth` levels down in a document:
// each line after its first indented by as many levels more.
std::string Dumped(const Json& value, int depth) {
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(static_cast<size_t>(2 * depth), ' ');
  std::string indented;
  indented.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    indented += c;
    if (c == '\n') indented += indent;
  }
  return TerminalSafeJson(std::move(indented));
}

Json DoorJson(const DoorUses& uses, int door) {
  const Board& board = uses.board();
  Json periods = Json::object();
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
  return Json{{"door", door},
              {"name", LogText(board.doors[door].name)},
              {"uses", CountValue(uses.Uses(door, Period::kAll))},
              {"last_user", LogText(uses.LastUser(door))},
              {"last_date", LogText(uses.LastDate(door))},
              {"period_uses", std::move(periods)},
              {"period_seconds", std::move(seconds)},
              {"period_sessions", std::move(sessions)},
              {"suspect", suspect.has_value()},
              {"suspect_reason", Nullable(suspect)}};
}

}  // namespace

void WriteReportJson(const DoorUses& uses, const HistorySummary& summary, ByteSink& out) {
  // Written a door at a time, as one document's dump would write it: a
  // board may have 16,383 doors, and the whole tree would take some 40 MB.
  constexpr size_t kPiece = 64 * 1024;
  std::string text = "{\n  \"as_of\": " + Dumped(Json(IsoDateText(uses.asOf())), 1) +
                     ",\n  \"doors\": [";
  bool first = true;
  ForEachDoor(uses.board().doorCount, [&](int door) {
    text += first ? "\n    " : ",\n    ";
    first = false;
    text += Dumped(DoorJson(uses, door), 2);
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  });
  text += first ? "]" : "\n  ]";
  Json recent = Json::array();
  for (const LoggedPlay& play : summary.recent) {
    recent.push_back(Json{{"time", play.time},
                          {"node", play.node ? Json(*play.node) : Json(nullptr)},
                          {"door", play.door},
                          {"name", play.name},
                          {"caller", play.caller}});
  }
  text += ",\n  \"history\": " +
          Dumped(Json{{"entries", summary.entries},
                      {"first", Nullable(summary.first)},
                      {"last", Nullable(summary.last)},
                      {"skipped_lines", summary.skipped}},
                 1) +
          ",\n  \"recent\": " + Dumped(recent, 1) + "\n}\n";
  out.Append(text);
}

std::string ReportJson(const DoorUses& uses, const HistorySummary& summary) {
  StringSink text;
  WriteReportJson(uses, summary, text);
  return text.bytes();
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
