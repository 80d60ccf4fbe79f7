#ifndef QUORL_UTIL_PROGRAM_INFO_H_
#define QUORL_UTIL_PROGRAM_INFO_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// True when the arguments ask for the usage text or the version: exactly one
// argument "--help", "-h", "/?" or "--version". Then the answer is printed on
// standard output, and the program ends with status 0 without touching a file.
bool AnswerInfoRequest(const std::vector<std::string>& args, std::string_view program,
                       std::string_view usage);

}  // namespace quorl

#endif  // QUORL_UTIL_PROGRAM_INFO_H_
