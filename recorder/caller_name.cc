#include "recorder/caller_name.h"

#include "board/configuration.h"
#include "util/files.h"

namespace quorl {

void ReplaceUnsafeBytes(std::string& text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '@') c = '?';
  }
}

std::string ShownCallerName(std::string name) {
  if (name.size() > kCallerNameLength) name.resize(kCallerNameLength);
  ReplaceUnsafeBytes(name);
  return name;
}

std::string ReadCallerName(Host& host, const std::string& board_root) {
  TextReader drop_file = OpenForReading(host, board_root + kDropFilePath);
  for (int line = 1; line < 10; ++line) drop_file.ReadLine();
  return ShownCallerName(drop_file.ReadLine());
}

}  // namespace quorl
