#include "door/keys.h"

#include "util/ascii.h"

namespace quorl {
namespace {

enum class Parse { kKey, kNone, kMore };

// The key an ESC sequence names (its last byte and the number before it).
std::optional<Key> SequenceKey(char final, std::string_view number) {
  switch (final) {
    case 'A': return Key{KeyKind::kUp};
    case 'B': return Key{KeyKind::kDown};
    case 'C': return Key{KeyKind::kRight};
    case 'D': return Key{KeyKind::kLeft};
    case 'H': return Key{KeyKind::kHome};
    case 'F': return Key{KeyKind::kEnd};
    case '~':
      if (number == "1" || number == "7") return Key{KeyKind::kHome};
      if (number == "4" || number == "8") return Key{KeyKind::kEnd};
      if (number == "5") return Key{KeyKind::kPageUp};
      if (number == "6") return Key{KeyKind::kPageDown};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  while (!held_.empty()) {
    const char first = held_[0];
    if (first == '\x1b') {
      if (held_.size() == 1) return std::nullopt;  // a lone ESC or a sequence's start
      const char second = held_[1];
      if (second != '[' && second != 'O') {
        held_.erase(0, 1);  // ESC, then another key: the ESC alone
        return Key{KeyKind::kEscape};
      }
      // ESC [ parameters (digits and ';') then a final byte; ESC O one byte.
      size_t end = 2;
      while (end < held_.size() && second == '[' &&
             ((held_[end] >= '0' && held_[end] <= '9') || held_[end] == ';')) {
        ++end;
      }
      if (end >= held_.size()) {
        if (held_.size() > 16) held_.clear();  // no terminal sends that: dropped
        return std::nullopt;
      }
      const char final = held_[end];
      std::string number = held_.substr(2, end - 2);
      number = number.substr(0, number.find(';'));
      held_.erase(0, end + 1);
      afterCr_ = false;
      if (std::optional<Key> key = SequenceKey(final, number)) return key;
      continue;
    }
    held_.erase(0, 1);
    const bool after_cr = afterCr_;
    afterCr_ = first == '\r';
    if (first == '\r') return Key{KeyKind::kEnter};
    if (first == '\n' || first == '\0') {
      if (after_cr) continue;  // CR LF, CR NUL: one Enter
      if (first == '\n') return Key{KeyKind::kEnter};
      continue;
    }
    if (IsAsciiDigit(first) || first == '?') return Key{KeyKind::kChar, first};
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) return Key{KeyKind::kChar, AsciiUpper(first)};
    // Anything else is no key.
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::Flush() {
  const bool lone = held_ == "\x1b";
  held_.clear();
  if (lone) return Key{KeyKind::kEscape};
  return std::nullopt;
}

}  // namespace quorl
