// quorlset --check: every check of quorlset and more, with nothing written.
#ifndef QUORL_INITIALISER_SETUP_CHECK_H_
#define QUORL_INITIALISER_SETUP_CHECK_H_

#include <ostream>

#include "host/host.h"

namespace quorl {

// Checks what the next `quorl N` in this directory needs: the settings file
// and its outputs (their directories, whether they clash with the board's
// files), QUORL.CFG and what quorlset warns of, QUORL.STA, the drop file of
// every node as far as can be known before a caller comes (its directory),
// the history log, and that the files and directories quorl replaces belong
// to the owner of the quorl directory, the user the board is expected to run
// quorl as (or are writable by others). Writes one line on `out` for each
// thing wrong, saying how to fix it, then a last line with the verdict.
// True when nothing is wrong. Writes no file.
bool CheckSetup(Host& host, std::ostream& out);

}  // namespace quorl

#endif  // QUORL_INITIALISER_SETUP_CHECK_H_
