// quorl_bulletin_run DOOR: a recorder run (quorl DOOR) that also rewrites
// three bulletins in the board's codes, the doors most played in the last 7
// days, in the month and in all (BBS/DISP/TOP7D.BBS, TOPMONTH.BBS,
// TOPALL.BBS), as quorl does with them in its settings: what they add to a
// run, measured against the same run's file work alone.

#include <memory>
#include <string>
#include <vector>

#include "board/board_lock.h"
#include "board/caller_name.h"
#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "recorder/door_screen.h"
#include "recorder/recorder_run.h"
#include "recorder/rip_list.h"
#include "util/date_text.h"
#include "util/fatal_report.h"
#include "util/parse_number.h"

namespace {

quorl::Settings BulletinSettings() {
  using quorl::Bulletin;
  using quorl::BulletinOutput;
  using quorl::Period;
  const auto bbs = [](const char* path) {
    return BulletinOutput{BulletinOutput::Kind::kBoardCodes, quorl::DisplayForm::kAnsi, path};
  };
  quorl::Settings settings;
  settings.history = quorl::HistorySettings{};
  settings.bulletins = {
      {Bulletin::Kind::kTop, "This week", Period::kSevenDays, 15, 10, {bbs("BBS/DISP/TOP7D.BBS")}},
      {Bulletin::Kind::kTop, "This month", Period::kMonth, 15, 10, {bbs("BBS/DISP/TOPMONTH.BBS")}},
      {Bulletin::Kind::kTop, "Ever", Period::kAll, 15, 10, {bbs("BBS/DISP/TOPALL.BBS")}},
  };
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorl;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<Host> host = NewSystemHost();
  return RunProgram("QUORL", *host, [&] {
    const Settings settings = BulletinSettings();
    const Number door_number = ParseNumber(CommandText(args));
    const DropFileChoice drop_file = ChooseDropFile(*host);
    const auto board_lock = LockBoard(*host);
    const Date date = host->Today();
    const std::string today = DateText(date);
    TextStore texts;
    Board board = ReadConfiguration(*host, texts, NameLines::kRequired);
    const std::string caller = ReadCallerName(*host, board.root, drop_file);
    LoadStatistics(*host, texts, today, board);
    CountUse(board, DoorToCount(board, door_number), caller, today);
    FillInDefaults(today, board);
    SaveStatistics(*host, board);
    WriteDoorScreen(*host, board);
    WriteRipList(*host, board);
    WriteBulletins(*host, settings, board, date);
  });
}
