#include "viewer/run.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "display/board_code_parser.h"
#include "display/display_form.h"
#include "display/png_writer.h"
#include "display/terminal_writer.h"
#include "publish/publish.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/program_shell.h"
#include "viewer/options.h"

namespace quorl {
namespace {

using Action = ViewerOptions::Action;

// The file is read through a buffer of this size, whatever its own.
constexpr std::size_t kPieceBytes = 1 << 16;

[[noreturn]] void CannotRead(const std::string& file, std::string_view reason) {
  throw FatalError(error_text::kPathFileAccess, site::kOpenForReading,
                   "cannot read " + file + ": " + std::string(reason));
}

// Opens the display file; anything but a regular file is refused, so that a
// FIFO or a device is never waited on.
std::unique_ptr<ReadableFile> OpenDisplayFile(Host& host, const std::string& file) {
  std::unique_ptr<ReadableFile> opened;
  if (int err = host.OpenFile(file, &opened)) {
    const bool other = err == EACCES && host.Inspect(file).kind == EntryInfo::kOther;
    CannotRead(file, other ? "not a regular file" : ErrnoReason(err));
  }
  return opened;
}

// Reads the file to its end (or its 0x1A) into `writer`, a piece at a time.
void ReadDisplayFile(ReadableFile& input, const std::string& file, DisplayWriter& writer) {
  BoardCodeParser parser(writer);
  std::string piece(kPieceBytes, '\0');
  for (;;) {
    std::size_t count = 0;
    if (int err = input.Read(piece.data(), piece.size(), &count))
      CannotRead(file, ErrnoReason(err));
    if (count == 0 || !parser.Feed(std::string_view(piece.data(), count))) break;
  }
  parser.Finish();
}

// The display file as a screen: read from the file opened first, and
// opened afresh each time it is read again (a web page's survey, a title
// too long for the survey to keep).
Rendering DisplayFileScreen(Host& host, std::unique_ptr<ReadableFile>& input,
                            const std::string& file) {
  Rendering rendering;
  rendering.tokens = [&host, &input, &file](DisplayWriter& writer) {
    std::unique_ptr<ReadableFile> read = std::move(input);
    if (read == nullptr) read = OpenDisplayFile(host, file);
    ReadDisplayFile(*read, file, writer);
  };
  return rendering;
}

// A file that quorlview writes is named as the operator gave it.
std::string CannotWrite(const std::string& path, int err, std::string_view reason) {
  return "cannot write " + path + ": " + (err != 0 ? ErrnoReason(err) : std::string(reason));
}

// The one destination of the run: standard output, or the file named.
Destination RunDestination(const ScreenForm& form, const std::string& path, ByteSink* out) {
  if (out != nullptr) return Destination(form, *out);
  return Destination(form, path, [path](int err, std::string_view reason) {
    return CannotWrite(path, err, reason);
  });
}

// Shows or writes the screen in the form of `options`. A form that writes
// bright backgrounds dark says so once on `err`.
void Publish(Host& host, std::unique_ptr<ReadableFile> input, const ViewerOptions& options,
             ByteSink& out, ByteSink& err) {
  const std::string& file = options.file;
  PublishOptions publish_options;
  publish_options.date = input->LastChanged();
  publish_options.namedAfter = file;
  publish_options.pageWidth = PageWidth::kFitsTheScreen;  // read on any screen, a phone's too
  bool dark = false;
  publish_options.onBrightBackgroundDropped = [&dark] { dark = true; };
  ScreenForm form = options.form;
  ByteSink* stream = options.outputPath == "-" ? &out : nullptr;
  switch (options.action) {
    case Action::kShow:
      form = MakeWriter([](ByteSink& sink) { return std::make_unique<TerminalWriter>(sink); });
      stream = &out;
      break;
    case Action::kAnsi:
      form = DisplayForm::kAnsi;
      stream = &out;
      break;
    case Action::kHtml:
      form = DisplayForm::kHtml;
      break;
    case Action::kPng:
      form =
          MakeWriter([&file](ByteSink& sink) { return std::make_unique<PngWriter>(sink, file); });
      stream = nullptr;  // a picture always goes into its file
      break;
    case Action::kTo:
    case Action::kHelp:
    case Action::kVersion:
      break;
  }
  PublishScreen(host, DisplayFileScreen(host, input, file),
                {RunDestination(form, options.outputPath, stream)}, publish_options);
  if (dark) {
    err.Append("quorlview: " + file + " has bright backgrounds, written dark in the " +
               std::string(DisplayFormName(options.form)) + " form\n");
  }
}

// The run once the options are read.
RunEnd Show(Host& host, const ViewerOptions& options, ByteSink& out, ByteSink& err) {
  switch (options.action) {
    case Action::kHelp:
      return RunEnd::Answer::kHelp;
    case Action::kVersion:
      return RunEnd::Answer::kVersion;
    case Action::kPng:
      if (!PngBuiltIn())
        throw FatalError(error_text::kIllegalFunctionCall, site::kWriteFile, kPngNotBuiltIn);
      break;
    case Action::kShow:
    case Action::kAnsi:
    case Action::kHtml:
    case Action::kTo:
      break;
  }

  std::unique_ptr<ReadableFile> input = OpenDisplayFile(host, options.file);
  const bool to_file = options.action == Action::kPng ||
                       ((options.action == Action::kHtml || options.action == Action::kTo) &&
                        options.outputPath != "-");
  if (to_file && input->SameFileAs(options.outputPath)) {
    const std::string what = options.action == Action::kPng ? "PNG"
                             : options.action == Action::kHtml
                                 ? "page"
                                 : std::string(DisplayFormName(options.form)) + " form";
    return BadUsage{"will not write the " + what + " over " + options.file, false};
  }
  Publish(host, std::move(input), options, out, err);
  return kExitOk;
}

}  // namespace

RunEnd QuorlviewRun(Host& host, const std::vector<std::string>& args, ByteSink& out,
                    ByteSink& err) {
  std::string error;
  const std::optional<ViewerOptions> options = ParseViewerOptions(args, error);
  if (!options) return BadUsage{error};
  return Show(host, *options, out, err);
}

}  // namespace quorl
