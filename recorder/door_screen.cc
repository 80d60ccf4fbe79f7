#include "recorder/door_screen.h"

#include "board/board_files.h"
#include "board/configuration.h"
#include "display/board_code_writer.h"

namespace quorl {

void WriteDoorScreen(Host& host, const Board& board) {
  ReplaceBoardFile(host, board.root + kDoorScreenPath, [&](TextWriter& file) {
    BoardCodeOutput out(file);
    RenderDoorScreen(board, out);
  });
}

}  // namespace quorl
