/*
 * Renders the door list in the board's own codes and publishes it at kDoorScreenPath, appended to
 * the board root.
 */
#include "recorder/door_screen.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteDoorScreen(Host& host, const Board& board) {
  PublishBoardScreen(host, board.root + kDoorScreenPath,
                     BoardCodeRendering([&board](auto& out) { RenderDoorScreen(board, out); }));
}

}  // namespace quorl
