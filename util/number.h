#ifndef QUORL_UTIL_NUMBER_H_
#define QUORL_UTIL_NUMBER_H_

namespace quorl {

// Counts, the door count, the door number, paddings and loop counters are
// single precision on purpose: the statistics file and the door lists show
// single-precision values (seven digits, "1E+07"), so a wider type would
// change the stored files.
using Number = float;

}  // namespace quorl

#endif  // QUORL_UTIL_NUMBER_H_
