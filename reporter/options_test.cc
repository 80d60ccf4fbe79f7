#include "reporter/options.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(ReporterOptionsTest, ReadsEachOption) {
  std::string error;
  const auto options = ParseReporterOptions(
      {"--period", "7d", "--top=5", "--door", "12", "--json", "--as-of", "2026-12-14"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->action, ReporterOptions::Action::kJson);
  EXPECT_EQ(options->period, Period::kSevenDays);
  EXPECT_EQ(options->top, 5);
  EXPECT_EQ(options->door, 12);
  ASSERT_TRUE(options->asOf);
  EXPECT_EQ(options->asOf->day, 14);
  EXPECT_EQ(ParseReporterOptions({"--bulletins", "--as-of=2026-01-01"}, error)->action,
            ReporterOptions::Action::kBulletins);
  EXPECT_EQ(ParseReporterOptions({}, error)->action, ReporterOptions::Action::kTable);
  EXPECT_EQ(ParseReporterOptions({"--rebuild"}, error)->action, ReporterOptions::Action::kRebuild);
  EXPECT_EQ(ParseReporterOptions({"--json", "--help=x", "--bogus"}, error)->action,
            ReporterOptions::Action::kHelp);
}

TEST(ReporterOptionsTest, RefusesBadUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--period", "week"}, {"--period"},
      {"--top", "0"},       {"--top", "x"},
      {"--door", "16384"},  {"--as-of", "2026-02-30"},
      {"--json", "--csv"},  {"--bulletins", "--json"},
      {"--frobnicate"},     {"7"},
      {"--json=yes"},       {"--rebuild", "--json"},
      {"--rebuild=1"},      {"--rebuild", "--as-of", "2026-01-01"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseReporterOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace quorl
