#include "util/operator_text.h"

#include <gtest/gtest.h>

#include "util/fatal_error.h"

namespace quorl {
namespace {

// The view with the explicit length 7 keeps its final NUL, which would be lost if the length came
// from the terminator.
TEST(OperatorTextTest, QuotedOnOneLine) {
  const struct {
    std::string_view text;
    const char* quoted;
  } cases[] = {
      {"QUORL.CFG", "'QUORL.CFG'"},
      {"C:\\NIGHTOWL ", "'C:\\NIGHTOWL '"},  // the blank shows
      {"", "''"},
      {"node1\nDOOR.SYS", "'node1<0A>DOOR.SYS'"},
      {std::string_view("\r\x1B[2J\x7F\0", 7), "'<0D><1B>[2J<7F><00>'"},
      {"\xC4\xB3 caf\x82", "'\xC4\xB3 caf\x82'"},  // code page 437 letters stay
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
}

TEST(OperatorTextTest, FileDetail) {
  EXPECT_EQ(FileDetail("QUORL.STA", "", "No such file or directory"),
            "'QUORL.STA': No such file or directory");
  EXPECT_EQ(FileDetail("QUORL.STA", "QUORL.STA", "why"), "'QUORL.STA': why");
#ifdef _WIN32
  // The path differs only in its slashes: it is not repeated.
  EXPECT_EQ(FileDetail("C:\\BBS\\DISP\\DOORS.BBS", "C:/BBS/DISP/DOORS.BBS", "why"),
            "'C:\\BBS\\DISP\\DOORS.BBS': why");
  // Found in another case: where it is.
  EXPECT_EQ(FileDetail("BBS\\DISP\\DOORS.BBS", "BBS/disp/DOORS.BBS", "why"),
            "'BBS\\disp\\DOORS.BBS': why");
  EXPECT_EQ(FileDetail("D:\\BBS\\DOORS.BBS", "E:/BBS/DOORS.BBS", "why"),
            "'D:\\BBS\\DOORS.BBS' ('E:\\BBS\\DOORS.BBS'): why");
#else
  // A drive: the board's name and where it is both tell something.
  EXPECT_EQ(FileDetail("C:\\BBS\\DISP\\DOORS.BBS", "/srv/c/BBS/DISP/DOORS.BBS", "why"),
            "'C:\\BBS\\DISP\\DOORS.BBS' ('/srv/c/BBS/DISP/DOORS.BBS'): why");
  // A root on this machine and the board's "\DISP\DOORS.BBS" after it: the
  // path alone, also where it was found in another case.
  EXPECT_EQ(FileDetail("/srv/bbs\\DISP\\DOORS.BBS", "/srv/bbs/DISP/DOORS.BBS", "why"),
            "'/srv/bbs/DISP/DOORS.BBS': why");
  EXPECT_EQ(FileDetail("/srv/bbs\\DISP\\DOORS.BBS", "/srv/bbs/disp/doors.bbs", "why"),
            "'/srv/bbs/disp/doors.bbs': why");
  EXPECT_EQ(FileDetail("/srv/bbs\\DISP", "/srv/bbz/DISP", "why"),
            "'/srv/bbs\\DISP' ('/srv/bbz/DISP'): why");
#endif
}

}  // namespace
}  // namespace quorl
