#include "reporter/options.h"

#include "history/periods.h"
#include "util/ascii.h"

namespace quorl {
namespace {

// A whole number from 1 to `most`, digits only.
std::optional<int> Count(const std::string& text, int most) {
  const std::optional<long long> value = WholeDigits(text, 9);
  if (!value || *value < 1 || *value > most) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

std::optional<ReporterOptions> ParseReporterOptions(const std::vector<std::string>& args,
                                                    std::string& error) {
  using Action = ReporterOptions::Action;
  ReporterOptions options;
  bool json = false, csv = false, bulletins = false, rebuild = false, period_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    if (const size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    const auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      error = arg + " needs a value";
      return std::nullopt;
    };
    const auto no_value = [&] {
      if (value) error = arg + " takes no value";
      return !value;
    };
    if (arg == "-h" || arg == "--help" || arg == "/?") {
      options.action = Action::kHelp;
      return options;
    } else if (arg == "--version") {
      options.action = Action::kVersion;
      return options;
    } else if (arg == "--json") {
      if (!no_value()) return std::nullopt;
      json = true;
    } else if (arg == "--csv") {
      if (!no_value()) return std::nullopt;
      csv = true;
    } else if (arg == "--html") {
      const std::optional<std::string> path = take_value();
      if (!path) return std::nullopt;
      if (path->empty()) {
        error = "--html takes a file name, or - for standard output";
        return std::nullopt;
      }
      options.html = *path;
    } else if (arg == "--bulletins") {
      if (!no_value()) return std::nullopt;
      bulletins = true;
    } else if (arg == "--rebuild") {
      if (!no_value()) return std::nullopt;
      rebuild = true;
    } else if (arg == "--period") {
      const std::optional<std::string> text = take_value();
      if (!text) return std::nullopt;
      const std::optional<Period> period = PeriodNamed(*text);
      if (!period) {
        error = "--period is one of " + PeriodChoices(" and ") + ", not '" + *text + "'";
        return std::nullopt;
      }
      options.period = *period;
      period_given = true;
    } else if (arg == "--top" || arg == "--door") {
      const std::optional<std::string> text = take_value();
      if (!text) return std::nullopt;
      const std::optional<int> number = Count(*text, arg == "--top" ? 1000000 : 16383);
      if (!number) {
        error = arg +
                (arg == "--top" ? " takes a number from 1 up"
                                : " takes a door number from 1 to 16383") +
                ", not '" + *text + "'";
        return std::nullopt;
      }
      (arg == "--top" ? options.top : options.door) = number;
    } else if (arg == "--per-day") {
      if (!no_value()) return std::nullopt;
      options.perDay = true;
    } else if (arg == "--callers") {
      if (!no_value()) return std::nullopt;
      options.callers = true;
    } else if (arg == "--by") {
      const std::optional<std::string> text = take_value();
      if (!text) return std::nullopt;
      if (*text != "uses" && *text != "time") {
        error = "--by is uses or time, not '" + *text + "'";
        return std::nullopt;
      }
      options.byTime = *text == "time";
    } else if (arg == "--as-of") {
      const std::optional<std::string> text = take_value();
      if (!text) return std::nullopt;
      options.asOf = ParseIsoDate(*text);
      if (!options.asOf) {
        error = "--as-of takes a date, YYYY-MM-DD, not '" + *text + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown " + std::string(arg.rfind("-", 0) == 0 ? "option" : "argument") + " '" +
              args[i] + "'";
      return std::nullopt;
    }
  }
  if (json && csv) {
    error = "choose one of --json and --csv";
    return std::nullopt;
  }
  const bool html = !options.html.empty();
  if (html && (json || csv || options.door || options.byTime || options.callers)) {
    error = "--html takes no --json, --csv, --door, --by or --callers";
    return std::nullopt;
  }
  if (options.perDay && (json || options.door || options.callers)) {
    error =
        "--per-day is for the doors' table, its CSV and --html: no --json, --door or "
        "--callers";
    return std::nullopt;
  }
  if (bulletins && (json || csv || html || period_given || options.top || options.door ||
                    options.byTime || options.callers || options.perDay)) {
    error = "--bulletins takes no other option than --as-of";
    return std::nullopt;
  }
  if (rebuild && (bulletins || json || csv || html || period_given || options.top || options.door ||
                  options.byTime || options.callers || options.asOf || options.perDay)) {
    error = "--rebuild takes no other option";
    return std::nullopt;
  }
  options.action = rebuild     ? Action::kRebuild
                   : bulletins ? Action::kBulletins
                   : json    ? Action::kJson
                   : csv     ? Action::kCsv
                   : html    ? Action::kHtml
                             : Action::kTable;
  return options;
}

}  // namespace quorl
