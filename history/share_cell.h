// A share of a bulletin's uses or plays in its 7-character cell.
#ifndef QUORL_HISTORY_SHARE_CELL_H_
#define QUORL_HISTORY_SHARE_CELL_H_

#include <string>

namespace quorl {

// " 75.0% " for a share (a percentage) below 99.95: the share in tenths as
// printf's "%5.1f%% " writes it, the double's exact value rounded to the
// nearest tenth and a tie to the even one; and " 100%  " from 99.95 on, so
// that the figure keeps a blank from the cell's left border. (No count
// gives a share below 0: printf's text, cut to the cell.)
std::string ShareCell(double share);

}  // namespace quorl

#endif  // QUORL_HISTORY_SHARE_CELL_H_
