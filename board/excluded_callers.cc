#include "board/excluded_callers.h"

#include <algorithm>
#include <string>

#include "display/cp437.h"

namespace quorl {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  // Blanks alone give an empty view.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  return a.size() == b.size() && CaseFoldedGlyphs(a) == CaseFoldedGlyphs(b);
}

}  // namespace

bool IsExcludedCaller(const Settings& settings, std::string_view caller) {
  if (settings.exclude.empty()) return false;
  const std::string name = Cp437GlyphsToUtf8(caller);
  return std::any_of(settings.exclude.begin(), settings.exclude.end(),
                     [&](const std::string& excluded) { return SameName(excluded, name); });
}

}  // namespace quorl
