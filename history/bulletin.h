// The bulletins of the settings ([[bulletin]]): each rewritten in every form
// it names, each file replaced whole.
#ifndef QUORL_HISTORY_BULLETIN_H_
#define QUORL_HISTORY_BULLETIN_H_

#include <cstddef>

#include "board/board.h"
#include "board/settings.h"
#include "host/host.h"

namespace quorl {

// A backward reading of the log stops after this many entries in a row that
// its periods do not count (dated more than a day before the first day they
// count), once it holds the plays it shows. Entries out of time order (a
// clock put back, even to 1980) are counted where their dates fall, as
// quorlstat counts them, as long as fewer than this many stand in a row: a
// clock left wrong for fewer uses than this.
inline constexpr long kOldRun = 1000;

// Writes every bulletin of `settings` for the board as of `today`, its
// statistics loaded and its defaults filled in. The log is read once: from
// its end back only as far as the bulletins' periods and plays need (by the
// rule of kOldRun), or whole when a bulletin has a json output (the data of
// quorlstat --json). Nothing is read or written without bulletins. When the
// day totals (day_totals.h) cannot be written, every bulletin is written all
// the same and then that failure thrown, for the operator to be told.
void WriteBulletins(Host& host, const Settings& settings, const Board& board, const Date& today);

// The outputs of all the bulletins, counted in the order the settings name
// them, each bulletin's in turn.
size_t BulletinOutputCount(const Settings& settings);
// The same as WriteBulletins for the `i`-th of those outputs alone (its
// bulletin read from the log as that bulletin alone needs), so that each
// output can be tried on its own when the others cannot be written.
void WriteBulletinOutput(Host& host, const Settings& settings, size_t i, const Board& board,
                         const Date& today);

}  // namespace quorl

#endif  // QUORL_HISTORY_BULLETIN_H_
