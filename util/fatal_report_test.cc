#include "util/fatal_report.h"

#include <gtest/gtest.h>

#include <string>

#include "util/operator_text.h"

namespace quorl {
namespace {

// Each wording of a fatal error, for an error with a detail (on two lines)
// and one without.
TEST(FatalReportTest, WordsOfAFatalError) {
  const FatalError with_detail(error_text::kPathNotFound, site::kOpenForReading,
                               "'TEXT/X.ANS':\nNo such file or directory");
  const FatalError without(error_text::kPathNotFound, site::kWriteFile);
  const std::string one_line = OnOneLine(with_detail.detail());  // operator_text.h's rule
  const struct {
    std::string words, expected;
  } cases[] = {
      {OperatorLine(with_detail), one_line},
      {OperatorLine(without), "Path not found"},
      {OperatorNote(with_detail, "QUORLSET"), "quorlset: " + one_line + "\n"},
      {OperatorNote(without, "QUORL"), "quorl: Path not found\n"},
      {DetailNote(with_detail, "quorlview"),
       "quorlview: 'TEXT/X.ANS':\nNo such file or directory\n"},
      {TextAndDetail(with_detail), "Path not found: " + one_line},
      {TextAndDetail(without), "Path not found"},
      {FatalReportText(without, "QUORL"),
       "\r\nPath not found in module QUORL    at address 1000:0030\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.words, c.expected);
}

}  // namespace
}  // namespace quorl
