// UTF-8 as the log, the settings file and the web page hold it: where a
// character starts, and the code point a sequence stands for.
#ifndef QUORL_UTIL_UTF8_H_
#define QUORL_UTIL_UTF8_H_

#include <cstddef>
#include <string_view>

namespace quorl {

// A UTF-8 sequence's code point and length.
struct CodePoint {
  char32_t value;
  size_t length;  // 0 for bytes that are no UTF-8
};

// The sequence at `text[i]` (i < text.size()), or a length of 0 for bytes
// that are no UTF-8: a stray continuation, a sequence cut short, an overlong
// form, a surrogate, past U+10FFFF.
CodePoint DecodeUtf8At(std::string_view text, size_t i);

// True for a byte that continues a sequence (10xxxxxx): no character starts
// there.
inline bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The characters of `utf8`, counted as the bytes that start one.
inline size_t Utf8Characters(std::string_view utf8) {
  size_t characters = 0;
  for (char c : utf8) characters += !IsUtf8Continuation(c);
  return characters;
}

}  // namespace quorl

#endif  // QUORL_UTIL_UTF8_H_
