#include "display/inert_text.h"

#include <array>

#include "display/byte_runs.h"

namespace quorl {
namespace {

// The bytes written as another, whatever comes before them.
constexpr std::array<char, 256> kReplacements = [] {
  std::array<char, 256> replacements{};
  for (int c = 0; c < 0x20; ++c) replacements[c] = '?';
  replacements[0x7F] = '?';
  replacements['|'] = '!';
  replacements['@'] = '?';
  return replacements;
}();

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// What byte `c` is written as, `after_percent` when the byte before it was a %.
char Replacement(char c, bool after_percent) {
  const char replacement = kReplacements[static_cast<unsigned char>(c)];
  if (replacement != 0) return replacement;
  return after_percent && IsCapital(c) ? '?' : c;
}

}  // namespace

std::string_view InertText(std::string_view cp437, InertTextState& state) {
  if (cp437.empty()) return cp437;
  bool after_percent = state.afterPercent;
  // Most texts hold no byte that can start a code (a % included) and do not
  // start with a capital after a %: they are passed on as they are.
  size_t at = after_percent ? 0 : PlainRun<kBoardCode>(cp437.data(), cp437.size());
  if (at == cp437.size()) {
    state.afterPercent = false;
    return cp437;
  }
  for (; at < cp437.size(); ++at) {
    if (Replacement(cp437[at], after_percent) != cp437[at]) break;
    after_percent = cp437[at] == '%';
  }
  state.afterPercent = cp437.back() == '%';
  if (at == cp437.size()) return cp437;
  state.scratch.assign(cp437);
  for (; at < cp437.size(); ++at) {
    state.scratch[at] = Replacement(cp437[at], after_percent);
    after_percent = cp437[at] == '%';
  }
  return state.scratch;
}

}  // namespace quorl
