#include "util/operator_text.h"

#include <algorithm>

#include "host/host.h"
#include "util/ascii.h"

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

namespace {

// Whether `name` spells `path` but for "\" where the path has "/" and the
// case of its ASCII letters: a board's name of a file found on this machine
// ("/srv/bbs\DISP\DOORS.BBS" for "/srv/bbs/disp/DOORS.BBS").
bool SpellsPath(std::string_view name, std::string_view path) {
  if (name.size() != path.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char a = name[i] == '\\' ? '/' : AsciiUpper(name[i]);
    const char b = path[i] == '\\' ? '/' : AsciiUpper(path[i]);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::string NameAndPath(std::string_view name, std::string_view path) {
  if (path.empty() || SameShownPath(path, name)) return Quoted(name);
  // Where the name only spells the path as the board does, the path alone.
  if (SpellsPath(name, path)) return Quoted(ShownPath(path));
  return Quoted(name).append(" (").append(Quoted(ShownPath(path))).append(")");
}

bool SameShownPath(std::string_view a, std::string_view b) {
  return a == b || ShownPath(a) == ShownPath(b);
}

}  // namespace quorl
