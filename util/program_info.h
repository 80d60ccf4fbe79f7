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

// True for an argument written as an option: one that starts with "--", or
// with "-" and a letter. "-1", "-.5" and "-1E2" are numbers, not options.
bool LooksLikeOption(std::string_view arg);

// Refuses an argument the program does not know: prints
// "PROGRAM: unknown KIND 'ARG'" and the usage text on standard error. The
// program then ends with status 2 without touching a file.
void RefuseArgument(std::string_view program, std::string_view kind, std::string_view arg,
                    std::string_view usage);

}  // namespace quorl

#endif  // QUORL_UTIL_PROGRAM_INFO_H_
