#include "initialiser/initialiser_run.h"

#include "board/configuration.h"
#include "board/statistics.h"
#include "initialiser/initial_screen.h"
#include "initialiser/setup_warnings.h"
#include "util/files.h"

namespace quorl {

void InitialiseStatistics(Host& host, std::ostream& warnings) {
  auto board_lock = LockBoard(host);  // held until the last file is replaced
  Configuration config = ReadConfiguration(host, NameLines::kOptional);
  WarnOfRecorderFailures(host, config, warnings);
  WriteFreshStatistics(host, config);
  WriteInitialScreen(host, config);
}

}  // namespace quorl
