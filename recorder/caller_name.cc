/*
 * Finds the caller's drop file from the environment, reads the caller's name from it and makes
 * that name fit to show. ChooseDropFile settles the file first, and ReadCallerName then opens it
 * and passes the name through ShownCallerName. Both byte checks rest on IsUnsafe, so they agree on
 * what is unsafe.
 */
#include "recorder/caller_name.h"

#include <algorithm>
#include <array>
#include <optional>

#include "board/configuration.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

// The node number of QUORL_NODE: 1 to 255, digits only, no leading zero.
std::optional<int> NodeNumber(const std::string& text) {
  // Three digits at most keep the sum below within 999, so it can't overflow; 256 passes the loop
  // and is refused after it.
  if (text.empty() || text.size() > 3 || text[0] == '0') return std::nullopt;
  int node = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    node = node * 10 + (c - '0');
  }
  if (node > 255) return std::nullopt;
  return node;
}

}  // namespace

DropFileChoice ChooseDropFile(Host& host) {
  if (std::optional<std::string> path = host.GetEnv("QUORL_DROPFILE")) {
    // Set but empty is an error, not a fall back to the node.
    if (path->empty()) throw FatalError(error_text::kBadFileName, site::kDropFileChoice);
    return {*path, ""};
  }
  // Node 1 serves only when QUORL_NODE is unset; a bad value empties this and stops the run.
  std::optional<int> node = 1;
  if (std::optional<std::string> text = host.GetEnv("QUORL_NODE")) node = NodeNumber(*text);
  if (!node) throw FatalError(error_text::kBadFileName, site::kDropFileChoice);
  return {"", DropFilePath(*node)};
}

namespace {

constexpr bool IsUnsafe(char c) {
  // Without the cast, bytes from 0x80 up could be negative and count as control characters.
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

std::string ShownCallerName(std::string name) {
  if (name.size() > kCallerNameLength) name.resize(kCallerNameLength);
  ReplaceUnsafeBytes(name);
  return name;
}

std::string ReadCallerName(Host& host, const std::string& board_root,
                           const DropFileChoice& drop_file) {
  // An empty path can only mean the board's file, since ChooseDropFile refuses an empty
  // QUORL_DROPFILE.
  TextReader file = drop_file.path.empty() ? OpenForReading(host, board_root + drop_file.boardPath)
                                           : OpenPathForReading(host, drop_file.path);
  // Skips nine lines; the name is on the tenth.
  for (int line = 1; line < 10; ++line) file.ReadLine();
  return ShownCallerName(std::string(file.ReadLine()));
}

}  // namespace quorl
