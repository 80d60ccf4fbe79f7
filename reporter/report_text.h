// quorlstat's output for people (a table, in colour on a terminal) and for
// programs (CSV, RFC 4180, CR LF line ends); texts in UTF-8. A text of the
// log is shown as the lists show texts (ShownLogText): no control byte of a
// hand-edited log reaches the terminal.
#ifndef QUORL_REPORTER_REPORT_TEXT_H_
#define QUORL_REPORTER_REPORT_TEXT_H_

#include <optional>
#include <string>

#include "history/caller_ranking.h"
#include "history/door_plays.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "util/byte_sink.h"

namespace quorl {

struct TableStyle {
  bool colour = false;
  std::optional<int> top;  // rows at most
  std::string logPath;     // named in the history line
  bool byTime = false;     // doors ranked by the time played
  bool historyOn = true;   // quorl.toml has [history]: quorl logs the uses
  bool perDay = false;     // a column of the uses per day (per_day.h)
};

// The doors ranked by their uses in `period` (or the time played in it),
// with share, bar, last user and date, the time played and the average
// session when the period holds a timed session, the doors that look broken,
// and a line saying what the history covers.
std::string DoorTable(const DoorUses& uses, const HistorySummary& summary, Period period,
                      const TableStyle& style);
// rank,door,name,uses,share,last_user,last_date; and per_day after them
// when `per_day_days` is given (per_day.h; an empty field for none).
std::string DoorTableCsv(const DoorUses& uses, Period period, std::optional<int> top,
                         bool by_time = false,
                         std::optional<std::optional<int>> per_day_days = std::nullopt);

// One door's callers and last plays in the period, written into `out` a
// piece at a time (a door may have a million callers).
void WriteDoorPlaysTable(const DoorUses& uses, const DoorPlays& plays,
                         const HistorySummary& summary, const TableStyle& style, ByteSink& out);
// rank,caller,uses,last_play, the same way.
void WriteDoorPlaysCsv(const DoorPlays& plays, std::optional<int> top, ByteSink& out);

// The callers ranked by their plays, with share and bar (caller_ranking.h);
// `door` 0 for all doors; written a piece at a time.
void WriteCallersTable(const DoorUses& uses, Period period, int door, const CallerTally& ranked,
                       const HistorySummary& summary, const TableStyle& style, ByteSink& out);
// rank,caller,plays,share, the same way.
void WriteCallersCsv(const CallerTally& ranked, std::optional<int> top, ByteSink& out);

// A text field of CSV, its UTF-8 text shown (ShownLogText: no control byte)
// first, then as a spreadsheet shows it (AppendSpreadsheetField,
// util/csv_field.h: a formula after a single quote, quoted as RFC 4180).
std::string CsvField(std::string_view text);

}  // namespace quorl

#endif  // QUORL_REPORTER_REPORT_TEXT_H_
