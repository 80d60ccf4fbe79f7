// quorlview's command line.
#ifndef QUORL_VIEWER_OPTIONS_H_
#define QUORL_VIEWER_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace quorlview {

inline constexpr const char* kUsage =
    "usage: quorlview [--ansi | --png OUT.png] FILE\n"
    "       quorlview --help | --version\n"
    "\n"
    "Shows a board display file such as DOORS.BBS or DOORS.RIP.\n"
    "\n"
    "  (no option)    show FILE in this terminal, in colour\n"
    "  --ansi         write FILE as a classic .ANS file (CP437) to standard output\n"
    "  --png OUT.png  draw FILE as an 80-column VGA screen into OUT.png\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

struct Options {
  enum class Action { kShow, kAnsi, kPng, kHelp, kVersion };
  Action action = Action::kShow;
  std::string file;
  std::string pngPath;
};

// The arguments after the program name. Returns nothing for bad usage and
// says what is wrong in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace quorlview

#endif  // QUORL_VIEWER_OPTIONS_H_
