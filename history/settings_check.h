// The check of what the settings give history against the board: the doors
// the bulletins count and the files the bulletins and the web page write,
// checked with the board's own outputs before a program writes anything.
#ifndef QUORL_HISTORY_SETTINGS_CHECK_H_
#define QUORL_HISTORY_SETTINGS_CHECK_H_

#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "host/host.h"

namespace quorl {

// The files the bulletins and the web page write, each with its key as the
// operator wrote it ("bbs", "json", "ansi", "[web] html").
std::vector<SettingsOutput> HistoryOutputsOf(const Settings& settings);

// Stops with the settings' "Illegal function call" at its line and column
// when a callers bulletin's 'door' names a door the board does not have.
void CheckSettingsDoors(const Settings& settings, const Board& board);

// The whole check every program makes before it writes: the doors first,
// then CheckSettingsOutputs with the bulletins' and the page's files and the
// files a run keeps (FilesKeptByTheRun).
void CheckWholeSettings(Host& host, const Settings& settings, const Board& board);

}  // namespace quorl

#endif  // QUORL_HISTORY_SETTINGS_CHECK_H_
