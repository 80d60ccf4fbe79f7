#ifndef QUORL_INITIALISER_INITIALISER_RUN_H_
#define QUORL_INITIALISER_INITIALISER_RUN_H_

#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

// One run of the initialiser: reads QUORL.CFG, warns on `warnings` of what
// in it will stop every recorder run, keeps a QUORL.STA with counted uses
// as QUORL.BAK, writes a fresh QUORL.STA with every door at no uses, then
// the first door list screen.
void InitialiseStatistics(Host& host, ByteSink& warnings = StandardErrorSink());

}  // namespace quorl

#endif  // QUORL_INITIALISER_INITIALISER_RUN_H_
