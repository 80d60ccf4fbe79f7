// A share of the uses or plays: the percentage every output counts, and its
// 7-character cell in a bulletin.
#ifndef QUORL_HISTORY_SHARE_CELL_H_
#define QUORL_HISTORY_SHARE_CELL_H_

#include <string>

namespace quorl {

// `part` of `total` as a percentage; 0 when there is no total.
inline double Share(double part, double total) {
  return total > 0 ? part * 100 / total : 0.0;
}

// " 75.0% " for a share (a percentage) below 99.95: the share in tenths as
// printf's "%5.1f%% " writes it, the double's exact value rounded to the
// nearest tenth and a tie to the even one; and " 100%  " from 99.95 on, so
// that the figure keeps a blank from the cell's left border. (No count
// gives a share below 0: printf's text, cut to the cell.)
std::string ShareCell(double share);

}  // namespace quorl

#endif  // QUORL_HISTORY_SHARE_CELL_H_
