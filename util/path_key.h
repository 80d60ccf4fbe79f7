// A path as one spelling of it, to tell two paths apart by: the check of the
// settings' outputs against the board's files and against each other, and
// the dry run's record of what it has changed.
#ifndef QUORL_UTIL_PATH_KEY_H_
#define QUORL_UTIL_PATH_KEY_H_

#include <string>
#include <string_view>

namespace quorl {

// `path` absolute (from the working directory `cwd` when it is relative),
// without "." and ".." and doubled "/", and in upper case where the system
// matches names in any case (Windows). A last "/" is kept as it is.
std::string PathKey(std::string_view cwd, const std::string& path);

}  // namespace quorl

#endif  // QUORL_UTIL_PATH_KEY_H_
