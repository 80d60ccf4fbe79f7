// Scanning short texts for bytes of a kind, sixteen bytes at a time where
// the processor has SSE2.
#ifndef QUORL_UTIL_BYTE_SCAN_H_
#define QUORL_UTIL_BYTE_SCAN_H_

#include <cstddef>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorl {

// True when a byte of `text` is below `limit` (as an unsigned byte).
inline bool HasByteBelow(std::string_view text, unsigned char limit) {
#ifdef __SSE2__
  if (text.size() >= 16) {
    const __m128i floor = _mm_set1_epi8(static_cast<char>(limit));
    // Each lane all ones where the byte is at least `limit`.
    const auto not_below = [&](size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      return _mm_cmpeq_epi8(_mm_max_epu8(bytes, floor), bytes);
    };
    // Whole blocks, then one more that ends with the text (overlapping).
    for (size_t at = 0; at + 16 < text.size(); at += 16) {
      if (_mm_movemask_epi8(not_below(at)) != 0xFFFF) return true;
    }
    return _mm_movemask_epi8(not_below(text.size() - 16)) != 0xFFFF;
  }
#endif
  bool below = false;
  for (char c : text) below |= static_cast<unsigned char>(c) < limit;
  return below;
}

// True when `text` holds a CR or an LF (a byte search each, not a search
// for either at every byte).
inline bool HasLineEnd(std::string_view text) {
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

}  // namespace quorl

#endif  // QUORL_UTIL_BYTE_SCAN_H_
