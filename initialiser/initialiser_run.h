#ifndef QUORL_INITIALISER_INITIALISER_RUN_H_
#define QUORL_INITIALISER_INITIALISER_RUN_H_

#include "host/host.h"

namespace quorl {

// One run of the initialiser: reads QUORL.CFG, writes a fresh QUORL.STA with
// every door at no uses, then the first door list screen.
void InitialiseStatistics(Host& host);

}  // namespace quorl

#endif  // QUORL_INITIALISER_INITIALISER_RUN_H_
