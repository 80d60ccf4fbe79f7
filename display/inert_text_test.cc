#include "display/inert_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

TEST(InertText, CodesOfEveryBoardAreWrittenAsText) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"Legend of the Red Dragon", "Legend of the Red Dragon"},
      {"\xB3\xDA\xC4 box", "\xB3\xDA\xC4 box"},  // code page 437 stays
      // Pipe codes: Mystic, ENiGMA, WWIV (one digit, user colours, macros).
      {"|CL|UN|7|#1||Jo|07|@X|[2J", "!CL!UN!7!#1!!Jo!07!?X![2J"},
      // @-codes: Synchronet, PCBoard, Wildcat.
      {"@X0F@CLS@@USER@", "?X0F?CLS??USER?"},
      // Ctrl-A, WWIV's Ctrl-C and Ctrl-P, ESC, DEL.
      {"\x01R\x03"
       "1\x10"
       "A\x1B[2J\x7F\x1A",
       "?R?1?A?[2J??"},
      // ENiGMA's MCI codes: % and two capitals.
      {"%UN %BN1 %Un %u %1A 50% 7%A", "%?N %?N1 %?n %u %1A 50% 7%?"},
      {"100% done", "100% done"},
      {"", ""},
  };
  for (const auto& c : cases) {
    InertTextState state;
    EXPECT_EQ(InertText(c.text, state), c.written) << c.text;
  }
  // A text without a code is passed on as it is.
  const std::string plain = "Trade Wars 2002";
  InertTextState state;
  EXPECT_EQ(InertText(plain, state).data(), plain.data());
}

// A screen's text comes out the same however it is split.
TEST(InertText, TheSameInPieces) {
  const std::string text = "Jo|07 %UN 50% @X1F %BN1%";
  InertTextState whole;
  const std::string expected(InertText(text, whole));
  for (size_t split = 0; split <= text.size(); ++split) {
    InertTextState state;
    std::string pieces(InertText(text.substr(0, split), state));
    pieces += InertText(text.substr(split), state);
    EXPECT_EQ(pieces, expected) << split;
  }
}

}  // namespace
}  // namespace quorl
