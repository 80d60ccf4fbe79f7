#include "viewer/options.h"

#include "display/png_writer.h"
#include "util/option_table.h"

namespace quorl {

std::string ViewerUsage() {
  std::string usage = kViewerUsage;
  if (PngBuiltIn()) return usage;
  // Text that is not found is passed over silently, so both strings below must match kViewerUsage
  // exactly.
  const auto drop = [&](std::string_view text) {
    if (const size_t at = usage.find(text); at != std::string::npos) usage.erase(at, text.size());
  };
  drop(" | --png OUT.png");
  drop("  --png OUT.png  draw FILE as an 80-column VGA screen into OUT.png\n");
  return usage;
}

std::optional<ViewerOptions> ParseViewerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  using Action = ViewerOptions::Action;
  using Values = std::span<const std::string>;
  ViewerOptions options;
  const auto answer = [&options](Action action) {
    return [&options, action](Values) -> OptionFault {
      options = ViewerOptions{action, "", "", {}};
      return std::nullopt;
    };
  };
  // --to, and then --ansi, --png and --html, exclude the others.
  const auto form_free = [&options]() -> OptionFault {
    if (options.action == Action::kShow) return std::nullopt;
    return "choose one of --ansi, --png, --html and --to";
  };
  const auto screen_free = [&options]() -> OptionFault {
    if (options.action == Action::kShow) return std::nullopt;
    if (options.action == Action::kTo) return "choose one of --ansi, --png, --html and --to";
    return "choose one of --ansi, --png and --html";
  };
  const auto into = [&options](Action action) {
    return [&options, action](Values values) -> OptionFault {
      options.action = action;
      if (!values.empty()) options.outputPath = values[0];
      return std::nullopt;
    };
  };
  const auto to = [&options](Values values) -> OptionFault {
    const std::optional<DisplayForm> form = DisplayFormNamed(values[0]);
    if (!form) {
      std::string fault = "unknown form " + values[0] + " (";
      for (std::string_view name : kDisplayFormNames) {
        fault += std::string(name) + (name == kDisplayFormNames.back() ? ")" : ", ");
      }
      return fault;
    }
    options.action = Action::kTo;
    options.form = *form;
    options.outputPath = values[1];
    return std::nullopt;
  };
  const OptionTable table{
      .options =
          {
              {.name = "/?", .take = answer(Action::kHelp), .answers = true},
              {.name = "-h", .take = answer(Action::kHelp), .answers = true},
              {.name = "--help", .take = answer(Action::kHelp), .answers = true},
              {.name = "--version", .take = answer(Action::kVersion), .answers = true},
              {.name = "--to",
               .values = 2,
               .take = to,
               .missing =
                   "--to needs a form and the name of the file to write (- for standard output)",
               .allowed = form_free},
              {.name = "--ansi", .take = into(Action::kAnsi), .allowed = screen_free},
              {.name = "--png",
               .values = 1,
               .take = into(Action::kPng),
               .missing = "--png needs the name of the PNG file to write",
               .allowed = screen_free},
              {.name = "--html",
               .values = 1,
               .take = into(Action::kHtml),
               .missing = "--html needs the name of the HTML file to write (- for standard output)",
               .allowed = screen_free},
          },
      .unknown = [](const std::string& arg) { return "unknown option " + arg; },
  };
  const OptionsRead read = ReadOptions(table, args);
  if (read.fault) {
    error = *read.fault;
    return std::nullopt;
  }
  if (read.answered) return options;
  if (read.operands.size() != 1) {
    error = read.operands.empty() ? "no file to show" : "only one file can be shown at a time";
    return std::nullopt;
  }
  options.file = read.operands[0];
  return options;
}

}  // namespace quorl
