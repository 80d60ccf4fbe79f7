// The day totals beside the log are a cache: whatever damage they suffer,
// the bulletins that read them count what quorlstat counts from the log,
// and the file is written anew. quorlstat --rebuild counts them anew on
// purpose; a file that cannot be written is told once.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

constexpr const char* kAsOf = "2026-12-14";
constexpr const char* kLater = "2026-12-31";  // after the log's last entry

// The uses of each door in a top bulletin in ASCII: "01 - Name | 6 |".
std::map<int, long> BulletinUses(const std::string& bulletin) {
  std::map<int, long> uses;
  for (size_t at = 0; (at = bulletin.find(" - ", at)) != std::string::npos; at += 3) {
    if (at < 2) continue;
    const int door = std::atoi(bulletin.substr(at - 2, 2).c_str());
    const size_t bar = bulletin.find_first_of("|\xb3", at);
    if (door == 0 || bar == std::string::npos) continue;
    uses[door] = std::atol(bulletin.c_str() + bar + 1);
  }
  return uses;
}

// The uses of each door that quorlstat --csv gives for the year.
std::map<int, long> QuorlstatUses(const std::string& dir) {
  const ProcessResult run =
      RunProcess(QuorlstatProgram(), {"--csv", "--period", "year", "--as-of", kAsOf}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<int, long> uses;
  for (size_t line = run.out.find('\n') + 1; line < run.out.size();
       line = run.out.find('\n', line) + 1) {
    const size_t door = run.out.find(',', line) + 1;
    const size_t name = run.out.find(',', door) + 1;
    // The name may be quoted and hold commas; the uses follow its end.
    const size_t name_end =
        run.out[name] == '"' ? run.out.find("\",", name + 1) + 1 : run.out.find(',', name);
    const long count = std::atol(run.out.c_str() + name_end + 1);
    if (count > 0) uses[std::atoi(run.out.c_str() + door)] = count;
    if (run.out.find('\n', line) == std::string::npos) break;
  }
  return uses;
}

// The lines of `text`, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// `line` of totals ("DAY DOOR COUNT NAME CHECK") with its count as `count`.
std::string WithCount(const std::string& line, const std::string& count) {
  const size_t door = line.find(' ') + 1;
  const size_t at = line.find(' ', door) + 1;
  return line.substr(0, at) + count + line.substr(line.find(' ', at));
}

std::string CountOf(const std::string& line) {
  const size_t door = line.find(' ') + 1;
  const size_t at = line.find(' ', door) + 1;
  return line.substr(at, line.find(' ', at) - at);
}

class DayTotalsDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.CopyFrom(Fixture("history_board"));
    board.MakeDir("TEXT");
    board.Write("quorl.toml",
                "[history]\n"
                "[[bulletin]]\ntitle = 'This year'\nkind = 'top'\nperiod = 'year'\n"
                "ascii = 'TEXT/year.asc'\n");
  }

  ProcessResult Bulletins(const char* as_of = kAsOf) {
    return RunProcess(QuorlstatProgram(), {"--bulletins", "--as-of", as_of}, board.dir());
  }

  TempBoard board;
};

TEST_F(DayTotalsDamageTest, DamagedTotalsAreCountedAgainFromTheLog) {
  ASSERT_EQ(Bulletins().status, 0);
  const std::map<int, long> truth = QuorlstatUses(board.dir());
  ASSERT_FALSE(truth.empty());
  ASSERT_EQ(BulletinUses(board.Read("TEXT/year.asc")), truth) << board.Read("TEXT/year.asc");
  const std::string totals = board.Read("QUORL.LOG.days");
  const std::vector<std::string> lines = Lines(totals);  // the marker, the head, the totals
  ASSERT_GT(lines.size(), 6u);
  const size_t last = lines.size() - 1;  // a line of a day the year counts
  const auto edited = [&](size_t at, const std::string& line) {
    std::vector<std::string> copy = lines;
    copy[at] = line;
    return Joined(copy);
  };
  const auto without = [&](size_t at) {
    std::vector<std::string> copy = lines;
    copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at));
    return Joined(copy);
  };
  // An older quorl's file: no checks, its own marker; its count edited too.
  const std::string& head = lines[1];  // OFFSET MARK BYTES CHECK
  std::string old_form =
      "QUORL DAY TOTALS\n" + head.substr(0, head.rfind(' ', head.rfind(' ') - 1)) + "\n";
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string line = i == last ? WithCount(lines[i], "1000") : lines[i];
    old_form += line.substr(0, line.size() - 10) + "\n";
  }
  std::vector<std::string> swapped = lines;
  std::swap(swapped[last - 1], swapped[last]);
  const struct {
    const char* what;
    std::string totals;
  } cases[] = {
      {"a count edited, +1000",
       edited(last,
              WithCount(lines[last], std::to_string(std::stol(CountOf(lines[last])) + 1000)))},
      {"a count edited to the same length", edited(last, WithCount(lines[last], "7"))},
      {"a negative count", edited(last, WithCount(lines[last], "-" + CountOf(lines[last])))},
      {"a count of 0", edited(last, WithCount(lines[last], "0"))},
      {"a line duplicated", edited(last, lines[last] + lines[last])},
      {"a line of an earlier day duplicated", edited(3, lines[3] + lines[3])},
      {"a line taken away", without(last - 1)},
      {"two lines swapped", Joined(swapped)},
      {"the file cut to its head", lines[0] + lines[1]},
      {"the file cut inside a line", totals.substr(0, totals.size() - 5)},
      {"the file cut to its marker", lines[0]},
      {"a line added at the end", totals + lines[last]},
      {"the head's offset edited", edited(1, "1" + lines[1])},
      {"an older quorl's file", old_form},
      {"no totals at all", ""},
      {"bytes that are no totals", "\x1b[2J<script>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.totals, totals);
    board.Write("QUORL.LOG.days", c.totals);
    const ProcessResult run = Bulletins();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(BulletinUses(board.Read("TEXT/year.asc")), truth);
    EXPECT_EQ(board.Read("QUORL.LOG.days"), totals) << "written anew from the log";
  }
}

// quorlstat --rebuild counts the totals anew, under the board's lock: after
// an edit of the log far from its end, which keeps its length and last bytes,
// the bulletin counts what quorlstat counts.
TEST_F(DayTotalsDamageTest, RebuildCountsTheTotalsAnew) {
  ASSERT_EQ(Bulletins().status, 0);
  std::string log = board.Read("QUORL.LOG");
  const size_t dragon = log.find("Legend of the Red Dragon", log.find("2026-12-10"));
  ASSERT_NE(dragon, std::string::npos);
  log.replace(dragon, 24, "Legend of the Red Dragoo");  // no door's name now
  board.Write("QUORL.LOG", log);
  const ProcessResult rebuild = RunProcess(QuorlstatProgram(), {"--rebuild"}, board.dir());
  EXPECT_EQ(rebuild.status, 0) << rebuild.err;
  EXPECT_EQ(rebuild.out, "QUORL.LOG.days counted anew from QUORL.LOG\n");
  ASSERT_EQ(Bulletins().status, 0);
  EXPECT_EQ(BulletinUses(board.Read("TEXT/year.asc")), QuorlstatUses(board.dir()));
  // Without a log, no totals.
  std::remove(board.Path("QUORL.LOG").c_str());
  EXPECT_EQ(RunProcess(QuorlstatProgram(), {"--rebuild"}, board.dir()).status, 0);
  EXPECT_FALSE(std::ifstream(board.Path("QUORL.LOG.days")).good());
}

// The callers' totals, damaged: a callers bulletin of all days shows what
// it shows when they are counted from the log, and they are written anew.
TEST_F(DayTotalsDamageTest, DamagedCallerTotalsAreCountedAgainFromTheLog) {
  board.Write("quorl.toml",
              "[history]\n"
              "[[bulletin]]\ntitle = 'Callers'\nkind = 'callers'\nperiod = 'all'\n"
              "ascii = 'TEXT/callers.asc'\n");
  // As of a day after the log's last: the totals count every play.
  ASSERT_EQ(Bulletins(kLater).status, 0);
  const std::string bulletin = board.Read("TEXT/callers.asc");
  const std::string totals = board.Read("QUORL.LOG.callers");
  const std::vector<std::string> lines = Lines(totals);
  ASSERT_GT(lines.size(), 4u);
  // DOOR COUNT NAME_BYTES NAME TIME CALLER CHECK: the count is the second.
  const auto with_count = [&](size_t at, const std::string& count) {
    std::vector<std::string> copy = lines;
    const size_t first = copy[at].find(' ') + 1;
    copy[at] = copy[at].substr(0, first) + count + copy[at].substr(copy[at].find(' ', first));
    return Joined(copy);
  };
  std::vector<std::string> duplicated = lines;
  duplicated.insert(duplicated.begin() + 3, lines[3]);
  const struct {
    const char* what;
    std::string totals;
  } cases[] = {
      {"a count edited, +1000", with_count(2, "1001")},
      {"a negative count", with_count(2, "-1")},
      {"a line duplicated", Joined(duplicated)},
      {"the file cut to its head", lines[0] + lines[1]},
      {"the file cut inside a line", totals.substr(0, totals.size() - 4)},
      {"the day totals' marker", "QUORL DAY TOTALS 2\n" + totals.substr(lines[0].size())},
      {"no totals at all", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board.Write("QUORL.LOG.callers", c.totals);
    ASSERT_EQ(Bulletins(kLater).status, 0);
    EXPECT_EQ(board.Read("TEXT/callers.asc"), bulletin);
    EXPECT_EQ(board.Read("QUORL.LOG.callers"), totals) << "written anew from the log";
  }
  // A play logged after them is counted from the log's tail; --rebuild
  // counts them anew.
  board.Write("QUORL.LOG", board.Read("QUORL.LOG") +  // after its torn last line
                               "\r\n2026-12-14T12:00:00+01:00,1,1,Legend of the Red Dragon,KIM WALKER,,"
                               "\r\n");
  ASSERT_EQ(Bulletins(kLater).status, 0);
  const std::string with_tail = board.Read("TEXT/callers.asc");
  EXPECT_NE(with_tail, bulletin);
  EXPECT_NE(with_tail.find("KIM WALKER"), std::string::npos) << with_tail;
  EXPECT_EQ(board.Read("QUORL.LOG.callers"), totals) << "a short tail is read, not added";
  ASSERT_EQ(RunProcess(QuorlstatProgram(), {"--rebuild"}, board.dir()).status, 0);
  ASSERT_EQ(Bulletins(kLater).status, 0);
  EXPECT_EQ(board.Read("TEXT/callers.asc"), with_tail);
  EXPECT_NE(board.Read("QUORL.LOG.callers"), totals);
  // As of a day before a play they count: the log read instead, as
  // quorlstat counts it.
  ASSERT_EQ(Bulletins().status, 0);
  const std::string as_of = board.Read("TEXT/callers.asc");
  const ProcessResult csv =
      RunProcess(QuorlstatProgram(), {"--callers", "--csv", "--as-of", kAsOf}, board.dir());
  EXPECT_EQ(as_of.find("Tomorrow"), std::string::npos) << as_of;
  EXPECT_EQ(csv.out.find("Tomorrow"), std::string::npos) << csv.out;
  EXPECT_NE(with_tail.find("Tomorrow"), std::string::npos) << with_tail;
}

// A totals file that cannot be written: the door's use and the bulletins are
// written all the same, and the operator told once, on standard error (the
// status that of an output not written).
TEST(DayTotalsUnwritableTest, ToldOnceOnStandardError) {
  TempBoard board;
  board.SetUp({"One", "Two"});
  board.MakeDir("TEXT");
  ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  board.Write("quorl.toml",
              "[history]\n"
              "[[bulletin]]\ntitle = 'Week'\nkind = 'top'\nperiod = '7d'\nascii = 'TEXT/a.asc'\n"
              "[[bulletin]]\ntitle = 'Month'\nkind = 'top'\nperiod = 'month'\n"
              "ascii = 'TEXT/b.asc'\n");
  board.MakeDir("QUORL.LOG.days");  // no file can replace a directory
  board.Write("QUORL.LOG.days/in the way", "");
  const ProcessResult run = RunProcess(QuorlProgram(), {"2"}, board.dir());
  EXPECT_EQ(run.status, 1) << "an output not written: " << run.err;
  ASSERT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  EXPECT_NE(run.err.find("QUORL.LOG.days"), std::string::npos) << run.err;
  EXPECT_NE(board.Read("TEXT/a.asc").find("Two"), std::string::npos);
  EXPECT_NE(board.Read("TEXT/b.asc").find("Two"), std::string::npos);
  const ProcessResult stat = RunProcess(QuorlstatProgram(), {"--bulletins"}, board.dir());
  EXPECT_EQ(stat.status, 1);
  EXPECT_NE(stat.err.find("QUORL.LOG.days"), std::string::npos) << stat.err;
}

}  // namespace
}  // namespace quorl::testing
