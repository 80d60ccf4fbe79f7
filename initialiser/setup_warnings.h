#ifndef QUORL_INITIALISER_SETUP_WARNINGS_H_
#define QUORL_INITIALISER_SETUP_WARNINGS_H_

#include <string>
#include <vector>

#include "board/board.h"
#include "board/configuration.h"
#include "board/settings.h"
#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

// Things the initialiser accepts in a configuration but on which every later
// recorder run stops: a board root too long for the drop file's path, fewer
// door name lines than doors, a board root on a drive whose variable is not
// set. For each, one line on `warnings` says what the recorder will report
// and what to change. Nothing else of the run changes.
void WarnOfRecorderFailures(Host& host, const Board& board, const Settings& settings,
                            ByteSink& warnings);

// The same failures as values, each its text without the "quorlset:
// warning: " before it.
struct RecorderFailure {
  enum Kind {
    kLongDropFileNames,
    kMissingNames,
    kDriveVariable,
    kCountNoNumber,
    kMissingDirectory,
    kLineEndInName,
    kMissingOutputDirectory,
  } kind;
  std::string text;
};
std::vector<RecorderFailure> RecorderFailures(Host& host, const Board& board,
                                              const Settings& settings);

}  // namespace quorl

#endif  // QUORL_INITIALISER_SETUP_WARNINGS_H_
