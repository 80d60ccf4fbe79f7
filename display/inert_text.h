// Text that no board reads as a code. The forms a board shows are read by
// the board for codes of its own besides the ones quorl writes: pipe codes
// (Mystic, WWIV, ENiGMA, Renegade, and Synchronet when set to), Ctrl-A codes
// (Synchronet), WWIV's heart codes (Ctrl-C) and editor codes (Ctrl-P),
// @-codes (Synchronet, PCBoard's @X and its macros, Wildcat) and ENiGMA's
// MCI codes (% and two capital letters). A door name or a caller's name
// holding one must show as text on every caller's screen.
#ifndef QUORL_DISPLAY_INERT_TEXT_H_
#define QUORL_DISPLAY_INERT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "display/byte_runs.h"

namespace quorl {

// `cp437` with every byte that could start a board's code written as a
// character that starts none, each in its one column:
// - | as ! (the pipe codes: |07, |7, |#1, |CL, |UN, |@X, ||);
// - @ as ? (@X0F, @CLS@, @USER@);
// - a control byte (0x00-0x1F, 0x7F) as ? (Ctrl-A, Ctrl-C, Ctrl-P, ESC);
// - a capital letter right after a % as ? (%UN is written %?N): the % is
//   the last byte of the text before when a text starts with the capital.
// Returns `cp437` itself when nothing in it changes, else the text kept in
// the state. The state goes from one text of a screen to the next, so that
// a screen's text comes out the same however it is split into texts.
struct InertTextState {
  bool afterPercent = false;  // the last byte of text was a %
  std::string scratch;
};
std::string_view InertText(std::string_view cp437, InertTextState& state);
// The same for a text whose bytes are of `kinds` (ByteKind bits) at most.
inline std::string_view InertText(std::string_view cp437, InertTextState& state,
                                  std::uint8_t kinds) {
  // A text without a byte that can start a code (a % among them) and not
  // right after a % is written as it is.
  if ((kinds & kBoardCode) == 0 && !state.afterPercent) return cp437;
  return InertText(cp437, state);
}

}  // namespace quorl

#endif  // QUORL_DISPLAY_INERT_TEXT_H_
