// The keys a caller presses, from the bytes their terminal sends: letters,
// digits and `?` as themselves, Enter (CR, LF or CR LF), the arrows, Home,
// End, Page Up and Page Down as terminals send them (ESC [ sequences, with
// or without a number, and the SS3 forms ESC O), and a lone ESC. Any other
// byte or sequence is no key and is dropped.
#ifndef QUORL_DOOR_KEYS_H_
#define QUORL_DOOR_KEYS_H_

#include <optional>
#include <string>
#include <string_view>

namespace quorl {

enum class KeyKind { kChar, kEnter, kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kEscape };

struct Key {
  KeyKind kind = KeyKind::kChar;
  char character = 0;  // kChar: an upper-case letter, a digit or '?'
  bool operator==(const Key&) const = default;
};

// Turns the bytes as they come into keys. An ESC is held until the bytes
// after it tell a sequence from a lone ESC: the caller of Feed waits a short
// while for more bytes and, when none come, calls Flush.
class KeyDecoder {
 public:
  // The next key in `bytes` together with what is held; nothing when the
  // bytes end without a whole key. Call again with "" until it gives nothing.
  std::optional<Key> Feed(std::string_view bytes);
  // True while an ESC or an unfinished sequence is held.
  bool Pending() const { return !held_.empty(); }
  // The held ESC as a key of its own (a sequence cut short is dropped).
  std::optional<Key> Flush();

 private:
  std::string held_;
  bool afterCr_ = false;
};

}  // namespace quorl

#endif  // QUORL_DOOR_KEYS_H_
