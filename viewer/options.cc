/*
 * Turns the argument list into a ViewerOptions and fits the usage text to the build. The arguments
 * are walked once from left to right: an option that takes values consumes the ones after it, and
 * what is not an option is collected as a file name. The action starts as kShow and also records
 * whether an output form was chosen, so a second choice is refused. Files are counted after the
 * walk, which lets help and version return without one.
 */
#include "viewer/options.h"

#include "display/png_writer.h"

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
  ViewerOptions options;
  std::vector<std::string> files;
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before the next branch, which would take /? for a file name because it has no leading
    // dash.
    if (!only_files && arg == "/?") {
      return ViewerOptions{ViewerOptions::Action::kHelp, "", "", {}};
    } else if (only_files || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "-h" || arg == "--help") {
      return ViewerOptions{ViewerOptions::Action::kHelp, "", "", {}};
    } else if (arg == "--version") {
      return ViewerOptions{ViewerOptions::Action::kVersion, "", "", {}};
    } else if (arg == "--to") {
      if (options.action != ViewerOptions::Action::kShow) {
        error = "choose one of --ansi, --png, --html and --to";
        return std::nullopt;
      }
      // Both values must follow: for A.BBS --to pipe, i is 1 and 1 + 2 reaches the size 3, so it
      // is refused.
      if (i + 2 >= args.size()) {
        error = "--to needs a form and the name of the file to write (- for standard output)";
        return std::nullopt;
      }
      // The increment leaves i on the form's name, which the message below prints.
      const std::optional<DisplayForm> form = DisplayFormNamed(args[++i]);
      if (!form) {
        error = "unknown form " + args[i] + " (";
        for (std::string_view name : kDisplayFormNames) {
          error += std::string(name) + (name == kDisplayFormNames.back() ? ")" : ", ");
        }
        return std::nullopt;
      }
      options.action = ViewerOptions::Action::kTo;
      options.form = *form;
      options.outputPath = args[++i];
    } else if (arg == "--ansi" || arg == "--png" || arg == "--html") {
      if (options.action == ViewerOptions::Action::kTo) {
        error = "choose one of --ansi, --png, --html and --to";
        return std::nullopt;
      }
      if (options.action != ViewerOptions::Action::kShow) {
        error = "choose one of --ansi, --png and --html";
        return std::nullopt;
      }
      if (arg == "--ansi") {
        options.action = ViewerOptions::Action::kAnsi;
      } else if (i + 1 < args.size()) {
        options.action =
            arg == "--png" ? ViewerOptions::Action::kPng : ViewerOptions::Action::kHtml;
        options.outputPath = args[++i];
      } else {
        error = arg == "--png" ? "--png needs the name of the PNG file to write"
                               : "--html needs the name of the HTML file to write (- for "
                                 "standard output)";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (files.size() != 1) {
    error = files.empty() ? "no file to show" : "only one file can be shown at a time";
    return std::nullopt;
  }
  options.file = files[0];
  return options;
}

}  // namespace quorl
