#include "history/stats_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/door_table.h"
#include "history/log_entry.h"
#include "history/log_text.h"

namespace quorl {
namespace {

TEST(StatsPageTest, TextsStayText) {
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & \"Jerry\" 'x' </title>", "Tom &amp; &quot;Jerry&quot; &#39;x&#39; &lt;/title&gt;"},
      {"&amp; &#60;", "&amp;amp; &amp;#60;"},
      // Control bytes as the VGA font draws them, as on the door lists' page.
      {std::string("\0\x01\x08\x0a\x0d\x1b[31m\x7f", 11),
       " \u263A\u25D8\u25D9\u266A\u2190[31m\u2302"},
      // C1 controls, turns of the text's direction, noncharacters.
      {"a\xC2\x9B"
       "b\xC2\x85",
       "a\uFFFDb\uFFFD"},
      {"\xE2\x80\xAE"
       "evil\xE2\x81\xA6\xE2\x80\x8F",
       "\uFFFDevil\uFFFD\uFFFD"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\uFFFD\uFFFD"},
      // Bytes that are no UTF-8: overlong '<', a surrogate, cut short, stray.
      {"\xC0\xBC\xED\xA0\x80x\xE2\x94", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDx\uFFFD\uFFFD"},
      {"\xFF\x80", "\uFFFD\uFFFD"},
      // Code page 437 glyphs and other characters stay as they are.
      {"Caf\u00E9 \u2591\u2592\u2593 \u263A \u00A0 \U0001F600",
       "Caf\u00E9 \u2591\u2592\u2593 \u263A \u00A0 \U0001F600"},
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "\u2026"},
      {std::string(79, 'x') + "\u00E9\u00E9", std::string(79, 'x') + "\u00E9\u2026"},
  };
  for (const auto& c : cases) {
    std::string html;
    AppendPageText(c.text, html);
    EXPECT_EQ(html, c.html) << c.text;
  }
  // Every byte of a board's text, through the log's form (LogText).
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  std::string html;
  AppendPageText(LogText(every), html, 1000);
  for (char c : html) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '"' || c == '\'')
        << static_cast<int>(byte);
  }
  EXPECT_NE(html.find("&lt;=&gt;"), std::string::npos);
}

// A board whose every text is hostile, and a log of its uses.
class HostilePage : public ::testing::Test {
 protected:
  static constexpr const char* kNames[3] = {
      "<script>alert(1)</script>", "\"'><img src=x onerror=alert(1)>", "Caf\x82 & \x01\x1b[2J"};
  HostilePage() {
    board_.doorCount = 3;
    board_.doors = NewDoorTable(3);
    board_.namedDoors = 3;
    for (int door = 1; door <= 3; ++door) {
      board_.doors[door].name = kNames[door - 1];
      board_.doors[door].uses = static_cast<Number>(door);
      board_.SetLastUser(door, board_.Keep("<b>Bold</b>"));
    }
  }

  StatsPage Page(size_t rows) {
    DoorUses uses(board_, {2026, 12, 14});
    UsesOverTime over_time(uses, Period::kAll);
    HistorySummary history;
    history.entries = 1;
    history.first = history.last = "2026-12-14T21:07:33+01:00";
    history.recent.push_back({"2026-12-14T21:07:33+01:00", 1, 1, "</td><script>x</script>",
                              "\xE2\x80\xAE<iframe src=//evil>"});
    return MakeStatsPage(uses, over_time, history, Period::kAll, "<Night Owl> & \"Friends\"", rows);
  }

  static std::string Written(const StatsPage& page) {
    StringSink sink;
    WriteStatsPage(page, sink);
    return sink.bytes();
  }

  static size_t Count(const std::string& page, const std::string& what) {
    size_t count = 0;
    for (size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) {
      ++count;
    }
    return count;
  }

  Board board_;
};

TEST_F(HostilePage, NamesStayTextAndEveryDoorHasABar) {
  const std::string page = Written(Page(kPageDoors));
  EXPECT_EQ(Count(page, "<script"), 0u);
  EXPECT_EQ(Count(page, "<img"), 0u);
  EXPECT_EQ(Count(page, "<iframe"), 0u);
  EXPECT_EQ(Count(page, "<b>"), 0u);
  EXPECT_EQ(Count(page, "\x1b"), 0u);
  EXPECT_EQ(Count(page, "href"), 0u);
  // The title in the page's <title> and heading; each door named in its bar's
  // text, its bar's title and the table.
  EXPECT_EQ(Count(page, "&lt;Night Owl&gt; &amp; &quot;Friends&quot;"), 2u);
  EXPECT_EQ(Count(page, "&lt;script&gt;alert(1)&lt;/script&gt;"), 3u);
  EXPECT_EQ(Count(page, "Caf\u00E9 &amp; \u263A\u2190[2J"), 3u);
  EXPECT_EQ(Count(page, "&lt;b&gt;Bold&lt;/b&gt;"), 3u);
  EXPECT_EQ(Count(page, "\uFFFD&lt;iframe src=//evil&gt;"), 1u);
  // Ranked by uses: door 3, 2, 1, and their shares of 6.
  EXPECT_EQ(Count(page, "<rect class=\"bar\""), 3u);
  const size_t third = page.find("Caf\u00E9"), first = page.find("&lt;script&gt;alert");
  EXPECT_LT(third, first);
  EXPECT_NE(page.find(">3 \u00B7 50.0%<"), std::string::npos);
  EXPECT_NE(page.find(">1 \u00B7 16.7%<"), std::string::npos);
  // Without sessions and callers in the history, their sections are left out.
  EXPECT_EQ(Count(page, "id=\"door-time\""), 0u);
  EXPECT_EQ(Count(page, "id=\"callers\""), 0u);
}

TEST_F(HostilePage, RanksAtMostTheRowsAskedFor) {
  const std::string page = Written(Page(2));
  EXPECT_EQ(Count(page, "<rect class=\"bar\""), 2u);
  EXPECT_NE(page.find("<td>1 more door</td><td class=\"n\">1</td><td class=\"n\">16.7%</td>"),
            std::string::npos);
}

TEST_F(HostilePage, TimeInDoorsAndTopCallersWhenTheHistoryHoldsThem) {
  StatsPage data = Page(kPageDoors);
  data.doorTime = {{3, LogText(kNames[2]), 12345}, {1, LogText(kNames[0]), 59}};
  data.callers = {{"<u>Jane</u>", 7}, {"Bob", 2}};
  const std::string page = Written(data);
  EXPECT_EQ(Count(page, "id=\"door-time\""), 1u);
  EXPECT_EQ(Count(page, "id=\"callers\""), 1u);
  EXPECT_EQ(Count(page, "<rect class=\"bar\""), 3u + 2u + 2u);
  EXPECT_NE(page.find(">3:25:45<"), std::string::npos);
  EXPECT_NE(page.find(">0:00:59<"), std::string::npos);
  EXPECT_EQ(Count(page, "&lt;u&gt;Jane&lt;/u&gt;"), 3u);
  EXPECT_EQ(Count(page, "<u>"), 0u);
}

// The column chart's figures along the bottom: the first column's and the
// last's (the period's last day, hour or month), and between them no more
// than fit, in order.
TEST_F(HostilePage, TheTimeChartLabelsItsFirstAndLastColumn) {
  const auto columns = [](size_t count, int width) {
    std::vector<TimeColumn> made;
    for (size_t i = 0; i < count; ++i) {
      std::string label = std::to_string(i);
      label.insert(0, static_cast<size_t>(width) - label.size(), '0');
      made.push_back({label, "column " + label, static_cast<long>(i)});
    }
    return made;
  };
  const struct {
    TimeStep step;
    size_t count;
    int width;  // of a label
  } cases[] = {{TimeStep::kHour, 24, 2},   {TimeStep::kDay, 7, 5},  {TimeStep::kDay, 30, 5},
               {TimeStep::kDay, 31, 5},    {TimeStep::kDay, 1, 5},  {TimeStep::kMonth, 12, 3},
               {TimeStep::kMonth, 120, 7}, {TimeStep::kMonth, 2, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " columns");
    StatsPage data = Page(kPageDoors);
    data.step = c.step;
    data.columns = columns(c.count, c.width);
    const std::string page = Written(data);
    const size_t chart = page.find("<svg class=\"columns\"");
    const std::string svg = page.substr(chart, page.find("</svg>", chart) - chart);
    // The labels are the texts on the line below the plot (at 160 + 16).
    std::vector<std::string> labels;
    for (size_t at = svg.find("y=\"176\""); at != std::string::npos;
         at = svg.find("y=\"176\"", at + 1)) {
      const size_t text = svg.find('>', at) + 1;
      labels.push_back(svg.substr(text, svg.find('<', text) - text));
      // Within the chart's 400 units: centred where there is room, else
      // ending at its edge.
      const double x = std::stod(svg.substr(svg.rfind("x=\"", at) + 3));
      constexpr std::string_view kCentred = "y=\"176\" text-anchor=\"middle\"";
      const bool centred = svg.compare(at, kCentred.size(), kCentred) == 0;
      EXPECT_LE(centred ? x + 3.6 * static_cast<double>(labels.back().size()) : x, 400)
          << labels.back();
    }
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), data.columns.front().label);
    EXPECT_EQ(labels.back(), data.columns.back().label);
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    // As many as fit in the plot's 336 units, a label 0.6 of 12 a character
    // and 10 between labels, and the last.
    EXPECT_LE(static_cast<double>(labels.size()), std::floor(336 / (7.2 * c.width + 10)) + 1);
  }
}

// However long the log and its texts, the page of a year stays small: the
// doors ranked are the first 100, the texts cut, the plays the last 20, a
// column a month.
TEST(StatsPageTest, PageOfAYearStaysSmall) {
  constexpr int kDoors = 1000;
  Board board;
  board.doorCount = kDoors;
  board.doors = NewDoorTable(kDoors);
  board.namedDoors = kDoors;
  const std::string name(200, '&');
  for (int door = 1; door <= kDoors; ++door) {
    board.doors[door].name = name;
    board.SetLastUser(door, board.Keep(std::string(300, '"')));
  }
  DoorUses uses(board, {2026, 12, 14});
  UsesOverTime over_time(uses, Period::kYear);
  LogFields fields;
  for (int door = 1; door <= kDoors; ++door) {
    const std::string line =
        "2026-06-01T10:00:00+01:00,1," + std::to_string(door) + "," + name + ",X";
    const LogEntry entry = *ParseLogRecord(line, fields);
    uses.Count(entry);
    over_time.Add(entry);
  }
  HistorySummary history;
  history.entries = kDoors;
  history.first = history.last = "2026-06-01T10:00:00+01:00";
  for (size_t i = 0; i < kRecentPlays; ++i) {
    history.recent.push_back(
        {"2026-06-01T10:00:00+01:00", 1, 1, std::string(16000, '<'), std::string(16000, '\'')});
  }
  StringSink sink;
  WriteStatsPage(MakeStatsPage(uses, over_time, history, Period::kYear, name), sink);
  EXPECT_LT(sink.bytes().size(), 200u * 1024);
  EXPECT_NE(sink.bytes().find("900 more doors"), std::string::npos);
}

}  // namespace
}  // namespace quorl
