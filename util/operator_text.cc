/*
 * Builds the forms in which names and paths appear in the operator's lines. Control bytes are
 * written out in OnOneLine alone, which Quoted wraps; NameAndPath passes both its parts through
 * Quoted.
 */
#include "util/operator_text.h"

#include <algorithm>

#include "host/host.h"

namespace quorl {

std::string OnOneLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    // Unsigned, because plain char may be signed: 0xC4 would then be negative and count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += '<';
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
      line += '>';
    } else {
      line += c;
    }
  }
  return line;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += OnOneLine(text);
  quoted += '\'';
  return quoted;
}

std::string ShownPath(std::string_view path) {
  std::string shown(path);
  if (kPathSeparator != '/') std::replace(shown.begin(), shown.end(), '/', kPathSeparator);
  return shown;
}

std::string NameAndPath(std::string_view name, std::string_view path) {
  std::string shown = Quoted(name);
  // An empty path, or one that reads the same, adds nothing.
  if (!path.empty() && !SameShownPath(path, name)) {
    shown.append(" (").append(Quoted(ShownPath(path))).append(")");
  }
  return shown;
}

bool SameShownPath(std::string_view a, std::string_view b) {
  return a == b || ShownPath(a) == ShownPath(b);
}

}  // namespace quorl
