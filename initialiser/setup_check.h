// quorlset --check: the next quorl N's own run, taken on a host that writes
// nothing.
#ifndef QUORL_INITIALISER_SETUP_CHECK_H_
#define QUORL_INITIALISER_SETUP_CHECK_H_

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

struct SetupCheckOptions {
  // The drop file the board passes quorl (as a door script's QUORL_DROPFILE
  // does), its node fields ({node}, {node:x}, {node:X}) standing for the
  // node; nothing to take it from the environment and the settings as quorl
  // does.
  std::optional<std::string> dropFile;
};

// One thing the check found: a problem (the next quorl N would fail, or
// leave a file unwritten) or a note (it would not, but the sysop should
// know). Its line names the setting or file, the reason, and what fixes it.
struct SetupFinding {
  enum class Kind { kProblem, kNote } kind;
  std::string line;
};

// Runs what the next `quorl 1` in this directory would run, as this user, on
// a host that asks the system whether each step that changes a file would
// succeed instead of taking it (initialiser/dry_run_host.h): the settings and
// QUORL.CFG read, the drop file read (one that the board writes for the
// caller is taken as there, and its directory checked), every file replaced
// and appended to, the pending record and the queue settled; then the
// settings' web page replaced as quorlstat --bulletins replaces it. Every
// step that would fail is one finding, each directory or file once. Writes
// no file.
std::vector<SetupFinding> FindSetupProblems(Host& host, const SetupCheckOptions& options = {});

// The findings, one line each on `out`, then a last line with the verdict.
// True when no problem was found.
bool CheckSetup(Host& host, ByteSink& out, const SetupCheckOptions& options = {});

}  // namespace quorl

#endif  // QUORL_INITIALISER_SETUP_CHECK_H_
