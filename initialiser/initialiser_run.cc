#include "initialiser/initialiser_run.h"

#include "board/board.h"
#include "board/board_lock.h"
#include "board/configuration.h"
#include "board/statistics.h"
#include "initialiser/initial_screen.h"
#include "initialiser/setup_warnings.h"
#include "util/date_text.h"

namespace quorl {

void InitialiseStatistics(Host& host, std::ostream& warnings) {
  const auto board_lock = LockBoard(host);  // held until the last file is replaced
  const std::string today = DateText(host.Today());

  TextStore texts;  // the bytes the board's texts are views into
  const Board board = ReadConfiguration(host, texts, NameLines::kOptional);
  WarnOfRecorderFailures(host, board, warnings);

  WriteFreshStatistics(host, board, today);
  WriteInitialScreen(host, board, today);
}

}  // namespace quorl
