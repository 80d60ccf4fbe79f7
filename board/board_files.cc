#include "board/board_files.h"

#include "board/file_names.h"

namespace quorl {

TextReader OpenBoardFile(Host& host, std::string_view name) {
  return OpenForReading(host, name, HostPath(host, name, site::kOpenForReading));
}

void ReplaceBoardFile(Host& host, std::string_view name, const WriteBytes& write) {
  ReplaceFile(host, name, HostPath(host, name, site::kCreateForWriting), write);
}

}  // namespace quorl
