// The bulletins of the settings ([[bulletin]]): each rewritten in every form
// it names, each file replaced whole.
#ifndef QUORL_HISTORY_BULLETIN_H_
#define QUORL_HISTORY_BULLETIN_H_

#include "board/board.h"
#include "board/settings.h"
#include "host/host.h"

namespace quorl {

// Writes every bulletin of `settings` for the board as of `today`, its
// statistics loaded and its defaults filled in. The log is read once: from
// its end back only as far as the bulletins' periods and plays need, or
// whole when a bulletin has a json output (the data of quorlstat --json).
// Nothing is read or written without bulletins.
void WriteBulletins(Host& host, const Settings& settings, const Board& board, const Date& today);

}  // namespace quorl

#endif  // QUORL_HISTORY_BULLETIN_H_
