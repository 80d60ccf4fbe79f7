// Callers are people, not spellings: one caller logged as "KATE WINSLOW"
// (DOOR.SYS) and "Kate Winslow" (DOOR32.SYS) is ranked once, under the
// spelling of the latest play, by quorlstat --callers, the callers bulletin
// and the web page; [count] exclude leaves out every spelling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// Renée and René in the log's UTF-8: é and É are code page 437's pair
// 0x82/0x90.
constexpr const char* kLog =
    "time,node,door,name,caller,seconds,status\r\n"
    "2026-12-10T10:00:00+01:00,1,1,Legend of the Red Dragon,KATE WINSLOW,,\r\n"
    "2026-12-10T11:00:00+01:00,1,2,Trade Wars 2002,Bob,,\r\n"
    "2026-12-11T10:00:00+01:00,2,1,Legend of the Red Dragon,Kate Winslow,,\r\n"
    "2026-12-11T10:30:00+01:00,2,1,Legend of the Red Dragon,Kate Winslow,600,0\r\n"
    "2026-12-12T10:00:00+01:00,1,4,Barren Realms Elite,REN\xC3\x89" "E,,\r\n"
    "2026-12-12T11:00:00+01:00,1,2,Trade Wars 2002,Bob,,\r\n"
    "2026-12-13T10:00:00+01:00,2,4,Barren Realms Elite,Ren\xC3\xA9" "e,,\r\n"
    "2026-12-13T11:00:00+01:00,2,1,Legend of the Red Dragon,kate Winslow,,\r\n"
    "2026-12-14T09:00:00+01:00,1,2,Trade Wars 2002,Zo\xC3\xAB,,\r\n"
    "2026-12-14T10:00:00+01:00,1,2,Trade Wars 2002,ZO\xC3\xAB,,\r\n";

class CallersCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.CopyFrom(Fixture("history_board"));
    board.Write("QUORL.LOG", kLog);
    board.MakeDir("TEXT");
  }

  std::string Run(const std::vector<std::string>& args) {
    const ProcessResult run = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  TempBoard board;
};

// The section of the web page that ranks the callers.
std::string CallersSection(const std::string& page) {
  const size_t start = page.find("<section id=\"callers\">");
  if (start == std::string::npos) return "";
  return page.substr(start, page.find("</section>", start) - start);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

TEST_F(CallersCaseTest, OneCallerWhateverTheCase) {
  board.Write("quorl.toml",
              "[history]\n"
              "[[bulletin]]\ntitle = 'Callers'\nkind = 'callers'\nperiod = 'all'\n"
              "ascii = 'TEXT/all.asc'\n"
              "[[bulletin]]\ntitle = 'Callers of the week'\nkind = 'callers'\n"
              "period = '7d'\nascii = 'TEXT/week.asc'\n");
  // Zoë and ZOë: O is ASCII's, and ë (0x89) has no capital in the code page.
  const std::string ranked =
      "rank,caller,plays,share\r\n"
      "1,kate Winslow,3,33.3\r\n"
      "2,Bob,2,22.2\r\n"
      "3,Ren\xC3\xA9" "e,2,22.2\r\n"
      "4,ZO\xC3\xAB,2,22.2\r\n";
  EXPECT_EQ(Run({"--callers", "--csv", "--as-of", "2026-12-14"}), ranked);
  EXPECT_EQ(Run({"--callers", "--csv", "--period", "7d", "--as-of", "2026-12-14"}), ranked);
  const std::string table = Run({"--callers", "--as-of", "2026-12-14"});
  EXPECT_EQ(Count(table, "Winslow"), 1u) << table;
  EXPECT_NE(table.find("kate Winslow"), std::string::npos) << table;
  // The bulletins, read from the log's end back: the same callers, the same
  // spelling.
  Run({"--bulletins", "--as-of", "2026-12-14"});
  for (const char* bulletin : {"TEXT/all.asc", "TEXT/week.asc"}) {
    SCOPED_TRACE(bulletin);
    const std::string text = board.Read(bulletin);
    EXPECT_EQ(Count(text, "Winslow"), 1u) << text;
    EXPECT_NE(text.find("kate Winslow"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "Ren\x82" "e"), 1u) << text;  // code page 437
    EXPECT_EQ(Count(text, "Bob"), 1u) << text;
    EXPECT_NE(text.find("9 in all"), std::string::npos) << text;
  }
  const std::string page =
      CallersSection(Run({"--html", "-", "--period", "all", "--as-of", "2026-12-14"}));
  EXPECT_EQ(Count(page, "Winslow"), 3u) << page;  // the bar's title and label, the row
  EXPECT_EQ(Count(page, "kate Winslow"), 3u) << page;
}

// [count] exclude leaves out every spelling of a name: its letters compared
// without regard to case, code page 437's too.
TEST_F(CallersCaseTest, ExcludedWhateverTheCase) {
  board.Write("quorl.toml",
              "[history]\n[count]\nexclude = ['KATE winslow', 'ren\xC3\xA9" "e']\n");
  EXPECT_EQ(Run({"--callers", "--csv", "--as-of", "2026-12-14"}),
            "rank,caller,plays,share\r\n"
            "1,Bob,2,50.0\r\n"
            "2,ZO\xC3\xAB,2,50.0\r\n");
}

}  // namespace
}  // namespace quorl::testing
