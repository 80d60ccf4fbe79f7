#include "board/caller_name.h"

#include <algorithm>
#include <array>
#include <optional>

#include "board/board_files.h"

namespace quorl {

namespace {

constexpr bool IsUnsafe(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '@';
}

// IsUnsafe of every byte value, looked up rather than worked out: every last
// user is checked on every run.
constexpr std::array<bool, 256> kUnsafeBytes = [] {
  std::array<bool, 256> unsafe{};
  for (int c = 0; c < 256; ++c) unsafe[c] = IsUnsafe(static_cast<char>(c));
  return unsafe;
}();

}  // namespace

bool HasUnsafeBytes(std::string_view text) {
  bool unsafe = false;
  for (char c : text) unsafe |= kUnsafeBytes[static_cast<unsigned char>(c)];
  return unsafe;
}

void ReplaceUnsafeBytes(std::string& text) {
  std::replace_if(text.begin(), text.end(), IsUnsafe, '?');
}

std::string_view ShownLastUser(std::string_view last_user, std::string& scratch) {
  if (!HasUnsafeBytes(last_user)) return last_user;
  scratch.assign(last_user);
  ReplaceUnsafeBytes(scratch);
  return scratch;
}

std::string ShownCallerName(std::string name) {
  if (name.size() > kCallerNameLength) name.resize(kCallerNameLength);
  ReplaceUnsafeBytes(name);
  return name;
}

std::string ReadCallerName(Host& host, const std::string& board_root,
                           const DropFileChoice& drop_file) {
  TextReader file = drop_file.path.empty()
                        ? OpenBoardFile(host, board_root + drop_file.boardPath)
                        : OpenForReading(host, drop_file.path, drop_file.path);
  for (int line = 1; line < 10; ++line) file.ReadLine();
  return ShownCallerName(std::string(file.ReadLine()));
}

}  // namespace quorl
