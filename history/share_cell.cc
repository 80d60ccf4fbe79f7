#include "history/share_cell.h"

#include <cstdio>

namespace quorl {

std::string ShareCell(double share) {
  if (share >= 99.95) return " 100%  ";
  if (!(share >= 0)) {  // no share a count gives: as printf writes it, cut or padded
    char printed[32];
    std::snprintf(printed, sizeof printed, "%5.1f%% ", share);
    std::string cell = printed;
    cell.resize(7, ' ');
    return cell;
  }
  // share × 10 exactly, as a double and the error of its rounding: the sum
  // of share × 8 and share × 2 (both exact), and that sum's error (Knuth's
  // two-sum). A whole tenths and the exact remainder's sign against a half.
  const double eight = share * 8, two = share * 2;
  const double sum = eight + two;
  const double two_part = sum - eight;
  const double error = (eight - (sum - two_part)) + (two - two_part);
  int tenths = static_cast<int>(sum);
  // (sum - tenths) - 0.5 is exact; adding the error keeps the exact sign.
  const double over_half = ((sum - tenths) - 0.5) + error;
  if (over_half > 0 || (over_half == 0 && tenths % 2 == 1)) ++tenths;
  std::string cell = "   . % ";  // " dd.t% "
  cell[1] = tenths >= 100 ? static_cast<char>('0' + tenths / 100) : ' ';
  cell[2] = static_cast<char>('0' + tenths / 10 % 10);
  cell[4] = static_cast<char>('0' + tenths % 10);
  return cell;
}

}  // namespace quorl
