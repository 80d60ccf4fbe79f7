// The 64-bit FNV-1a hash, byte by byte: a record's checksum and a hash
// table's key are both taken with it.
#ifndef QUORL_UTIL_FNV1A_H_
#define QUORL_UTIL_FNV1A_H_

#include <cstdint>

namespace quorl {

inline constexpr std::uint64_t kFnv1aStart = 14695981039346656037u;

// The hash `hash` with one more byte.
constexpr std::uint64_t Fnv1aAdd(std::uint64_t hash, unsigned char byte) {
  return (hash ^ byte) * 1099511628211u;
}

}  // namespace quorl

#endif  // QUORL_UTIL_FNV1A_H_
