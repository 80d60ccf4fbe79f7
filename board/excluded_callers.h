// Callers whose uses are neither counted nor logged: the settings' list.
#ifndef QUORL_BOARD_EXCLUDED_CALLERS_H_
#define QUORL_BOARD_EXCLUDED_CALLERS_H_

#include <string_view>

#include "board/settings.h"

namespace quorl {

// Whether `caller`, a name as it is stored (code page 437, after the
// caller-name rules), is on the settings' list of callers not counted: the
// same but for the case of the letters (ASCII's and code page 437's, by the
// fold of display/cp437.h) and blanks at the end. The list is written in
// UTF-8, so the name is compared in its UTF-8 form.
bool IsExcludedCaller(const Settings& settings, std::string_view caller);

}  // namespace quorl

#endif  // QUORL_BOARD_EXCLUDED_CALLERS_H_
