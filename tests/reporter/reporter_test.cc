// quorlstat as a program, on a scratch copy of a board with a history log:
// what it prints for programs, compared whole, and its exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/reporter_run.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

// The board's history holds quoted and renamed names, a door not on the
// board, bad lines, an entry after 14 December 2026 and a torn last line.
TEST(QuorlstatTest, DataForProgramsAsOfADate) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"quorlstat.json", {"--json", "--as-of", "2026-12-14"}},
      {"quorlstat-7d.csv", {"--csv", "--period", "7d", "--as-of", "2026-12-14"}},
      {"door1-month.json", {"--door", "1", "--period", "month", "--json", "--as-of=2026-12-14"}},
      {"door2.csv", {"--door", "2", "--csv", "--as-of", "2026-12-14"}},
      {"table-year.txt", {"--period", "year", "--top", "3", "--as-of", "2026-12-14"}},
  };
  const std::map<std::string, std::string> before = Snapshot(board.dir());
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "colour without a terminal";
    board.Write("out/" + file, result.out);
  }
  ExpectGoldenFiles(Fixture("history_board.report"), board.Path("out"));
  std::map<std::string, std::string> after = Snapshot(board.dir());
  for (const auto& [file, args] : runs) after.erase("out/" + file);
  EXPECT_TRUE(after == before) << "quorlstat wrote a file";
}

// What could act on a terminal: a control byte but LF (and CR before it in
// CSV), DEL, a C1 control in UTF-8, or bytes that are no UTF-8 at all.
std::string TerminalFault(const std::string& out, bool crlf) {
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    const bool line_end =
        c == '\n' || (crlf && c == '\r' && i + 1 < out.size() && out[i + 1] == '\n');
    if ((c < 0x20 && !line_end) || c == 0x7F) return "control byte at " + std::to_string(i);
    if (c < 0x80) continue;
    const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > out.size()) return "no UTF-8 at " + std::to_string(i);
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(out[i + k]) & 0xC0) != 0x80) {
        return "no UTF-8 at " + std::to_string(i);
      }
    }
    if (c == 0xC2 && static_cast<unsigned char>(out[i + 1]) <= 0x9F) {
      return "C1 control at " + std::to_string(i);
    }
    i += length - 1;
  }
  return "";
}

// The fields of CSV (RFC 4180), every record's.
std::vector<std::string> CsvFields(const std::string& csv) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      fields.emplace_back();
      ++i;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A log edited by hand holds terminal sequences (ESC ], ESC [2J, BEL, BS, C1
// CSI in UTF-8 and as a byte, DEL) and spreadsheet formulas (=, +, -, @, TAB)
// among its callers, QUORL.STA and QUORL.CFG formulas among last users and
// names: no output of quorlstat passes a control byte to the terminal, and
// no CSV field begins as a formula.
TEST(QuorlstatTest, HostileTextsReachNeitherTerminalNorSpreadsheet) {
  TempBoard board;
  board.CopyFrom(Fixture("hostile_log_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"door1.txt", {"--door", "1", "--period", "month", "--as-of", "2026-12-14"}},
      {"door1.csv", {"--door", "1", "--csv", "--as-of", "2026-12-14"}},
      {"door1.json", {"--door", "1", "--json", "--as-of", "2026-12-14"}},
      {"door2.csv", {"--door", "2", "--csv", "--as-of", "2026-12-14"}},
      {"doors.csv", {"--csv", "--as-of", "2026-12-14"}},
      {"doors.json", {"--json", "--as-of", "2026-12-14"}},
      {"doors.txt", {"--as-of", "2026-12-14"}},
  };
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    const bool csv = file.ends_with(".csv");
    EXPECT_EQ(TerminalFault(result.out, csv), "");
    if (csv) {
      for (const std::string& field : CsvFields(result.out)) {
        EXPECT_TRUE(field.empty() ||
                    std::string_view("=+-@\t\r").find(field[0]) == std::string_view::npos)
            << field;
      }
    }
    board.Write("out/" + file, result.out);
  }
  // The formulas after a quote, the terminal sequences as "?" and glyphs.
  EXPECT_NE(board.Read("out/door1.csv").find(",'=1+2,1,2026-12-07T12:00:00+01:00\r\n"),
            std::string::npos);
  EXPECT_NE(board.Read("out/doors.csv").find(",'=1+2,12-14-2026\r\n"), std::string::npos);
  ExpectGoldenFiles(Fixture("hostile_log_board.report"), board.Path("out"));
}

// As of a day before the statistics file's last uses, a door's last user and
// date are the log's last use up to that day (nothing when it has none); a
// door last used on or before that day keeps the statistics file's.
TEST(QuorlstatTest, LastUserAsOfAnEarlierDay) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct Case {
    std::string as_of;
    std::vector<std::string> last;  // door 1 to 5: user, date
  } cases[] = {
      {"2026-11-30",
       {"Jane Doe", "11-14-2026", "Bob \"B\" Smith", "11-30-2026", "Ren\u00e9e", "11-15-2026",
        "Alex Chen", "01-02-2026", "MIRROWEN SOFTWARE", "11-02-2026"}},
      {"2026-11-01",
       {"Kim Walker", "12-31-2025", "", "", "", "", "Alex Chen", "01-02-2026", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.as_of);
    const ProcessResult result =
        RunProcess(QuorlstatProgram(), {"--csv", "--as-of", c.as_of}, board.dir());
    ASSERT_EQ(result.status, 0) << result.err;
    // rank,door,name,uses,share,last_user,last_date: by door number.
    const std::vector<std::string> fields = CsvFields(result.out);
    std::vector<std::string> last(10);
    for (size_t row = 7; row + 7 <= fields.size(); row += 7) {
      const size_t door = std::stoul(fields[row + 1]);
      ASSERT_TRUE(door >= 1 && door <= 5) << fields[row + 1];
      last[2 * (door - 1)] = fields[row + 5];
      last[2 * (door - 1) + 1] = fields[row + 6];
    }
    EXPECT_EQ(last, c.last);
    const std::string json =
        RunProcess(QuorlstatProgram(), {"--json", "--as-of", c.as_of}, board.dir()).out;
    EXPECT_NE(json.find("\"last_date\": \"" + c.last[1] + "\""), std::string::npos) << json;
  }
}

TEST(QuorlstatTest, MissingLogIsAnEmptyHistory) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  std::filesystem::remove(board.Path("QUORL.LOG"));
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"entries\": 0,\n    \"first\": null,\n    \"last\": null"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"recent\": []"), std::string::npos) << result.out;
}

TEST(QuorlstatTest, ExitStatuses) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // found in standard error
  } cases[] = {
      {{"--period", "week"}, 2, "--period is one of"},
      {{"--json", "--csv"}, 2, "choose one of --json and --csv"},
      {{"--door", "6"}, 2, "door 6 is not on this board"},
      {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"--version"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProcessResult result = RunProcess(QuorlstatProgram(), c.args, board.dir());
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  EXPECT_EQ(RunProcess(QuorlstatProgram(), {"--version"}, board.dir()).out.rfind("quorlstat ", 0),
            0u);

  TempBoard empty;
  const ProcessResult result = RunProcess(QuorlstatProgram(), {}, empty.dir());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("QUORL.CFG"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

// A mistake in the settings is a usage error for the report: status 2, and
// the file, line and column on standard error.
TEST(QuorlstatTest, BadSettingsAreStatusTwo) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  board.Write("quorl.toml", "[history]\nfile = 'QUORL.LOG'\nfiel = 'x'\n");
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("line 3, column 1: unknown key 'fiel' in [history]"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

// Colour only on a terminal, and never with NO_COLOR set.
TEST(QuorlstatTest, ColourOnATerminalUnlessNoColor) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct TerminalHost : TestHost {
    using TestHost::TestHost;
    bool terminal = true;
    bool OutputIsTerminal() override { return terminal; }
  } host(board.dir());
  struct Case {
    bool terminal;
    const char* noColor;
    bool colour;
  } cases[] = {
      {true, nullptr, true}, {true, "", true}, {true, "1", false}, {false, nullptr, false}};
  for (const Case& c : cases) {
    host.terminal = c.terminal;
    host.env.erase("NO_COLOR");
    if (c.noColor != nullptr) host.env["NO_COLOR"] = c.noColor;
    StringSink out, err;
    EXPECT_EQ(ReporterRun(host, {"--period", "7d"}, out, err).status, 0) << err.bytes();
    EXPECT_EQ(out.bytes().find("\x1b[") != std::string::npos, c.colour)
        << c.terminal << " " << (c.noColor ? c.noColor : "(unset)");
  }
}

// A log with door sessions: the time played and the timed sessions by door
// and period, the doors by time, and a door whose last sessions failed. The
// log holds a five-column line among the seven and a session after the
// as-of date.
TEST(QuorlstatTest, TimePlayedAndBrokenDoors) {
  TempBoard board;
  board.CopyFrom(Fixture("session_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"quorlstat.json", {"--json", "--as-of", "2026-12-14"}},
      {"table-month.txt", {"--period", "month", "--as-of", "2026-12-14"}},
      {"by-time-7d.txt", {"--by", "time", "--period", "7d", "--as-of", "2026-12-14"}},
      {"by-time.csv", {"--csv", "--by", "time", "--period", "month", "--as-of", "2026-12-14"}},
      {"table-today.txt", {"--period", "today", "--as-of", "2026-12-01"}},
      {"callers-month.txt", {"--callers", "--period", "month", "--as-of", "2026-12-14"}},
      {"callers-door5.json", {"--callers", "--door", "5", "--json", "--as-of", "2026-12-14"}},
      {"callers.csv", {"--callers", "--csv", "--as-of", "2026-12-14"}},
      // Counted from the log, and headed so; a count of 1 in the singular.
      {"callers-all.txt", {"--callers", "--as-of", "2026-12-14"}},
      {"door2-7d.txt", {"--door", "2", "--period", "7d", "--as-of", "2026-12-14"}},
  };
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TerminalFault(result.out, file.ends_with(".csv")), "");  // the hostile caller
    board.Write("out/" + file, result.out);
  }
  ExpectGoldenFiles(Fixture("session_board.report"), board.Path("out"));

  // A caller on the list of callers not counted never appears, also where
  // the log holds plays from before.
  board.Write("quorl.toml", "[count]\nexclude = ['alex chen']\n");
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--callers", "--csv"}, board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("Alex"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Jane Doe"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace quorl::testing
