#include "board/excluded_callers.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(ExcludedCallersTest, TheSameButForCaseAndTrailingBlanks) {
  Settings settings;
  // The list is UTF-8: "Jürgen", "RENÉE", "çà".
  settings.exclude = {"SYSOP", "Test User  ", "J\xC3\xBCrgen", "REN\xC3\x89" "E", "\xC3\xA7\xC3\xA0"};
  const struct {
    const char* caller;  // as stored, code page 437
    bool excluded;
  } cases[] = {
      {"SYSOP", true},       {"sysop", true},      {"SysOp   ", true}, {"TEST USER", true},
      {"test user ", true},  {"J\x81rgen", true},  {" SYSOP", false},  {"SYSOPS", false},
      {"Test  User", false}, {"J\x9argen", true},  // "Ü", the capital of "ü" in code page 437
      {"J\x9aRGEN", true},   {"JURGEN", false},    {"ren\x82" "e", true},  // "é"
      {"REN\x90" "E", true},  {"RENEE", false},     {"\x80\x85", true},      // "Ç", "à"
      {"\x80" "A", false},    {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExcludedCaller(settings, c.caller), c.excluded) << c.caller;
  }
  EXPECT_FALSE(IsExcludedCaller(Settings{}, "SYSOP"));
}

}  // namespace
}  // namespace quorl
