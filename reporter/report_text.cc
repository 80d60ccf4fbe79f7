#include "reporter/report_text.h"

#include <cmath>
#include <cstdio>

#include "board/door_list.h"
#include "board/door_table.h"
#include "history/log_text.h"
#include "history/per_day.h"
#include "history/period_words.h"
#include "history/periods.h"
#include "history/share_cell.h"
#include "history/suspect_door.h"
#include "util/csv_field.h"
#include "history/time_played.h"
#include "util/format_number.h"
#include "util/utf8.h"

namespace quorl {
namespace {

// Columns of a full bar. Bar pads shorter ones to this width, so the columns after it stay
// aligned.
constexpr int kBarWidth = 20;
// The output is handed on in pieces of about this size.
constexpr size_t kPiece = 64 * 1024;

// SGR sequences, or nothing without colour.
struct Paint {
  // When false, each call gives an empty string, so the tables can insert paint without testing
  // for colour themselves.
  bool on;
  std::string operator()(const char* code) const {
    return on ? std::string("\x1b[") + code + "m" : std::string();
  }
};

// A count without the blank that stands for its sign.
std::string CountText(double count) {
  std::string text = FormatNumber(static_cast<Number>(count));
  return text[0] == ' ' ? text.substr(1) : text;
}

// Counts bytes, which suits the ASCII numbers passed here. A text already as wide as the column is
// returned whole rather than cut: "42" in 5 columns gets three blanks, "123456" gets none.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A board text (code page 437) in UTF-8, padded to `width` columns.
std::string BoardCell(std::string_view cp437, size_t width) {
  // The padding is measured on the code page 437 text, where a character is one byte; the UTF-8
  // result may hold more bytes than columns.
  std::string cell = LogText(cp437);
  if (cp437.size() < width) cell.append(width - cp437.size(), ' ');
  return cell;
}

// A log text (UTF-8) padded to `width` columns, counting characters.
std::string LogCell(std::string_view utf8, size_t width) {
  const size_t columns = Utf8Characters(utf8);
  std::string cell(utf8);
  if (columns < width) cell.append(width - columns, ' ');
  return cell;
}

// `uses` must lie between 0 and `most`: a longer bar would make the padding count negative, and
// huge once cast to size_t. The length is rounded, so 7 uses against 30 give 7 * 20 / 30 = 4.67,
// drawn as 5 blocks and 15 blanks, and 1 against 100 draws no block at all. A `most` of 0 gives a
// blank bar instead of a division by zero.
std::string Bar(double uses, double most) {
  const int length = most > 0 ? static_cast<int>(std::lround(uses * kBarWidth / most)) : 0;
  std::string bar;
  // The block is one column but three bytes in UTF-8, which is why the padding is worked out from
  // `length` and not from bar.size().
  for (int i = 0; i < length; ++i) bar += "\u2588";
  return bar + std::string(static_cast<size_t>(kBarWidth - length), ' ');
}

std::string Percent(double part, double total) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", Share(part, total));
  return text;
}

// The same for what is counted from the log: all of it is the log's, not
// QUORL.STA's counts.
std::string LogPeriodWords(Period period, const TableStyle& style) {
  return period == Period::kAll ? "in all (" + style.logPath + ")" : PeriodWords(period);
}
std::string LogPeriodUpTo(Period period, const Date& as_of, const TableStyle& style) {
  if (period != Period::kAll) return PeriodUpTo(period, as_of);
  return LogPeriodWords(period, style) + " to " + IsoDateText(as_of);
}

// A count and its noun, the noun in the singular for exactly 1.
std::string CountOf(double count, std::string_view one, std::string_view many) {
  return CountText(count) + " " + std::string(count == 1 ? one : many);
}

// `first` and `last` are dereferenced only when there are entries, so a summary with a count above
// 0 must have both set.
std::string HistoryLine(const HistorySummary& summary, const TableStyle& style) {
  std::string line = "History (" + style.logPath + "): ";
  if (summary.entries == 0) {
    // The hint about switching the history on appears only when there is nothing to show; a log
    // with entries is reported the same way whether the history is on or off.
    line += style.historyOn ? "no entries"
                            : "no entries (the history is off: with [history] in quorl.toml, "
                              "quorl logs every use)";
  } else {
    line += std::to_string(summary.entries) + (summary.entries == 1 ? " entry" : " entries") +
            " from " + *summary.first + " to " + *summary.last;
  }
  // Added in both cases, so a log in which no line counted still tells how many were skipped.
  line += ", " + std::to_string(summary.skipped) +
          (summary.skipped == 1 ? " line skipped" : " lines skipped") + "\n";
  return line;
}

size_t Rows(size_t count, std::optional<int> top) {
  // Without `top` all rows are shown. A `top` of 5 gives 5 rows of 12, but 3 of 3, so callers can
  // index up to the result without a further check.
  return top && static_cast<size_t>(*top) < count ? static_cast<size_t>(*top) : count;
}

// The doors in the table's order.
std::vector<RankedDoor> Ranked(const DoorUses& uses, Period period, bool by_time) {
  // The table and the CSV both rank through here, so a door gets the same rank in either.
  return by_time ? RankDoorsByTime(uses, period) : RankDoors(uses, period, false);
}

// Looks at each door of the board, not just the rows shown, so the time columns can appear even
// when `top` cuts off the doors that have sessions.
bool AnySession(const DoorUses& uses, Period period) {
  bool any = false;
  ForEachDoor(uses.board().doorCount, [&](int door) { any |= uses.Sessions(door, period) > 0; });
  return any;
}

}  // namespace

std::string CsvField(std::string_view utf8) {
  std::string field;
  AppendSpreadsheetField(ShownLogText(utf8), field);  // no control byte reaches a terminal
  return field;
}

std::string DoorTable(const DoorUses& uses, const HistorySummary& summary, Period period,
                      const TableStyle& style) {
  const Paint paint{style.colour};
  const Board& board = uses.board();
  const std::vector<RankedDoor> ranked = Ranked(uses, period, style.byTime);
  const double total = TotalUses(ranked);
  const double most = ranked.empty() ? 0 : ranked.front().uses;
  const bool timed = AnySession(uses, period);
  // The uses per day, a cell before the share, when asked for.
  const std::optional<int> days =
      style.perDay ? PerDayDays(period, uses.asOf(), FirstLoggedDay(summary)) : std::nullopt;
  const auto per_day = [&](double door_uses) {
    if (!style.perDay) return std::string();
    return RightAligned(days ? PerDayText(door_uses, *days) : "", 7) + "  ";
  };
  std::string text = paint("1") + (style.byTime ? "Doors by time played " : "Doors by uses ") +
                     PeriodUpTo(period, uses.asOf()) + paint("0") + "\n\n";
  text += paint("1") + "Rank   Door  " + BoardCell("Name", kNameColumns) + "     Uses  " +
          (style.perDay ? "Per day  " : "") + " Share  " + BoardCell("Bar", kBarWidth) + "  " +
          (timed ? "     Time   Session  " : "") + BoardCell("Last user", kLastUserColumns) +
          "  Date" + paint("0") + "\n";
  for (size_t r = 0; r < Rows(ranked.size(), style.top); ++r) {
    const RankedDoor& door = ranked[r];
    text +=
        RightAligned(std::to_string(r + 1), 4) + "  " + RightAligned(std::to_string(door.door), 5) +
        "  " + BoardCell(ShownName(board.doors[door.door].name), kNameColumns) + "  " +
        RightAligned(CountText(uses.Uses(door.door, period)), 7) + "  " +
        per_day(uses.Uses(door.door, period)) + RightAligned(Percent(door.uses, total) + "%", 6) +
        "  " + paint("32") + Bar(door.uses, most) + paint("0") + "  ";
    if (timed) {
      const long sessions = uses.Sessions(door.door, period);
      const long long seconds = uses.Seconds(door.door, period);
      text += RightAligned(sessions > 0 ? TimePlayedText(seconds) : "", 9) + "  " +
              RightAligned(sessions > 0 ? TimePlayedText(seconds / sessions) : "", 8) + "  ";
    }
    text += BoardCell(uses.LastUser(door.door).substr(0, kLastUserColumns), kLastUserColumns) +
            "  " + LogText(uses.LastDate(door.door)) + "\n";
  }
  std::string suspects;
  ForEachDoor(board.doorCount, [&](int door) {
    if (const std::optional<std::string> reason = SuspectReason(uses.LastSessions(door))) {
      suspects += "  door " + std::to_string(door) + ", " +
                  LogText(ShownName(board.doors[door].name)) + ": " + *reason + "\n";
    }
  });
  if (!suspects.empty()) {
    text += '\n' + paint("1;31") + "Doors that look broken:" + paint("0") + "\n" + suspects;
  }
  text += '\n';
  text += HistoryLine(summary, style);
  return text;
}

std::string DoorTableCsv(const DoorUses& uses, Period period, std::optional<int> top, bool by_time,
                         std::optional<std::optional<int>> per_day_days) {
  const Board& board = uses.board();
  const std::vector<RankedDoor> ranked = Ranked(uses, period, by_time);
  const double total = TotalUses(ranked);
  std::string text = "rank,door,name,uses,share,last_user,last_date";
  text += per_day_days ? ",per_day\r\n" : "\r\n";
  for (size_t r = 0; r < Rows(ranked.size(), top); ++r) {
    const RankedDoor& door = ranked[r];
    text += std::to_string(r + 1) + "," + std::to_string(door.door) + "," +
            CsvField(LogText(board.doors[door.door].name)) + "," +
            CountText(uses.Uses(door.door, period)) + "," + Percent(door.uses, total) + "," +
            CsvField(LogText(uses.LastUser(door.door))) + "," +
            CsvField(LogText(uses.LastDate(door.door)));
    if (per_day_days) {
      text += ',';
      if (*per_day_days) text += PerDayText(uses.Uses(door.door, period), **per_day_days);
    }
    text += "\r\n";
  }
  return text;
}

void WriteDoorPlaysTable(const DoorUses& uses, const DoorPlays& plays,
                         const HistorySummary& summary, const TableStyle& style, ByteSink& out) {
  const Paint paint{style.colour};
  const Board& board = uses.board();
  std::string text = paint("1") + "Door " + std::to_string(plays.door) + ", " +
                     LogText(ShownName(board.doors[plays.door].name)) + ": " +
                     CountOf(uses.Uses(plays.door, plays.period), "use", "uses") + " " +
                     PeriodUpTo(plays.period, uses.asOf()) + paint("0") + "\n\n";
  const CallerTally& callers = plays.callers;
  const long most = callers.size() == 0 ? 0 : callers.Uses(0);
  text += paint("1") + "Rank  " + LogCell("Caller", 25) + "   Uses  " + LogCell("Bar", kBarWidth) +
          "  Last play" + paint("0") + "\n";
  for (size_t r = 0; r < Rows(callers.size(), style.top); ++r) {
    text += RightAligned(std::to_string(r + 1), 4) + "  " +
            LogCell(ShownLogText(callers.Caller(r)), 25) + "  " +
            RightAligned(std::to_string(callers.Uses(r)), 5) + "  " + paint("32") +
            Bar(static_cast<double>(callers.Uses(r)), static_cast<double>(most)) + paint("0") +
            "  " + callers.LastPlay(r) + "\n";
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  }
  if (callers.size() == 0)
    text += "(nobody played it " + LogPeriodWords(plays.period, style) + ")\n";
  text += '\n';
  text += paint("1") + LogCell("Last plays", 25) + "  Node  Caller" + paint("0") + "\n";
  for (const LoggedPlay& play : plays.recent) {
    text += LogCell(play.time, 25) + "  " +
            RightAligned(play.node ? std::to_string(*play.node) : "", 4) + "  " +
            ShownLogText(play.caller) + "\n";
  }
  text += '\n';
  text += HistoryLine(summary, style);
  out.Append(text);
}

void WriteCallersTable(const DoorUses& uses, Period period, int door, const CallerTally& ranked,
                       const HistorySummary& summary, const TableStyle& style, ByteSink& out) {
  const Paint paint{style.colour};
  const long total = ranked.TotalUses();
  const double most = ranked.size() == 0 ? 0 : static_cast<double>(ranked.Uses(0));
  std::string text = paint("1") + "Callers by plays " +
                     (door != 0 ? "of door " + std::to_string(door) + ", " +
                                      LogText(ShownName(uses.board().doors[door].name)) + ", "
                                : std::string()) +
                     LogPeriodUpTo(period, uses.asOf(), style) + paint("0") + "\n\n";
  text += paint("1") + "Rank  " + LogCell("Caller", 25) + "  Plays   Share  " +
          LogCell("Bar", kBarWidth) + paint("0") + "\n";
  // The cells after the caller's, kept while the plays are the same: the
  // rows are in the order of the plays, and a long list has many alike.
  long cells_plays = -1;
  std::string cells;
  for (size_t r = 0; r < Rows(ranked.size(), style.top); ++r) {
    const long plays = ranked.Uses(r);
    if (plays != cells_plays) {
      cells_plays = plays;
      cells = "  " + RightAligned(std::to_string(plays), 5) + "  " +
              RightAligned(Percent(static_cast<double>(plays), static_cast<double>(total)) + "%",
                           6) +
              "  " + paint("32") + Bar(static_cast<double>(plays), most) + paint("0") + "\n";
    }
    text += RightAligned(std::to_string(r + 1), 4);
    text += "  ";
    text += LogCell(ShownCaller(ranked.Caller(r)), 25);
    text += cells;
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  }
  if (ranked.size() == 0) text += "(nobody played " + LogPeriodWords(period, style) + ")\n";
  text += '\n';
  text += HistoryLine(summary, style);
  out.Append(text);
}

void WriteCallersCsv(const CallerTally& ranked, std::optional<int> top, ByteSink& out) {
  const long total = ranked.TotalUses();
  std::string text = "rank,caller,plays,share\r\n";
  for (size_t r = 0; r < Rows(ranked.size(), top); ++r) {
    const long plays = ranked.Uses(r);
    text += std::to_string(r + 1) + "," + CsvField(ranked.Caller(r)) + "," +
            std::to_string(plays) + "," +
            Percent(static_cast<double>(plays), static_cast<double>(total)) + "\r\n";
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  }
  out.Append(text);
}

void WriteDoorPlaysCsv(const DoorPlays& plays, std::optional<int> top, ByteSink& out) {
  std::string text = "rank,caller,uses,last_play\r\n";
  const CallerTally& callers = plays.callers;
  for (size_t r = 0; r < Rows(callers.size(), top); ++r) {
    text += std::to_string(r + 1) + "," + CsvField(callers.Caller(r)) + "," +
            std::to_string(callers.Uses(r)) + "," + callers.LastPlay(r) + "\r\n";
    if (text.size() >= kPiece) {
      out.Append(text);
      text.clear();
    }
  }
  // Sends the remainder; when nobody played the door, that is the heading line alone.
  out.Append(text);
}

}  // namespace quorl
