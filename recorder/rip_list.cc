/*
 * Renders the RIP door list through the board-code writer and publishes it below the board's root
 * path.
 */
#include "recorder/rip_list.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteRipList(Host& host, const Board& board) {
  PublishBoardScreen(host, board.root + kRipListPath,
                     BoardCodeRendering([&board](auto& out) { RenderRipList(board, out); }));
}

}  // namespace quorl
