// ASCII's digits and letters, as the board's files, the drop files and the
// log write them: no locale is asked.
#ifndef QUORL_UTIL_ASCII_H_
#define QUORL_UTIL_ASCII_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorl {

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsAsciiLetterOrDigit(char c) {
  return IsAsciiDigit(c) || IsAsciiLetter(c);
}

// The value of a hexadecimal digit (either case), or -1.
inline int AsciiHexValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

// `text` as a whole number when it is 1 to `most` digits (at most 18) and
// nothing else; else nothing.
inline std::optional<long long> WholeDigits(std::string_view text, size_t most) {
  if (text.empty() || text.size() > most || most > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace quorl

#endif  // QUORL_UTIL_ASCII_H_
