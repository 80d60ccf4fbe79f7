#ifndef QUORL_BOARD_STATISTICS_H_
#define QUORL_BOARD_STATISTICS_H_

#include "board/configuration.h"
#include "host/host.h"

namespace quorl {

inline constexpr const char kStatisticsFile[] = "QUORL.STA";

// QUORL.STA, in the current directory, keeps one four-line record per door,
// in door order: the door's name when the record was written, the last user,
// the date of the last use, and the count of uses.

// Fills the stored name, last user, date and uses of every door that has a
// record, and resets every door whose stored name differs from its configured
// name in any way: no uses, the default last user, today's date. Records past
// N are never read; doors past the last record keep empty values.
void LoadStatistics(Host& host, Configuration& config);

// Gives every door with an empty last user the default last user, and every
// door with an empty date today's date (read once for each such door). These
// doors had no record in the statistics file, or a caller without a name;
// both the saved statistics and the door lists show the defaults.
void FillInDefaults(Host& host, Configuration& config);

// Writes every door's record under its configured name.
void SaveStatistics(Host& host, const Configuration& config);

// Writes a record with no uses, the default last user and today's date for
// every door.
void WriteFreshStatistics(Host& host, const Configuration& config);

}  // namespace quorl

#endif  // QUORL_BOARD_STATISTICS_H_
