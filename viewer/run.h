// The whole of quorlview, with its streams passed in so it can run in-process.
#ifndef QUORL_VIEWER_RUN_H_
#define QUORL_VIEWER_RUN_H_

#include <ostream>
#include <string>
#include <vector>

namespace quorlview {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the file could not be read, the PNG not made
inline constexpr int kExitUsage = 2;

// `args` are the arguments after the program name; returns the exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorlview

#endif  // QUORL_VIEWER_RUN_H_
