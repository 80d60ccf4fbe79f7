#include "initialiser/initialiser_run.h"

#include "board/configuration.h"
#include "initialiser/initial_screen.h"
#include "board/statistics.h"

namespace quorl {

void InitialiseStatistics(Host& host) {
  Configuration config = ReadConfiguration(host, NameLines::kOptional);
  WriteFreshStatistics(host, config);
  WriteInitialScreen(host, config);
}

}  // namespace quorl
