#include "history/stats_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/door_list.h"
#include "display/cp437.h"
#include "display/html_text.h"
#include "history/log_text.h"
#include "history/per_day.h"
#include "history/period_words.h"
#include "history/share_cell.h"
#include "history/time_played.h"
#include "util/format_number.h"

namespace quorl {
namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr size_t kDateColumns = 10;  // "12-14-2026"

// The charts' geometry, in the SVG's own units. The font is monospace: a
// character is 0.6 of its size wide. A bar chart is narrow enough for a
// phone's screen: each bar's label above it.
constexpr double kBarChartWidth = 360;
constexpr double kColumnChartWidth = 400;
constexpr double kFontSize = 13;
constexpr double kCharWidth = 0.6 * kFontSize;
// 45 characters of 7.8 units take 351, and the ellipsis after a cut brings that to 358.8, just
// inside the chart's 360.
constexpr size_t kBarLabelCharacters = 45;
constexpr double kBarValueRoom = 16 * kCharWidth;  // " 1234567 · 100.0%"
// Within a row the label's baseline is at 13, the bar runs from 17 to 31, and 5 units stay free
// below.
constexpr double kBarRow = 36;
constexpr double kBarHeight = 14;
constexpr double kAxisFontSize = 12;
// These leave a plot 336 wide and 136 high; SVG's y grows downwards, so kColumnBottom is the zero
// line.
constexpr double kColumnLeft = 56, kColumnRight = 8, kColumnTop = 24, kColumnBottom = 160;
// The 40 units below the zero line hold the column labels at 176 and the axis name at 194.
constexpr double kColumnChartHeight = 200;

// The sixteen VGA colours the page uses, by the door list's roles.
constexpr const char kStyle[] =
    ":root{color-scheme:dark}\n"
    "*{box-sizing:border-box}\n"
    "body{margin:0;padding:8px;background:#000;color:#AAA;"
    "font:16px/1.4 \"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
    "header,main{max-width:172ch;margin:0 auto}\n"
    "h1{margin:0;padding:2px 1ch;border:2px solid #FFF;background:#A00;color:#FFF;"
    "font-size:1.25em;overflow-wrap:anywhere}\n"
    "header p{margin:4px 0;color:#5FF}\n"
    "main{display:grid;gap:16px;margin-top:16px;"
    "grid-template-columns:repeat(auto-fit,minmax(min(100%,80ch),1fr))}\n"
    "#recent{grid-column:1/-1}\n"
    "section{min-width:0;border:2px solid #FFF;padding:0 1ch 8px}\n"
    "h2{margin:0 -1ch 8px;padding:0 1ch;background:#00A;color:#FFF;font-size:1em}\n"
    "p{margin:8px 0}\n"
    "svg{display:block;width:100%;height:auto}\n"
    ".bars{max-width:480px}\n"
    ".columns{max-width:560px}\n"
    "svg text{fill:#AAA;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
    "svg .value{fill:#FFF}\n"
    ".bar{fill:#0AA}\n"
    ".column{fill:#0A0}\n"
    ".axis{stroke:#AAA;stroke-width:1}\n"
    ".grid{stroke:#555;stroke-width:1}\n"
    ".figures{overflow-x:auto}\n"
    "table{border-collapse:collapse;margin:8px 0}\n"
    "th{background:#00A;color:#FFF;text-align:left;padding:0 1ch;white-space:nowrap}\n"
    "td{padding:0 1ch;border-top:1px solid #555;vertical-align:top;white-space:nowrap}\n"
    "td.name{color:#5FF;white-space:normal;min-width:16ch}\n"
    ".n{text-align:right}\n"
    "caption{text-align:left;color:#5FF}\n"
    "summary{color:#FF5;cursor:pointer}\n"
    "#recent td:last-child{white-space:normal;overflow-wrap:anywhere}\n"
    "@media (max-width:480px){body{font-size:14px;padding:4px}}\n"
    // Narrower than the tables: each row of the doors' and the plays' tables
    // on two lines, its head the same, and no cell kept from wrapping.
    "@media (max-width:50em){\n"
    "th,td{padding:0 .5ch}\n"
    "td.name{min-width:0}\n"
    "td:not(.n){white-space:normal;overflow-wrap:anywhere}\n"
    "#doors caption{display:block}\n"
    "#doors table,#doors thead,#doors tbody,#recent table,#recent thead,#recent tbody"
    "{display:block}\n"
    "#doors tr,#recent tr{display:grid;border-top:1px solid #555}\n"
    "#doors td,#recent td{border-top:0}\n"
    "#doors thead tr,#recent thead tr{background:#00A}\n"
    "#doors tr{grid-template-columns:5ch 6ch 1fr 8ch 7ch}\n"
    "#doors tr>:nth-child(6){grid-column:1/4}\n"
    "#doors tr>:nth-child(7){grid-column:4/6}\n"
    "#recent tr{grid-template-columns:20ch 5ch 1fr}\n"
    "#recent tr>:nth-child(4){grid-column:1/2}\n"
    "#recent tr>:nth-child(5){grid-column:2/4}\n"
    "}\n";

// A count as the other outputs give it: whole numbers in full, other values
// in the number text of the statistics file.
std::string CountText(double count) {
  char text[32];
  // NaN and infinity fail this test and go on to FormatNumber. Below 1e15 the digits fit the
  // buffer easily.
  if (std::floor(count) == count && std::fabs(count) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
  }
  // FormatNumber may put a space before the digits, which would show in the page's text, so it is
  // dropped.
  std::string number = FormatNumber(static_cast<Number>(count));
  return number[0] == ' ' ? number.substr(1) : number;
}

std::string ShareText(double part, double total) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", Share(part, total));
  return text;
}

// A coordinate or size of the SVG: at most one decimal, none when whole.
std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string number = text;
  if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0)
    number.resize(number.size() - 2);
  return number == "-0" ? "0" : number;
}

std::string Plural(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The duration of `seconds` as every output shows a time played.
std::string DurationText(double seconds) {
  if (!(seconds >= 0) || seconds > 1e12) return CountText(seconds) + "s";
  return TimePlayedText(std::llround(seconds));
}

// A time of the log as the page shows it: its local date and time of day,
// "2026-12-14 21:07:33" (the log's times are checked when read).
std::string ShownTime(std::string_view time) {
  // 19 characters end with the seconds, which drops the offset; the clock time is shown as logged,
  // without conversion.
  std::string shown(time.substr(0, 19));
  if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
  return shown;
}

// A bar of a horizontal chart: its label (UTF-8), its value, the value as
// the bar's text and as its title's.
struct Bar {
  std::string label;
  double value;
  // This and valueWords are written as markup without escaping, so neither may carry text from a
  // board or log; the label is escaped.
  std::string valueText;
  std::string valueWords;
};

// The page as it is written: what is not handed on yet, and the sink.
class PageWriter {
 public:
  // Holds a reference, so the sink must outlive the writer. Nothing is written on destruction: the
  // last Flush must pass true.
  explicit PageWriter(ByteSink& out) : out_(out) {}

  PageWriter& operator<<(std::string_view markup) {
    html_.append(markup);
    return *this;
  }
  // A text of a board, a log or the settings.
  PageWriter& Text(std::string_view utf8, size_t most = kPageTextCharacters) {
    AppendPageText(utf8, html_, most);
    return *this;
  }
  // Hands on what is held once it is large, or at the end.
  void Flush(bool end = false) {
    // Below the limit this does nothing, which makes a call after each row cheap.
    if (html_.size() >= kFlushAt || (end && !html_.empty())) {
      out_.Append(html_);
      html_.clear();
    }
  }

 private:
  ByteSink& out_;
  std::string html_;
};

// A horizontal bar chart: a row per bar, the label on the left, the bar
// scaled to the largest value, the value as text after it; each bar's
// figures again in its <title>.
void WriteBarChart(PageWriter& page, std::string_view id, std::string_view title,
                   const std::vector<Bar>& bars) {
  double most = 0;
  for (const Bar& bar : bars) most = std::max(most, bar.value);
  const double height = static_cast<double>(bars.size()) * kBarRow + 4;
  const double room = kBarChartWidth - kBarValueRoom;
  page << "<svg class=\"bars\" id=\"" << id << "\" viewBox=\"0 0 " << SvgNumber(kBarChartWidth)
       << " " << SvgNumber(height) << "\" width=\"" << SvgNumber(kBarChartWidth) << "\" height=\""
       << SvgNumber(height) << "\" font-size=\"" << SvgNumber(kFontSize)
       << "\" role=\"img\" aria-labelledby=\"" << id << "-title\">\n<title id=\"" << id
       << "-title\">" << title << "</title>\n";
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const double top = static_cast<double>(i) * kBarRow;
    const double bar_top = top + kFontSize + 4;
    const double length = most > 0 && bar.value > 0 ? std::max(1.0, bar.value / most * room) : 0;
    page << "<g><title>";
    page.Text(bar.label, kBarLabelCharacters);
    page << ": " << bar.valueWords << "</title><text x=\"0\" y=\"" << SvgNumber(top + kFontSize)
         << "\">";
    page.Text(bar.label, kBarLabelCharacters);
    page << "</text><rect class=\"bar\" x=\"0\" y=\"" << SvgNumber(bar_top) << "\" width=\""
         << SvgNumber(length) << "\" height=\"" << SvgNumber(kBarHeight)
         << "\"/><text class=\"value\" x=\"" << SvgNumber(length + kCharWidth / 2) << "\" y=\""
         << SvgNumber(bar_top + kBarHeight - 3) << "\">" << bar.valueText << "</text></g>\n";
    page.Flush();
  }
  page << "</svg>\n";
}

// The step of a column chart's scale: 1, 2 or 5 times a power of ten, so
// that the scale has at most five steps above 0.
double ScaleStep(double most) {
  // For 23, a step of 2 would give 11.5 steps and 5 gives 4.6, so 5 is returned. For 60 the first
  // round fails even at 10, and the next finds 20. Up to 5 the step stays 1, so the figures remain
  // whole.
  double step = 1;
  while (most / step > 5) {
    const double next[3] = {step * 2, step * 5, step * 10};
    for (double s : next) {
      if (most / s <= 5) return s;
    }
    step *= 10;
  }
  return step;
}

std::string_view StepName(TimeStep step) {
  switch (step) {
    case TimeStep::kHour:
      return "hour";
    case TimeStep::kDay:
      return "day";
    case TimeStep::kMonth:
      break;
  }
  return "month";
}

// The column chart of the uses over the period, with its scale of uses on
// the left and the hours, days or months along the bottom.
void WriteColumnChart(PageWriter& page, const StatsPage& data) {
  const std::vector<TimeColumn>& columns = data.columns;
  long most = 0;
  for (const TimeColumn& column : columns) most = std::max(most, column.uses);
  const double step = ScaleStep(static_cast<double>(most));
  const double top_value = std::max(step, std::ceil(static_cast<double>(most) / step) * step);
  const double plot_width = kColumnChartWidth - kColumnLeft - kColumnRight;
  const double plot_height = kColumnBottom - kColumnTop;
  const double slot = plot_width / static_cast<double>(columns.size());
  const double width = std::max(1.0, slot * 0.8);
  const std::string name(StepName(data.step));
  page << "<svg class=\"columns\" id=\"time\" viewBox=\"0 0 " << SvgNumber(kColumnChartWidth) << " "
       << SvgNumber(kColumnChartHeight) << "\" width=\"" << SvgNumber(kColumnChartWidth)
       << "\" height=\"" << SvgNumber(kColumnChartHeight) << "\" font-size=\""
       << SvgNumber(kAxisFontSize)
       << "\" role=\"img\" aria-labelledby=\"time-title\">\n<title id=\"time-title\">Uses per "
       << name << " " << PagePeriodWords(data.period, data.asOf) << "</title>\n";
  // The scale: a line and a figure at each step, the axis's name above it.
  page << "<text x=\"0\" y=\"12\">uses</text>\n";
  for (double value = 0; value <= top_value; value += step) {
    const double y = kColumnBottom - value / top_value * plot_height;
    page << "<line class=\"" << (value == 0 ? "axis" : "grid") << "\" x1=\""
         << SvgNumber(kColumnLeft) << "\" x2=\"" << SvgNumber(kColumnChartWidth - kColumnRight)
         << "\" y1=\"" << SvgNumber(y) << "\" y2=\"" << SvgNumber(y) << "\"/><text x=\""
         << SvgNumber(kColumnLeft - 6) << "\" y=\"" << SvgNumber(y + 4) << "\" text-anchor=\"end\">"
         << CountText(value) << "</text>\n";
  }
  page << "<line class=\"axis\" x1=\"" << SvgNumber(kColumnLeft) << "\" x2=\"" << SvgNumber(kColumnLeft)
       << "\" y1=\"" << SvgNumber(kColumnTop - 8) << "\" y2=\"" << SvgNumber(kColumnBottom) << "\"/>\n";
  // A figure along the bottom for every so many columns, as many as fit,
  // and for the last (the period's last day); one that would crowd it is
  // left out.
  size_t widest = 1;
  for (const TimeColumn& column : columns) widest = std::max(widest, column.label.size());
  const double label_room = static_cast<double>(widest) * 0.6 * kAxisFontSize + 10;
  const auto fit = static_cast<size_t>(std::max(1.0, std::floor(plot_width / label_room)));
  const size_t every = (columns.size() + fit - 1) / fit;
  for (size_t i = 0; i < columns.size(); ++i) {
    const TimeColumn& column = columns[i];
    const double x = kColumnLeft + static_cast<double>(i) * slot + (slot - width) / 2;
    const double height = static_cast<double>(column.uses) / top_value * plot_height;
    page << "<g><title>" << column.name << ": " << Plural(column.uses, "use", "uses")
         << "</title><rect class=\"column\" x=\"" << SvgNumber(x) << "\" y=\""
         << SvgNumber(kColumnBottom - height) << "\" width=\"" << SvgNumber(width) << "\" height=\""
         << SvgNumber(height) << "\"/></g>\n";
    const size_t last = columns.size() - 1;
    if (i == last || (i % every == 0 && last - i >= every)) {
      // Under its column, or ending at the chart's edge where it would pass it.
      const double middle = x + width / 2;
      const double half = static_cast<double>(column.label.size()) * 0.3 * kAxisFontSize;
      const bool at_edge = middle + half > kColumnChartWidth;
      page << "<text x=\"" << SvgNumber(at_edge ? kColumnChartWidth : middle) << "\" y=\""
           << SvgNumber(kColumnBottom + 16) << "\" text-anchor=\"" << (at_edge ? "end" : "middle")
           << "\">" << column.label << "</text>\n";
    }
    page.Flush();
  }
  page << "<text x=\"" << SvgNumber(kColumnLeft + plot_width / 2) << "\" y=\""
       << SvgNumber(kColumnChartHeight - 6) << "\" text-anchor=\"middle\">" << name
       << (data.step == TimeStep::kHour ? " of the day" : "") << "</text>\n</svg>\n";
}

void WriteDoors(PageWriter& page, const StatsPage& data) {
  const std::string words = PagePeriodWords(data.period, data.asOf);
  page << "<section id=\"doors\">\n<h2>Doors by uses</h2>\n";
  if (data.doors.empty()) {
    page << "<p>No door was played " << words << ".</p>\n</section>\n";
    return;
  }
  std::vector<Bar> bars;
  for (const PageDoor& door : data.doors) {
    const std::string share = ShareText(door.uses, data.totalUses);
    bars.push_back({door.name, door.uses, CountText(door.uses) + " \xC2\xB7 " + share,
                    CountText(door.uses) + (door.uses == 1 ? " use, " : " uses, ") + share});
  }
  WriteBarChart(page, "uses", "Doors by uses " + words, bars);
  page << "<div class=\"figures\"><table>\n<caption>Doors by uses " << words
       << "</caption>\n<thead><tr><th class=\"n\">Rank</th><th class=\"n\">Door</th>"
          "<th>Name</th><th class=\"n\">Uses</th>"
       << (data.perDayDays ? "<th class=\"n\">Per day</th>" : "")
       << "<th class=\"n\">Share</th><th>Last user</th><th>Date</th></tr></thead>\n<tbody>\n";
  const auto per_day = [&](double uses) {
    if (!data.perDayDays) return std::string();
    return "<td class=\"n\">" + (*data.perDayDays ? PerDayText(uses, **data.perDayDays) : "") +
           "</td>";
  };
  for (size_t r = 0; r < data.doors.size(); ++r) {
    const PageDoor& door = data.doors[r];
    page << "<tr><td class=\"n\">" << std::to_string(r + 1) << "</td><td class=\"n\">"
         << std::to_string(door.door) << "</td><td class=\"name\">";
    page.Text(door.name);
    page << "</td><td class=\"n\">" << CountText(door.uses) << "</td>" << per_day(door.uses)
         << "<td class=\"n\">" << ShareText(door.uses, data.totalUses) << "</td><td>";
    page.Text(door.lastUser);
    page << "</td><td>";
    page.Text(door.lastDate);
    page << "</td></tr>\n";
    page.Flush();
  }
  if (data.moreDoors > 0) {
    page << "<tr><td></td><td></td><td>"
         << Plural(static_cast<long>(data.moreDoors), "more door", "more doors")
         << "</td><td class=\"n\">" << CountText(data.moreUses) << "</td>" << per_day(data.moreUses)
         << "<td class=\"n\">" << ShareText(data.moreUses, data.totalUses)
         << "</td><td></td><td></td></tr>\n";
  }
  page << "</tbody>\n</table></div>\n";
  if (data.period == Period::kAll) {
    page << "<p>In all: the counts of QUORL.STA.</p>\n";
  }
  page << "</section>\n";
}

void WriteTime(PageWriter& page, const StatsPage& data) {
  const std::string name(StepName(data.step));
  page << "<section id=\"over-time\">\n<h2>Uses per " << name << "</h2>\n";
  // The early return also guards columns.front() and the chart, both of which need a column.
  if (data.columns.empty()) {
    page << "<p>The history log holds no use of the board's doors up to " << IsoDateText(data.asOf)
         << ".</p>\n</section>\n";
    return;
  }
  WriteColumnChart(page, data);
  page << "<details><summary>The figures</summary><div class=\"figures\"><table>\n<thead><tr><th>"
       << (data.step == TimeStep::kHour  ? "Hour"
           : data.step == TimeStep::kDay ? "Day"
                                         : "Month")
       << "</th><th class=\"n\">Uses</th></tr></thead>\n<tbody>\n";
  for (const TimeColumn& column : data.columns) {
    page << "<tr><td>" << column.name << "</td><td class=\"n\">" << std::to_string(column.uses)
         << "</td></tr>\n";
    page.Flush();
  }
  page << "</tbody>\n</table></div></details>\n";
  if (data.period == Period::kAll) {
    page << "<p>From the history log";
    // Uses too old for the first column are reported here as a number, so the chart does not pass
    // for the whole log.
    if (data.earlierUses > 0) {
      page << "; " << Plural(data.earlierUses, "use", "uses") << " before "
           << data.columns.front().name << " not shown";
    }
    page << ".</p>\n";
  }
  page << "</section>\n";
}

// The time played per door: shown only when the log holds sessions.
void WriteDoorTime(PageWriter& page, const StatsPage& data) {
  if (data.doorTime.empty()) return;
  const std::string words = PagePeriodWords(data.period, data.asOf);
  page << "<section id=\"door-time\">\n<h2>Time in doors</h2>\n";
  std::vector<Bar> bars;
  for (const PageDoorTime& door : data.doorTime) {
    bars.push_back({door.name, door.seconds, DurationText(door.seconds),
                    DurationText(door.seconds) + " played"});
  }
  WriteBarChart(page, "time-played", "Time played per door " + words, bars);
  page << "<div class=\"figures\"><table>\n<thead><tr><th class=\"n\">Door</th><th>Name</th>"
          "<th class=\"n\">Time</th><th class=\"n\">Seconds</th></tr></thead>\n<tbody>\n";
  for (const PageDoorTime& door : data.doorTime) {
    page << "<tr><td class=\"n\">" << std::to_string(door.door) << "</td><td class=\"name\">";
    page.Text(door.name);
    page << "</td><td class=\"n\">" << DurationText(door.seconds) << "</td><td class=\"n\">"
         << CountText(std::round(door.seconds)) << "</td></tr>\n";
    page.Flush();
  }
  page << "</tbody>\n</table></div>\n</section>\n";
}

// The callers who played most: shown only when there are any.
void WriteCallers(PageWriter& page, const StatsPage& data) {
  if (data.callers.empty()) return;
  const std::string words = PagePeriodWords(data.period, data.asOf);
  page << "<section id=\"callers\">\n<h2>Top callers</h2>\n";
  std::vector<Bar> bars;
  for (const PageCaller& caller : data.callers) {
    bars.push_back({caller.caller, static_cast<double>(caller.uses), std::to_string(caller.uses),
                    Plural(caller.uses, "play", "plays")});
  }
  WriteBarChart(page, "top-callers", "Callers by plays " + words, bars);
  page << "<div class=\"figures\"><table>\n<thead><tr><th class=\"n\">Rank</th><th>Caller</th>"
          "<th class=\"n\">Plays</th></tr></thead>\n<tbody>\n";
  for (size_t r = 0; r < data.callers.size(); ++r) {
    page << "<tr><td class=\"n\">" << std::to_string(r + 1) << "</td><td class=\"name\">";
    page.Text(data.callers[r].caller);
    page << "</td><td class=\"n\">" << std::to_string(data.callers[r].uses) << "</td></tr>\n";
    page.Flush();
  }
  page << "</tbody>\n</table></div>\n</section>\n";
}

void WriteRecent(PageWriter& page, const StatsPage& data) {
  page << "<section id=\"recent\">\n<h2>Recent plays</h2>\n";
  if (data.history.recent.empty()) {
    page << "<p>No play up to " << IsoDateText(data.asOf) << ".</p>\n</section>\n";
    return;
  }
  page << "<div class=\"figures\"><table>\n<thead><tr><th>Time</th><th class=\"n\">Node</th>"
          "<th class=\"n\">Door</th><th>Name</th><th>Caller</th></tr></thead>\n<tbody>\n";
  for (const LoggedPlay& play : data.history.recent) {
    page << "<tr><td>";
    // The temporary string lives until Text has copied it into the buffer.
    page.Text(ShownTime(play.time));
    // A play without a node gets an empty cell, not a 0.
    page << "</td><td class=\"n\">" << (play.node ? std::to_string(*play.node) : "")
         << "</td><td class=\"n\">" << std::to_string(play.door) << "</td><td class=\"name\">";
    page.Text(play.name);
    page << "</td><td>";
    page.Text(play.caller);
    page << "</td></tr>\n";
    page.Flush();
  }
  page << "</tbody>\n</table></div>\n</section>\n";
}

// Returns markup: the times are escaped here, so WriteStatsPage writes the result with operator<<.
// With entries other than 0, first and last must both be set, as they are dereferenced unchecked.
std::string HistoryWords(const HistorySummary& history) {
  std::string words = "History: ";
  if (history.entries == 0) {
    words += "no entries";
  } else {
    words += Plural(history.entries, "entry", "entries") + " from ";
    AppendPageText(ShownTime(*history.first), words);
    words += " to ";
    AppendPageText(ShownTime(*history.last), words);
  }
  return words + ", " + Plural(history.skipped, "line", "lines") + " skipped.";
}

}  // namespace

// `over_time` must cover the same period and as-of date as `uses`; nothing here compares them, and
// the page is labelled with the date of `uses`.
StatsPage MakeStatsPage(const DoorUses& uses, const UsesOverTime& over_time, HistorySummary history,
                        Period period, std::string_view title, size_t rows) {
  StatsPage page;
  page.title = title.empty() ? std::string(kDefaultPageTitle) : std::string(title);
  page.period = period;
  page.asOf = uses.asOf();
  const Board& board = uses.board();
  // Shares are of all the doors' uses, as in quorlstat's table.
  page.totalUses = TotalUses(RankDoors(uses, period, false));
  // The first `rows` doors are listed and the rest are added up; with `rows` at 0 every ranked
  // door lands in the sum.
  for (const RankedDoor& ranked : RankDoors(uses, period, true)) {
    if (page.doors.size() == rows) {
      ++page.moreDoors;
      page.moreUses += ranked.uses;
      continue;
    }
    // The last user and date as the door lists show them.
    page.doors.push_back({ranked.door, LogText(board.doors[ranked.door].name), ranked.uses,
                          LogText(uses.LastUser(ranked.door).substr(0, kLastUserColumns)),
                          LogText(uses.LastDate(ranked.door).substr(0, kDateColumns))});
  }
  page.step = over_time.step();
  page.columns = over_time.Columns();
  page.earlierUses = over_time.earlier();
  // Taken by value and moved, so a caller that passes a temporary avoids a copy of the recent
  // plays.
  page.history = std::move(history);
  return page;
}

void WriteStatsPage(const StatsPage& data, ByteSink& out) {
  PageWriter page(out);
  const std::string words = PagePeriodWords(data.period, data.asOf);
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          // Nothing is fetched, whatever the page held: no script, font,
          // picture, frame, form or style sheet from anywhere.
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
          "<title>";
  page.Text(data.title);
  page << ": doors " << words << "</title>\n<style>\n" << kStyle << "</style>\n</head>\n<body>\n";
  page << "<header>\n<h1>";
  page.Text(data.title);
  page << "</h1>\n<p>Doors by uses " << words << "</p>\n<p>" << HistoryWords(data.history)
       << "</p>\n</header>\n<main>\n";
  WriteDoors(page, data);
  WriteTime(page, data);
  WriteDoorTime(page, data);
  WriteCallers(page, data);
  WriteRecent(page, data);
  page << "</main>\n</body>\n</html>\n";
  page.Flush(true);
}

}  // namespace quorl
