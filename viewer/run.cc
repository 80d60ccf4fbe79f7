#include "viewer/run.h"

#include <filesystem>
#include <optional>

#include "viewer/display_file.h"
#include "viewer/file_io.h"
#include "viewer/html_page.h"
#include "viewer/options.h"
#include "viewer/png_file.h"
#include "viewer/render.h"
#include "viewer/sauce.h"

namespace quorlview {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The screen's own title, or else the file's name (its printable ASCII).
std::string TitleOf(const Screen& screen, const std::string& file) {
  std::string title = ScreenTitle(screen);
  if (title.empty()) {
    for (char c : std::filesystem::path(file).filename().string()) {
      if (c >= ' ' && c < '\x7f') title.push_back(c);
    }
  }
  return title;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Options> options = ParseOptions(args, error);
  if (!options) {
    err << "quorlview: " << error << "\n" << kUsage;
    return kExitUsage;
  }
  const bool to_stdout = options->action == Options::Action::kHtml && options->outputPath == "-";
  switch (options->action) {
    case Options::Action::kHelp:
      out << kUsage;
      return kExitOk;
    case Options::Action::kVersion:
      out << "quorlview " << QUORL_VERSION << "\n";
      return kExitOk;
    case Options::Action::kPng:
      if (!PngBuiltIn()) {
        err << "quorlview: " << kPngNotBuiltIn << "\n";
        return kExitFailure;
      }
      [[fallthrough]];
    case Options::Action::kHtml:
      if (!to_stdout && SameFile(options->outputPath, options->file)) {
        err << "quorlview: will not write the "
            << (options->action == Options::Action::kPng ? "PNG" : "page") << " over "
            << options->file << "\n";
        return kExitUsage;
      }
      break;
    case Options::Action::kShow:
    case Options::Action::kAnsi:
      break;
  }

  std::string bytes;
  if (!ReadWholeFile(options->file, bytes, error)) {
    err << "quorlview: cannot read " << options->file << ": " << error << "\n";
    return kExitFailure;
  }
  const Screen screen = ParseDisplayFile(bytes);

  const bool to_file = options->action == Options::Action::kPng ||
                       (options->action == Options::Action::kHtml && !to_stdout);
  std::string contents;  // of the file to write
  switch (options->action) {
    case Options::Action::kShow:
      out << RenderForTerminal(screen);
      break;
    case Options::Action::kAnsi: {
      const std::string ans = RenderAnsFile(screen);
      out << ans
          << SauceTail({TitleOf(screen, options->file), ModificationDate(options->file), ans.size(),
                        screen.lines.size()});
      break;
    }
    case Options::Action::kHtml:
      contents = RenderHtmlPage(screen, TitleOf(screen, options->file));
      if (to_stdout) out << contents;
      break;
    case Options::Action::kPng: {
      std::optional<std::string> png = RenderPng(RenderAnsFile(screen), error);
      if (!png) {
        err << "quorlview: cannot draw " << options->file << ": " << error << "\n";
        return kExitFailure;
      }
      contents = std::move(*png);
      break;
    }
    case Options::Action::kHelp:
    case Options::Action::kVersion:
      break;  // answered above
  }
  if (to_file && !WriteWholeFile(options->outputPath, contents, error)) {
    err << "quorlview: cannot write " << options->outputPath << ": " << error << "\n";
    return kExitFailure;
  }
  out.flush();
  if (!out) {
    err << "quorlview: cannot write to standard output\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace quorlview
