#include "viewer/run.h"

#include <filesystem>
#include <optional>

#include "viewer/display_file.h"
#include "viewer/file_io.h"
#include "viewer/options.h"
#include "viewer/png_file.h"
#include "viewer/render.h"

namespace quorlview {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Options> options = ParseOptions(args, error);
  if (!options) {
    err << "quorlview: " << error << "\n" << kUsage;
    return kExitUsage;
  }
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
      if (SameFile(options->pngPath, options->file)) {
        err << "quorlview: will not write the PNG over " << options->file << "\n";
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

  if (options->action == Options::Action::kShow) {
    out << RenderForTerminal(screen);
  } else if (options->action == Options::Action::kAnsi) {
    out << RenderAnsFile(screen);
  } else {
    const std::optional<std::string> png = RenderPng(RenderAnsFile(screen), error);
    if (!png) {
      err << "quorlview: cannot draw " << options->file << ": " << error << "\n";
      return kExitFailure;
    }
    if (!WriteWholeFile(options->pngPath, *png, error)) {
      err << "quorlview: cannot write " << options->pngPath << ": " << error << "\n";
      return kExitFailure;
    }
  }
  out.flush();
  if (!out) {
    err << "quorlview: cannot write to standard output\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace quorlview
