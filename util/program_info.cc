/*
 * Answers a lone help or version request on standard output and words the refusal of an unknown
 * argument on standard error. Nothing here exits: the caller acts on the result.
 */
#include "util/program_info.h"

#include <cstdio>
#include <string>

namespace quorl {

bool AnswerInfoRequest(const std::vector<std::string>& args, std::string_view program,
                       std::string_view usage) {
  // A request beside other arguments is not answered: "-h x" gives false.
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

bool LooksLikeOption(std::string_view arg) {
  if (arg.starts_with("--")) return true;
  // The size test guards arg[1], so a lone "-" is no option.
  return arg.size() >= 2 && arg[0] == '-' &&
         ((arg[1] >= 'A' && arg[1] <= 'Z') || (arg[1] >= 'a' && arg[1] <= 'z'));
}

void RefuseArgument(std::string_view program, std::string_view kind, std::string_view arg,
                    std::string_view usage) {
  std::string text = std::string(program) + ": unknown " + std::string(kind) + " '" +
                     std::string(arg) + "'\n" + std::string(usage);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quorl
