#include "reporter/options.h"

#include "history/periods.h"
#include "util/ascii.h"
#include "util/option_table.h"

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
  using Values = std::span<const std::string>;
  ReporterOptions options;
  bool json = false, csv = false, bulletins = false, rebuild = false, period_given = false;
  const auto answer = [&options](Action action) {
    return [&options, action](Values) -> OptionFault {
      options.action = action;
      return std::nullopt;
    };
  };
  const auto flag = [](bool& set) {
    return [&set](Values) -> OptionFault {
      set = true;
      return std::nullopt;
    };
  };
  // --top N and --door N: a whole number from 1 to `most`.
  const auto count = [](std::optional<int>& number, int most, std::string_view takes) {
    return [&number, most, takes](Values values) -> OptionFault {
      number = Count(values[0], most);
      if (!number) return std::string(takes) + ", not '" + values[0] + "'";
      return std::nullopt;
    };
  };
  const OptionTable table{
      .options =
          {
              {.name = "-h", .take = answer(Action::kHelp), .answers = true},
              {.name = "--help", .take = answer(Action::kHelp), .answers = true},
              {.name = "/?", .take = answer(Action::kHelp), .answers = true},
              {.name = "--version", .take = answer(Action::kVersion), .answers = true},
              {.name = "--json", .take = flag(json)},
              {.name = "--csv", .take = flag(csv)},
              {.name = "--html",
               .values = 1,
               .take = [&options](Values values) -> OptionFault {
                 if (values[0].empty()) return "--html takes a file name, or - for standard output";
                 options.html = values[0];
                 return std::nullopt;
               }},
              {.name = "--bulletins", .take = flag(bulletins)},
              {.name = "--rebuild", .take = flag(rebuild)},
              {.name = "--period",
               .values = 1,
               .take = [&](Values values) -> OptionFault {
                 const std::optional<Period> period = PeriodNamed(values[0]);
                 if (!period) {
                   return "--period is one of " + PeriodChoices(" and ") + ", not '" + values[0] +
                          "'";
                 }
                 options.period = *period;
                 period_given = true;
                 return std::nullopt;
               }},
              {.name = "--top",
               .values = 1,
               .take = count(options.top, 1000000, "--top takes a number from 1 up")},
              {.name = "--door",
               .values = 1,
               .take = count(options.door, 16383, "--door takes a door number from 1 to 16383")},
              {.name = "--per-day", .take = flag(options.perDay)},
              {.name = "--callers", .take = flag(options.callers)},
              {.name = "--by",
               .values = 1,
               .take = [&options](Values values) -> OptionFault {
                 if (values[0] != "uses" && values[0] != "time") {
                   return "--by is uses or time, not '" + values[0] + "'";
                 }
                 options.byTime = values[0] == "time";
                 return std::nullopt;
               }},
              AsOfOption(options.asOf),
          },
      .operands = false,
      .valueAfterEquals = true,
      .unknown =
          [](const std::string& arg) {
            return "unknown " + std::string(arg.starts_with('-') ? "option" : "argument") + " '" +
                   arg + "'";
          },
  };
  const OptionsRead read = ReadOptions(table, args);
  if (read.fault) {
    error = *read.fault;
    return std::nullopt;
  }
  if (read.answered) return options;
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
  if (rebuild && (bulletins || json || csv || html || period_given || options.top ||
                  options.door || options.byTime || options.callers || options.asOf ||
                  options.perDay)) {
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
