/*
 * Renders the first door list as board codes and publishes it under the board's root; the template
 * does the drawing, so other encodings can share it.
 */
#include "initialiser/initial_screen.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteInitialScreen(Host& host, const Board& board, std::string_view today) {
  PublishBoardScreen(
      host, board.root + kDoorScreenPath,
      BoardCodeRendering([&board, today](auto& out) { RenderInitialScreen(board, today, out); }));
}

}  // namespace quorl
