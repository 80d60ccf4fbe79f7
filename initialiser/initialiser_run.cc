/*
 * Resets the statistics, then rewrites the outputs that show them, all under one board lock.
 * Settings and configuration are read and checked first, so a fatal error there ends the run with
 * the old counts still in place.
 */
#include "initialiser/initialiser_run.h"

#include "board/board.h"
#include "board/board_lock.h"
#include "board/configuration.h"
#include "board/list_forms.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "initialiser/initial_screen.h"
#include "initialiser/setup_warnings.h"
#include "util/date_text.h"

namespace quorl {

void InitialiseStatistics(Host& host, std::ostream& warnings) {
  const Settings settings = ReadSettings(host);
  const auto board_lock = LockBoard(host);  // held until the last file is replaced
  // Read once and passed on, so a run that crosses midnight cannot put two dates in its files.
  const Date date = host.Today();
  const std::string today = DateText(date);

  TextStore texts;  // the bytes the board's texts are views into
  const Board board = ReadConfiguration(host, texts, NameLines::kOptional);
  CheckSettingsOutputs(host, settings, board);
  WarnOfRecorderFailures(host, board, settings, warnings);

  WriteFreshStatistics(host, board, today);
  WriteInitialScreen(host, board, today);
  // Same drawing code as the screen above, but sent to a token output.
  WriteListForms(host, settings, date, TokenRendering([&board, &today](auto& out) {
                   RenderInitialScreen(board, today, out);
                 }));
  WriteBulletins(host, settings, board, date);
}

}  // namespace quorl
