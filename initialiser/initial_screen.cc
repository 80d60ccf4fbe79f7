#include "initialiser/initial_screen.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteInitialScreen(Host& host, const Board& board, std::string_view today) {
  ReplaceBoardFile(host, board.root + kDoorScreenPath, [&](TextWriter& file) {
    BoardCodeOutput out(file);
    RenderInitialScreen(board, today, out);
  });
}

}  // namespace quorl
