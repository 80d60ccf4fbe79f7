// quorlstat's command line.
#ifndef QUORL_REPORTER_OPTIONS_H_
#define QUORL_REPORTER_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "board/settings.h"
#include "host/host.h"

namespace quorl {

inline constexpr const char kReporterUsage[] =
    "usage: quorlstat [--period PERIOD] [--top N] [--door N] [--json | --csv]\n"
    "                 [--by uses|time] [--per-day] [--as-of YYYY-MM-DD]\n"
    "       quorlstat --callers [--period PERIOD] [--door N] [--top N] [--json | --csv]\n"
    "                 [--as-of YYYY-MM-DD]\n"
    "       quorlstat --html FILE [--period PERIOD] [--top N] [--per-day]\n"
    "                 [--as-of YYYY-MM-DD]\n"
    "       quorlstat --bulletins [--as-of YYYY-MM-DD]\n"
    "       quorlstat --rebuild\n"
    "       quorlstat --help | --version\n"
    "\n"
    "Reports which doors the board's callers play, from QUORL.CFG, QUORL.STA,\n"
    "quorl.toml and the history log (QUORL.LOG unless quorl.toml names another).\n"
    "Run it in the directory that holds QUORL.CFG. It writes nothing but with\n"
    "--bulletins, --html or --rebuild.\n"
    "\n"
    "  --period PERIOD  count the uses of: today, 7d, 30d, month, year or all\n"
    "                   (the default: the counts in QUORL.STA)\n"
    "  --top N          show the first N rows only\n"
    "  --door N         door N's callers and last plays in the period\n"
    "  --callers        the callers ranked by their plays in the period, of all\n"
    "                   doors or of door N\n"
    "  --by uses|time   rank the doors by their uses (the default) or by the\n"
    "                   time played in the doors started through quorl\n"
    "  --per-day        add each door's uses per day in the period (for all,\n"
    "                   from the log's first day)\n"
    "  --json           the data as JSON, for programs\n"
    "  --csv            the table as CSV, for programs\n"
    "  --html FILE      the statistics as a web page with charts, into FILE\n"
    "                   (- for standard output)\n"
    "  --as-of DATE     report as of the end of DATE; later entries are not counted\n"
    "  --bulletins      rewrite the bulletins and the web page that quorl.toml\n"
    "                   names\n"
    "  --rebuild        count the log's day totals (the log's name and .days)\n"
    "                   anew, after the log was edited or archived by hand\n"
    "  -h, --help, /?   show this help\n"
    "  --version        show the version\n"
    "\n"
    "The table is in colour when standard output is a terminal and NO_COLOR is\n"
    "not set.\n"
    "\n"
    "Exit status: 0 after a complete run, 1 when a file could not be read or\n"
    "written (the reason on standard error), 2 for bad usage or a settings file\n"
    "in error.\n";

struct ReporterOptions {
  enum class Action { kTable, kJson, kCsv, kHtml, kBulletins, kRebuild, kHelp, kVersion };
  Action action = Action::kTable;
  Period period = Period::kAll;
  std::optional<int> top;
  std::optional<int> door;
  std::optional<Date> asOf;
  std::string html;      // kHtml: the page's path, "-" for standard output
  bool byTime = false;   // --by time
  bool callers = false;  // --callers
  bool perDay = false;   // --per-day: the doors' uses per day too
};

// The arguments after the program name. Returns nothing for bad usage and
// says what is wrong in `error`.
std::optional<ReporterOptions> ParseReporterOptions(const std::vector<std::string>& args,
                                                    std::string& error);

}  // namespace quorl

#endif  // QUORL_REPORTER_OPTIONS_H_
