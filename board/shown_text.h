// Callers' texts as other callers are shown them. A caller's name is the
// caller's own text and reaches other callers' screens in the door lists, so
// every control byte, DEL (0x7F) and "@" (which starts a display code) in it
// is shown as "?": no display code or terminal sequence of a caller's making
// reaches another caller's screen.
#ifndef QUORL_BOARD_SHOWN_TEXT_H_
#define QUORL_BOARD_SHOWN_TEXT_H_

#include <array>
#include <string>
#include <string_view>

namespace quorl {

constexpr bool IsUnsafe(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '@';
}

// IsUnsafe of every byte value, looked up rather than worked out: every last
// user is checked on every run.
inline constexpr std::array<bool, 256> kUnsafeBytes = [] {
  std::array<bool, 256> unsafe{};
  for (int c = 0; c < 256; ++c) unsafe[c] = IsUnsafe(static_cast<char>(c));
  return unsafe;
}();

// Whether `text` holds any byte that ReplaceUnsafeBytes changes.
inline bool HasUnsafeBytes(std::string_view text) {
  bool unsafe = false;
  for (char c : text) unsafe |= kUnsafeBytes[static_cast<unsigned char>(c)];
  return unsafe;
}

// Every unsafe byte of `text` becomes "?".
void ReplaceUnsafeBytes(std::string& text);

// `text` with its unsafe bytes replaced, kept in `scratch`.
std::string_view ReplacedCopy(std::string_view text, std::string& scratch);


}  // namespace quorl

#endif  // QUORL_BOARD_SHOWN_TEXT_H_
