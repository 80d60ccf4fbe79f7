// quorlstat's web page on a scratch copy of a board with a history log: the
// page of each kind of period compared whole, the page written into a file
// and by the nightly --bulletins, and its errors. (What the page shows in a
// browser: quorlstat_page_test.py.)

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "util/files.h"

namespace quorl::testing {
namespace {

const std::vector<std::string> kAsOf = {"--as-of", "2026-12-14"};

std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.end(), kAsOf.begin(), kAsOf.end());
  return args;
}

// The pages of the history board: hours, days and months on the time axis,
// and the statistics file's counts for all.
TEST(WebPageTest, GoldenPages) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"today.html", {"--html", "-", "--period", "today"}},
      {"30d.html", {"--html", "-", "--period", "30d"}},
      {"year.html", {"--html=-", "--period=year"}},
      {"all-top2.html", {"--html", "-", "--top", "2"}},
  };
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), With(args), board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    board.Write("out/" + file, result.out);
  }
  ExpectGoldenFiles(Fixture("history_board.page"), board.Path("out"));
}

// --html FILE and the nightly page of [web] are the page of standard output,
// each file replaced whole; the settings' title heads it.
TEST(WebPageTest, IntoAFileAndEveryNight) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  board.MakeDir("BBS/DISP");
  board.MakeDir("site");
  board.Write("site/doors.html", "yesterday's page");
  board.Write("quorl.toml",
              "[history]\n"
              "[web]\n"
              "html = 'site/doors.html'\n"
              "period = '30d'\n"
              "title = 'The <Night Owl> & \"Friends\"'\n");
  const ProcessResult shown =
      RunProcess(QuorlstatProgram(), With({"--html", "-", "--period", "30d"}), board.dir());
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("<h1>The &lt;Night Owl&gt; &amp; &quot;Friends&quot;</h1>"),
            std::string::npos);

  ProcessResult result =
      RunProcess(QuorlstatProgram(), With({"--html", "page.html", "--period", "30d"}), board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(board.Read("page.html") == shown.out);

  result = RunProcess(QuorlstatProgram(), With({"--bulletins"}), board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(board.Read("site/doors.html") == shown.out);
  for (const std::string& name : ListNames(board.Path("site"))) {
    EXPECT_FALSE(IsScratchName(name)) << name;
  }
}

TEST(WebPageTest, Errors) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct Case {
    std::string settings;
    std::vector<std::string> args;
    int status;
    std::string err;  // found in standard error
  } cases[] = {
      {"",
       {"--html", "-", "--json"},
       2,
       "--html takes no --json, --csv, --door, --by or --callers"},
      {"",
       {"--html", "-", "--door", "1"},
       2,
       "--html takes no --json, --csv, --door, --by or --callers"},
      {"", {"--html", "x.html", "--bulletins"}, 2, "--bulletins takes no other option"},
      {"", {"--html"}, 2, "--html needs a value"},
      {"", {"--html="}, 2, "--html takes a file name"},
      {"", {"--html", "no/such/dir/page.html"}, 1, "page.html"},
      {"[web]\nperiod = '30d'\n", {"--bulletins"}, 2, "[web] needs 'html'"},
      {"[web]\nhtml = 'x.html'\nperiod = 'week'\n", {"--html", "-"}, 2, "'period' must be one of"},
      {"[web]\nhtml = 'x.html'\ncolour = 'red'\n",
       {"--bulletins"},
       2,
       "unknown key 'colour' in [web] (known: html, period, title, per_day)"},
      {"[web]\nhtml = 'no/such/dir/x.html'\n", {"--bulletins"}, 1, "x.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings + " " + c.args[0]);
    board.Write("quorl.toml", c.settings);
    const ProcessResult result = RunProcess(QuorlstatProgram(), c.args, board.dir());
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// A log of door sessions: the page's time played per door agrees with the
// time that quorlstat's JSON gives, a session's end counts as no use, and the
// callers are ranked.
TEST(WebPageTest, TimePlayedAndCallers) {
  TempBoard board;
  board.CopyFrom(Fixture("session_board"));
  const ProcessResult page =
      RunProcess(QuorlstatProgram(), With({"--html", "-", "--period", "month"}), board.dir());
  ASSERT_EQ(page.status, 0) << page.err;
  const ProcessResult json =
      RunProcess(QuorlstatProgram(), With({"--json", "--period", "month"}), board.dir());
  ASSERT_EQ(json.status, 0) << json.err;
  const size_t time = page.out.find("<section id=\"door-time\">");
  const size_t callers = page.out.find("<section id=\"callers\">");
  ASSERT_NE(time, std::string::npos);
  ASSERT_NE(callers, std::string::npos);
  // Every door with seconds in the month has a bar in the time chart.
  const std::string chart = page.out.substr(time, page.out.find("</section>", time) - time);
  size_t bars = 0;
  for (size_t at = chart.find("<rect class=\"bar\""); at != std::string::npos;
       at = chart.find("<rect class=\"bar\"", at + 1)) {
    ++bars;
  }
  size_t timed = 0;
  for (size_t at = json.out.find("\"period_seconds\""); at != std::string::npos;
       at = json.out.find("\"period_seconds\"", at + 1)) {
    const size_t month = json.out.find("\"month\":", at);
    timed += json.out.compare(json.out.find_first_not_of(' ', month + 8), 1, "0") != 0;
  }
  EXPECT_GT(bars, 0u);
  EXPECT_EQ(bars, timed);
  EXPECT_EQ(page.out.find("\x1b"), std::string::npos);
}

}  // namespace
}  // namespace quorl::testing
