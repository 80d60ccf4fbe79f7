#include "display/inert_text.h"

#include <array>

namespace quorl {
namespace {

enum class Byte : unsigned char { kPlain, kReplaced, kPercent };

constexpr std::array<Byte, 256> kBytes = [] {
  std::array<Byte, 256> bytes{};
  for (int c = 0; c < 0x20; ++c) bytes[c] = Byte::kReplaced;
  bytes[0x7F] = Byte::kReplaced;
  bytes['|'] = Byte::kReplaced;
  bytes['@'] = Byte::kReplaced;
  bytes['%'] = Byte::kPercent;
  return bytes;
}();

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// Whether the % at `at` may start an MCI code: two capitals follow it, or
// the text ends before two bytes that are not both capitals.
bool MayStartMci(std::string_view text, size_t at) {
  if (at + 1 >= text.size()) return true;
  if (!IsCapital(text[at + 1])) return false;
  return at + 2 >= text.size() || IsCapital(text[at + 2]);
}

char Replacement(std::string_view text, size_t at) {
  const char c = text[at];
  switch (kBytes[static_cast<unsigned char>(c)]) {
    case Byte::kPlain:
      return c;
    case Byte::kReplaced:
      return c == '|' ? '!' : '?';
    case Byte::kPercent:
      return MayStartMci(text, at) ? '?' : c;
  }
  return c;
}

}  // namespace

std::string_view InertText(std::string_view cp437, std::string& scratch) {
  size_t at = 0;
  while (at < cp437.size() && Replacement(cp437, at) == cp437[at]) ++at;
  if (at == cp437.size()) return cp437;
  scratch.assign(cp437);
  for (; at < cp437.size(); ++at) scratch[at] = Replacement(cp437, at);
  return scratch;
}

}  // namespace quorl
