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

namespace {

using Json = nlohmann::ordered_json;

// A value's text as `dump(2)` writes it `depth` levels down in a document.
std::string DumpedAtDepth(const Json& value, int depth) {
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(static_cast<size_t>(2 * depth), ' ');
  std::string indented;
  for (char c : text) {
    indented += c;
    if (c == '\n') indented += indent;
  }
  return indented;
}

}  // namespace

void WriteCallersJson(const DoorUses& uses, Period period, int door, const CallerTally& ranked,
                      ByteSink& out) {
  // Written a caller at a time, as one document's dump would write it: a
  // log may name a million callers.
  constexpr size_t kPiece = 64 * 1024;
  const long total = ranked.TotalUses();
  std::string text = "{\n  \"as_of\": " + DumpedAtDepth(Json(IsoDateText(uses.asOf())), 1) +
                     ",\n  \"period\": " + DumpedAtDepth(Json(std::string(PeriodName(period))), 1) +
                     ",\n  \"door\": " + (door != 0 ? std::to_string(door) : "null") +
                     ",\n  \"callers\": [";
  for (size_t r = 0; r < ranked.size(); ++r) {
    const long plays = ranked.Uses(r);
    const double share = total > 0 ? RoundedHalfAway(plays * 1000.0 / total) / 10.0 : 0.0;
    text += r == 0 ? "\n    " : ",\n    ";
    text += DumpedAtDepth(
        Json{{"caller", std::string(ranked.Caller(r))}, {"plays", plays}, {"share", share}}, 2);
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  }
  text += ranked.size() == 0 ? "]\n}\n" : "\n  ]\n}\n";
  out.Append(text);
}

}  // namespace quorl
