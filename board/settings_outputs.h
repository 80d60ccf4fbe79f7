// The files the settings write (door list forms, the history log, and those
// the caller adds: the bulletins' and the page's), checked against the board
// before a program writes anything.
#ifndef QUORL_BOARD_SETTINGS_OUTPUTS_H_
#define QUORL_BOARD_SETTINGS_OUTPUTS_H_

#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "host/host.h"

namespace quorl {

// A path longer than this is no path a sysop means.
inline constexpr size_t kMaxOutputPathLength = 1024;

// A file the settings write: its key as the operator wrote it ("ansi",
// "[history] file", "bbs"), its path and where it stands in the file.
struct SettingsOutput {
  std::string key;
  std::string path;
  SettingPlace place;
};
// The board's own outputs: the door list forms and the history log, in the
// file's order. The bulletins' and the web page's are history's
// (history/settings_check.h).
std::vector<SettingsOutput> OutputsOf(const Settings& settings);

// A file of the programs' own beside the board's that no output may be,
// named by its owner (the pending record, the queue's flag, the history
// log's day totals): how the operator is told of it ("the pending record
// QUORL.PEN") and its path.
struct KeptFile {
  std::string what;
  std::string path;
};

// Stops with the settings' "Illegal function call", naming the line and
// column, when an output (the board's own, OutputsOf, and `more`, those its
// caller adds, all in the file's order) is longer than kMaxOutputPathLength,
// names a directory or anything but a regular file, or is (by its name or
// through links) one of the board's own files (QUORL.CFG, QUORL.STA,
// DOORS.BBS, DOORS.RIP, the drop file), the settings file, one of `kept` (in
// their order), or another output. A missing directory is no error here:
// writing there fails later, and quorlset --check names it. Nothing is
// checked without settings. Programs call history's CheckWholeSettings,
// which adds the bulletins' and the page's files.
void CheckSettingsOutputs(Host& host, const Settings& settings, const Board& board,
                          std::span<const SettingsOutput> more,
                          std::span<const KeptFile> kept);

}  // namespace quorl

#endif  // QUORL_BOARD_SETTINGS_OUTPUTS_H_
