#include "initialiser/quorlset_command.h"

#include "initialiser/initialiser_run.h"
#include "initialiser/setup_check.h"
#include "util/ascii.h"
#include "util/fatal_report.h"

namespace quorl {

namespace {

// quorlset takes no operand, so a DOS sysop's "/check" (in any case) can only
// mean the option; "/?" is the shell's already.
std::string OptionSpelling(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '/') return arg;
  std::string name;
  for (char c : arg.substr(1)) name += AsciiUpper(c);
  if (name == "CHECK") return "--check";
  if (name == "DROPFILE") return "--dropfile";
  return arg;
}

}  // namespace

RunEnd QuorlsetRun(Host& host, const std::vector<std::string>& given, ByteSink& out,
                   ByteSink& err) {
  std::vector<std::string> args = given;
  for (std::string& arg : args) arg = OptionSpelling(arg);
  if (!args.empty() && args[0] == "--check") {
    SetupCheckOptions options;
    if (args.size() == 3 && args[1] == "--dropfile" && !args[2].empty()) {
      options.dropFile = args[2];
    } else if (args.size() != 1) {
      return BadUsage{args.size() >= 2 && args[1] == "--dropfile"
                          ? "--dropfile needs the drop file's path ({node} for the node)"
                          : "unknown argument '" + args[1] + "' after --check"};
    }
    const bool ready = CheckSetup(host, out, options);
    return ready ? kExitOk : kExitFatal;
  }
  if (!args.empty()) {
    return BadUsage{std::string("unknown ") + (LooksLikeOption(args[0]) ? "option" : "argument") +
                    " '" + args[0] + "'"};
  }
  InitialiseStatistics(host, err);
  return kExitOk;
}

}  // namespace quorl
