#include "util/program_info.h"

#include <cstdio>

namespace quorl {

bool AnswerInfoRequest(const std::vector<std::string>& args, std::string_view program,
                       std::string_view usage) {
  if (args.size() != 1) return false;
  std::string answer;
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "/?") {
    answer = usage;
  } else if (args[0] == "--version") {
    answer = std::string(program) + " " QUORL_VERSION "\n";
  } else {
    return false;
  }
  std::fwrite(answer.data(), 1, answer.size(), stdout);
  return true;
}

}  // namespace quorl
