// quorlview's command line.
#ifndef QUORL_VIEWER_OPTIONS_H_
#define QUORL_VIEWER_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "display/display_form.h"

namespace quorl {

inline constexpr const char* kViewerUsage =
    "usage: quorlview [--ansi | --png OUT.png | --html OUT.html] FILE\n"
    "       quorlview --to FORM OUT FILE\n"
    "       quorlview --help | --version\n"
    "\n"
    "Shows a board display file such as DOORS.BBS or DOORS.RIP.\n"
    "\n"
    "  (no option)    show FILE in this terminal, in colour\n"
    "  --ansi         write FILE as a classic .ANS file (CP437) to standard output\n"
    "  --png OUT.png  draw FILE as an 80-column VGA screen into OUT.png\n"
    "  --html OUT.html\n"
    "                 write FILE as a self-contained web page (- for standard output)\n"
    "  --to FORM OUT  write FILE in FORM into OUT (- for standard output); FORM is\n"
    "                 ansi    .ANS file, as --ansi\n"
    "                 ascii   the characters alone, no colours (.asc)\n"
    "                 utf8    ANSI colours, UTF-8 characters, no SAUCE (.utf8ans)\n"
    "                 html    the web page, as --html\n"
    "                 ctrl_a  Synchronet's Ctrl-A codes\n"
    "                 pipe    pipe codes |00-|23 (Mystic, Renegade, WWIV, ENiGMA);\n"
    "                         a | before two digits is written as !\n"
    "                 pcboard PCBoard's @X codes\n"
    "  -h, --help, /? show this help\n"
    "  --version      show the version\n"
    "\n"
    "Colour codes @BF@ set background B and foreground F (hex digits 0-F, PC\n"
    "palette). Backgrounds 8-F are bright, as in ANSI art tools (iCE colours);\n"
    "the .ANS file says so in its SAUCE record. The pipe and ctrl_a forms have no\n"
    "bright backgrounds: they are written dark, and a line on standard error says\n"
    "so. Control bytes in FILE are shown as the VGA font draws them in the\n"
    "terminal, utf8 and html forms.\n"
    "\n"
    "Exit status: 0 when FILE was shown or written, 1 when it could not be read\n"
    "or a form not made or written (the reason on standard error), 2 for bad\n"
    "usage.\n";

// The usage text as this build has it: without --png when PNG output was
// not built in.
std::string ViewerUsage();

struct ViewerOptions {
  enum class Action { kShow, kAnsi, kPng, kHtml, kTo, kHelp, kVersion };
  Action action = Action::kShow;
  std::string file;
  // --png, --html or --to; "-" for --html and --to is standard output
  std::string outputPath;
  DisplayForm form = DisplayForm::kAnsi;  // --to
};

// The arguments after the program name. Returns nothing for bad usage and
// says what is wrong in `error`.
std::optional<ViewerOptions> ParseViewerOptions(const std::vector<std::string>& args,
                                                std::string& error);

}  // namespace quorl

#endif  // QUORL_VIEWER_OPTIONS_H_
