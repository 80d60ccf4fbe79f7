#ifndef QUORL_BOARD_STATISTICS_H_
#define QUORL_BOARD_STATISTICS_H_

#include <string_view>

#include "board/board.h"
#include "host/host.h"

namespace quorl {

inline constexpr const char kStatisticsFile[] = "QUORL.STA";

// QUORL.STA, in the current directory, keeps one four-line record per door,
// in door order: the door's name when the record was written, the last user,
// the date of the last use, and the count of uses.

// Fills the last user, date and uses of every door that has a record, and
// resets every door whose stored name differs from its configured name in
// any way: no uses, the default last user, `today`. Records past N are never
// read; doors past the last record keep empty values. The texts are views
// into the file, which `texts` keeps, and into `today`.
void LoadStatistics(Host& host, TextStore& texts, std::string_view today, Board& board);

// Gives every door with an empty last user the default last user, and every
// door with an empty date `today`. These doors had no record in the
// statistics file, or a caller without a name; both the saved statistics and
// the door lists show the defaults.
void FillInDefaults(std::string_view today, Board& board);

// Writes every door's record under its configured name.
void SaveStatistics(Host& host, const Board& board);

// Writes a record with no uses, the default last user and `today` for every
// door.
void WriteFreshStatistics(Host& host, const Board& board, std::string_view today);

}  // namespace quorl

#endif  // QUORL_BOARD_STATISTICS_H_
