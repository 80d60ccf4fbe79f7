#ifndef QUORL_BENCH_BENCH_BOARD_H_
#define QUORL_BENCH_BENCH_BOARD_H_

#include <string>

namespace quorl::bench {

// Writes a board of `doors` doors into `dir`: QUORL.CFG with board root
// "BBS", a QUORL.STA record for every door under its configured name, the
// drop file and an empty display directory. Names, last users and counts vary
// in length as on a real board; the same count always gives the same bytes.
void MakeBenchBoard(const std::string& dir, int doors);

}  // namespace quorl::bench

#endif  // QUORL_BENCH_BENCH_BOARD_H_
