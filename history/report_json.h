// The history as data for programs: quorlstat --json, and a bulletin's json
// output.
//
//   {"as_of": "2026-12-14",
//    "doors": [{"door": 1, "name": "...", "uses": 12, "last_user": "...",
//               "last_date": "12-14-2026", "period_uses": {"today": 1,
//               "7d": 3, "30d": 9, "month": 5, "year": 12},
//               "period_seconds": {"today": 754, ..., "all": 9000},
//               "period_sessions": {"today": 1, ..., "all": 12},
//               "suspect": false, "suspect_reason": null}, ...],
//    "history": {"entries": 1234, "first": "<time>", "last": "<time>",
//                "skipped_lines": 0},
//    "recent": [{"time": "...", "node": 2, "door": 7, "name": "...",
//                "caller": "..."}, ...]}
//
// The seconds played and the timed sessions are the door sessions' ends that
// the log holds (for "all", the whole log); "suspect" is true, its reason
// given, for a door whose last three sessions look broken (suspect_door.h).
// Texts are UTF-8, control characters escaped; every door of QUORL.CFG in
// door order; "recent" newest first; "node" null where the log has none;
// "first" and "last" null for an empty or missing log.
#ifndef QUORL_HISTORY_REPORT_JSON_H_
#define QUORL_HISTORY_REPORT_JSON_H_

#include <string>

#include "history/door_uses.h"
#include "history/history_summary.h"
#include "util/byte_sink.h"

namespace quorl {

// The document, indented, ending with a line end: written into `out` a
// door at a time, or as a text.
void WriteReportJson(const DoorUses& uses, const HistorySummary& summary, ByteSink& out);
std::string ReportJson(const DoorUses& uses, const HistorySummary& summary);

// JSON text as nlohmann writes it (valid UTF-8), with DEL and the C1
// controls (U+0080 to U+009F), which it leaves as they are, escaped as
// \u007f to \u009f: the same data, and no byte of it can act on a terminal
// that shows it. (It escapes the controls below 0x20 itself.)
std::string TerminalSafeJson(std::string json);

}  // namespace quorl

#endif  // QUORL_HISTORY_REPORT_JSON_H_
