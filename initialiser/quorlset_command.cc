/*
 * Turns the argument list into a check, a usage error or a reset; the reset is reached only with
 * no arguments.
 */
#include "initialiser/quorlset_command.h"

#include <iostream>

#include "initialiser/initialiser_run.h"
#include "initialiser/setup_check.h"
#include "util/fatal_report.h"

namespace quorl {

RunEnd QuorlsetRun(Host& host, const std::vector<std::string>& args, ByteSink&, ByteSink&) {
  if (args.size() == 1 && args[0] == "--check") {
    const bool ready = CheckSetup(host, std::cout);
    std::cout.flush();
    return ready ? kExitOk : kExitFatal;
  }
  // Has to stay ahead of the reset: a mistyped option must not wipe the counts.
  if (!args.empty()) {
    return BadUsage{std::string("unknown ") + (LooksLikeOption(args[0]) ? "option" : "argument") +
                    " '" + args[0] + "'"};
  }
  InitialiseStatistics(host);
  return kExitOk;
}

}  // namespace quorl
