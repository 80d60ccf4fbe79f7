// Finding where a text stops being copied as it is. Most of a screen's text
// is printable ASCII that every form writes unchanged; the form writers look
// for the next byte that needs their attention and copy everything before it
// at once.
#ifndef QUORL_DISPLAY_BYTE_RUNS_H_
#define QUORL_DISPLAY_BYTE_RUNS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "util/text_writer.h"

namespace quorl {

// What a byte may need in a form; a form asks for the kinds it changes.
enum ByteKind : std::uint8_t {
  kNotAscii = 1,   // outside printable ASCII: 0x00-0x1F, 0x7F-0xFF
  kBoardCode = 2,  // may start a board's code (InertText): control bytes, 0x7F, | @ %
  kMarkup = 4,     // an HTML escape: < > & " '
};

inline constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (c < 0x20 || c >= 0x7F) kinds[c] |= kNotAscii;
    if (c < 0x20 || c == 0x7F || c == '|' || c == '@' || c == '%') kinds[c] |= kBoardCode;
    if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'') kinds[c] |= kMarkup;
  }
  return kinds;
}();

#ifdef __SSE2__
// A mask of the sixteen bytes at `at` that are of `kinds`.
template <std::uint8_t kinds>
[[gnu::always_inline]] inline int KindMask16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const auto equal = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  __m128i found = _mm_setzero_si128();
  if constexpr ((kinds & kNotAscii) != 0) {
    // As signed bytes, 0x80-0xFF are below 0x20 too.
    found = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), equal(0x7F));
  } else if constexpr ((kinds & kBoardCode) != 0) {
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    found = _mm_or_si128(control, equal(0x7F));
  }
  if constexpr ((kinds & kBoardCode) != 0) {
    found = _mm_or_si128(found, _mm_or_si128(equal('|'), _mm_or_si128(equal('@'), equal('%'))));
  }
  if constexpr ((kinds & kMarkup) != 0) {
    found = _mm_or_si128(found, _mm_or_si128(_mm_or_si128(equal('<'), equal('>')),
                                             _mm_or_si128(equal('&'), equal('"'))));
    found = _mm_or_si128(found, equal('\''));
  }
  return _mm_movemask_epi8(found);
}
#endif

// How many bytes from `text` on, of `size`, are of none of `kinds`.
template <std::uint8_t kinds>
[[gnu::always_inline]] inline std::size_t PlainRun(const char* text, std::size_t size) {
  std::size_t at = 0;
#ifdef __SSE2__
  for (; at + 16 <= size; at += 16) {
    if (const int mask = KindMask16<kinds>(text + at); mask != 0) {
      return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
  }
#endif
  while (at < size && (kByteKinds[static_cast<unsigned char>(text[at])] & kinds) == 0) ++at;
  return at;
}

// Every kind that a byte of `text` is of (ByteKind bits), for a writer that
// is handed a text's kinds with it (DisplayWriter::TextOfKinds).
inline std::uint8_t KindsOf(std::string_view text) {
#ifdef __SSE2__
  if (text.size() >= 16) {
    // Sixteen bytes at a time, the last sixteen overlapping those before.
    int not_ascii = 0, board_code = 0, markup = 0;
    const auto look = [&](const char* at) {
      not_ascii |= KindMask16<kNotAscii>(at);
      board_code |= KindMask16<kBoardCode>(at);
      markup |= KindMask16<kMarkup>(at);
    };
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) look(text.data() + at);
    if (at < text.size()) look(text.data() + text.size() - 16);
    return static_cast<std::uint8_t>((not_ascii != 0 ? kNotAscii : 0) |
                                     (board_code != 0 ? kBoardCode : 0) |
                                     (markup != 0 ? kMarkup : 0));
  }
#endif
  std::uint8_t kinds = 0;
  for (const char c : text) kinds |= kByteKinds[static_cast<unsigned char>(c)];
  return kinds;
}

// Writes `text` at `out`: each run of bytes of none of `kinds` as it is, and
// every other byte as its entry of `table`, a piece packed with its length
// (`size`) and copied whole, so that `out` needs the room of a whole entry
// past the last; returns the end of what counts.
template <std::uint8_t kinds, typename Packed>
[[gnu::always_inline]] inline char* PutRunsAndPieces(char* out, std::string_view text,
                                                     const std::array<Packed, 256>& table) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t run = PlainRun<kinds>(at, left);
    out = CopyBytes(out, at, run);
    at += run;
    left -= run;
    // Then the bytes that are of the kinds, up to the next that is not.
    while (left > 0 && (kByteKinds[static_cast<unsigned char>(*at)] & kinds) != 0) {
      const Packed& piece = table[static_cast<unsigned char>(*at)];
      std::memcpy(out, &piece, sizeof piece);
      out += piece.size;
      ++at;
      --left;
    }
  }
  return out;
}

}  // namespace quorl

#endif  // QUORL_DISPLAY_BYTE_RUNS_H_
