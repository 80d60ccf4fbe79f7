#include "util/rounding.h"

#include <cmath>

namespace quorl {

int RoundToInteger(Number value, Location where) {
  Number rounded = std::nearbyint(value);  // the default rounding mode: ties to even
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw FatalError(error_text::kOverflow, where);
  }
  return static_cast<int>(rounded);
}

}  // namespace quorl
