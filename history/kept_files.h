// The files a run of quorl keeps beside QUORL.STA, which no output of the
// settings may be, each named by its owner: the pending record and the
// queue's flag (board/in_flight_files.h), the history log
// (history_summary.h) and its day totals (day_totals.h). Every program that
// checks the outputs (quorl, quorlset, quorlstat) passes this list.
#ifndef QUORL_HISTORY_KEPT_FILES_H_
#define QUORL_HISTORY_KEPT_FILES_H_

#include <vector>

#include "board/settings.h"
#include "board/settings_outputs.h"

namespace quorl {

// Those files, for CheckSettingsOutputs: the history log itself only when
// the settings write none (else it is an output, checked as one).
std::vector<KeptFile> FilesKeptByTheRun(const Settings& settings);

}  // namespace quorl

#endif  // QUORL_HISTORY_KEPT_FILES_H_
