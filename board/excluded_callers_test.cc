#include "board/excluded_callers.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(ExcludedCallersTest, TheSameButForCaseAndTrailingBlanks) {
  Settings settings;
  settings.exclude = {"SYSOP", "Test User  ", "J\xC3\xBCrgen"};  // the list is UTF-8
  const struct {
    const char* caller;  // as stored, code page 437
    bool excluded;
  } cases[] = {
      {"SYSOP", true},       {"sysop", true},      {"SysOp   ", true}, {"TEST USER", true},
      {"test user ", true},  {"J\x81rgen", true},  {" SYSOP", false},  {"SYSOPS", false},
      {"Test  User", false}, {"J\x9argen", false},  // "Ü": only A to Z have a case here
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExcludedCaller(settings, c.caller), c.excluded) << c.caller;
  }
  EXPECT_FALSE(IsExcludedCaller(Settings{}, "SYSOP"));
}

}  // namespace
}  // namespace quorl
