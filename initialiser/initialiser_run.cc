#include "initialiser/initialiser_run.h"

#include "board/board.h"
#include "board/board_lock.h"
#include "board/configuration.h"
#include "board/list_forms.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "history/settings_check.h"
#include "initialiser/initial_screen.h"
#include "initialiser/setup_warnings.h"
#include "util/date_text.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

constexpr const char kBackupFile[] = "QUORL.BAK";

// Keeps the QUORL.STA that the fresh one is about to replace as QUORL.BAK
// (the same bytes), when it holds a use or cannot be read as statistics: a
// quorlset run by mistake then loses nothing that copying QUORL.BAK back
// over QUORL.STA does not bring back. A QUORL.STA without a use (one that
// quorlset wrote) is not kept, so a second run leaves the first one's
// backup alone. No QUORL.STA, or one that cannot be read as a file: nothing
// to keep, and the fresh one is written as before.
void KeepCountedStatistics(Host& host, const Board& board, std::string_view today) {
  std::string old;
  if (host.ReadFile(kStatisticsFile, &old) != 0) return;
  bool keep = false;
  try {
    Board counted = board;
    TextStore texts;
    LoadStatistics(host, texts, today, counted);
    for (const DoorEntry& door : counted.doors) keep = keep || door.uses != 0;
  } catch (const FatalError&) {
    keep = true;
  }
  if (!keep) return;
  ReplaceFile(host, kBackupFile, kBackupFile, [&old](TextWriter& file) { file.Write(old); });
}

}  // namespace

void InitialiseStatistics(Host& host, ByteSink& warnings) {
  const Settings settings = ReadSettings(host);
  const auto board_lock = LockBoard(host);  // held until the last file is replaced
  const Date date = host.Today();
  const std::string today = DateText(date);

  TextStore texts;  // the bytes the board's texts are views into
  const Board board = ReadConfiguration(host, texts, NameLines::kOptional);
  CheckWholeSettings(host, settings, board);
  WarnOfRecorderFailures(host, board, settings, warnings);

  KeepCountedStatistics(host, board, today);
  WriteFreshStatistics(host, board, today);
  WriteInitialScreen(host, board, today);
  WriteListForms(host, settings, date, TokenRendering([&board, &today](auto& out) {
                   RenderInitialScreen(board, today, out);
                 }));
  WriteBulletins(host, settings, board, date);
}

}  // namespace quorl
