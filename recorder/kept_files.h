// The files a run of quorl keeps beside QUORL.STA, which no output of the
// settings may be, each named by its owner: the pending record
// (pending_record.h), the queue's flag (use_queue.h), the history log
// (history/history_summary.h) and its day totals (history/day_totals.h).
#ifndef QUORL_RECORDER_KEPT_FILES_H_
#define QUORL_RECORDER_KEPT_FILES_H_

#include <vector>

#include "board/settings.h"
#include "board/settings_outputs.h"

namespace quorl {

// Those files, for CheckSettingsOutputs: the history log itself only when
// the settings write none (else it is an output, checked as one).
std::vector<KeptFile> FilesKeptByTheRun(const Settings& settings);

}  // namespace quorl

#endif  // QUORL_RECORDER_KEPT_FILES_H_
