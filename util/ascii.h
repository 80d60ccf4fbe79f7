// ASCII's digits and letters, as the board's files, the drop files and the
// log write them: no locale is asked.
#ifndef QUORL_UTIL_ASCII_H_
#define QUORL_UTIL_ASCII_H_

#include <cstddef>
#include <string_view>

namespace quorl {

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The digits of `text` from `at` on, `count` of them, as a number; -1 when
// one is not a digit or the text ends before them.
inline int DigitsAt(std::string_view text, size_t at, size_t count) {
  if (at > text.size() || count > text.size() - at) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!IsAsciiDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace quorl

#endif  // QUORL_UTIL_ASCII_H_
