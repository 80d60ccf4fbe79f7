#include "recorder/rip_list.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteRipList(Host& host, const Board& board) {
  ReplaceBoardFile(host, board.root + kRipListPath, [&](TextWriter& file) {
    BoardCodeOutput out(file);
    RenderRipList(board, out);
  });
}

}  // namespace quorl
