#include "board/caller_name.h"

#include "board/board_files.h"

namespace quorl {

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
