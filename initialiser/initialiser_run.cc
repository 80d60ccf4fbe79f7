#include "initialiser_run.h"

#include "configuration.h"
#include "initial_screen.h"
#include "statistics.h"

namespace quorl {

void InitialiseStatistics(Host& host) {
  Configuration config = ReadConfiguration(host, NameLines::kOptional);
  WriteFreshStatistics(host, config);
  WriteInitialScreen(host, config);
}

}  // namespace quorl
