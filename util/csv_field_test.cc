#include "util/csv_field.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

struct Case {
  std::string text;
  std::string field;
  std::string spreadsheet;
};

TEST(CsvFieldTest, TextsToFields) {
  const Case cases[] = {
      {"", "", ""},
      {"Trade Wars", "Trade Wars", "Trade Wars"},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
      {"lf\n", "\"lf\n\"", "\"lf\n\""},
      {"=1+2", "=1+2", "'=1+2"},
      {"+1", "+1", "'+1"},
      {"-1", "-1", "'-1"},
      {"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "\tx", "'\tx"},
      {"\rx", "\"\rx\"", "\"'\rx\""},
      {"=a,b", "\"=a,b\"", "\"'=a,b\""},
      {"a=b", "a=b", "a=b"},
      {"'quoted'", "'quoted'", "'quoted'"},
  };
  for (const Case& c : cases) {
    std::string field = "x,";
    AppendCsvField(c.text, field);
    EXPECT_EQ(field, "x," + c.field) << c.text;
    std::string spreadsheet = "x,";
    AppendSpreadsheetField(c.text, spreadsheet);
    EXPECT_EQ(spreadsheet, "x," + c.spreadsheet) << c.text;
  }
}

}  // namespace
}  // namespace quorl
