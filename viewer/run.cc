#include "viewer/run.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "display/ans_file_writer.h"
#include "display/board_code_parser.h"
#include "display/display_form.h"
#include "display/html_page_writer.h"
#include "display/png_writer.h"
#include "display/screen_survey.h"
#include "display/terminal_writer.h"
#include "util/date_text.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "viewer/options.h"
#include "viewer/output_file.h"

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

// The SAUCE record's date, CCYYMMDD; empty when it cannot be told.
std::string SauceDate(std::optional<Date> date) {
  return date ? SauceDateText(*date) : "";
}

void ShowOnTerminal(ReadableFile& input, const std::string& file, Output& out) {
  TerminalWriter writer(out);
  ReadDisplayFile(input, file, writer);
}

void WriteAnsFile(ReadableFile& input, const std::string& file, Output& out) {
  AnsFileWriter writer(out, UntitledName(file), SauceDate(input.LastChanged()));
  ReadDisplayFile(input, file, writer);
}

// The page's head comes first, with the title: the file is read once to
// survey it and once to write it (and once more for a title too long for
// the survey to keep).
void WritePage(Host& host, ReadableFile& input, const ViewerOptions& options, Output& out) {
  const std::string& file = options.file;
  ScreenSurvey survey;
  ReadDisplayFile(input, file, survey);
  const std::function<void(ByteSink&)> title = [&](ByteSink& sink) {
    if (survey.title().empty()) {
      sink.Append(UntitledName(file));
    } else if (!survey.titleCut()) {
      sink.Append(survey.title());
    } else {
      ScreenTitleWriter writer(sink, survey.titleLine());
      ReadDisplayFile(*OpenDisplayFile(host, file), file, writer);
    }
  };
  std::unique_ptr<ReadableFile> again = OpenDisplayFile(host, file);
  if (options.outputPath == "-") {
    HtmlPageWriter writer(out, title, survey.clearScreens());
    ReadDisplayFile(*again, file, writer);
    return;
  }
  OutputFile page(host, options.outputPath);
  HtmlPageWriter writer(page, title, survey.clearScreens());
  ReadDisplayFile(*again, file, writer);
  page.Commit();
}

// Any other form, into standard output or a file. A form that writes bright
// backgrounds dark says so once on `err`.
void WriteForm(Host& host, ReadableFile& input, const ViewerOptions& options, Output& out,
               ByteSink& err) {
  FormOptions form_options;
  form_options.untitled = UntitledName(options.file);
  form_options.date = SauceDate(input.LastChanged());
  bool dark = false;
  form_options.onBrightBackgroundDropped = [&dark] { dark = true; };
  const auto write = [&](ByteSink& sink) {
    const std::unique_ptr<DisplayWriter> writer = NewFormWriter(options.form, sink, form_options);
    ReadDisplayFile(input, options.file, *writer);
  };
  if (options.outputPath == "-") {
    write(out);
  } else {
    OutputFile file(host, options.outputPath);
    write(file);
    file.Commit();
  }
  if (dark) {
    err.Append("quorlview: " + options.file + " has bright backgrounds, written dark in the " +
               std::string(DisplayFormName(options.form)) + " form\n");
  }
}

void WritePicture(Host& host, ReadableFile& input, const ViewerOptions& options) {
  OutputFile picture(host, options.outputPath);
  PngWriter writer(picture, options.file);
  ReadDisplayFile(input, options.file, writer);
  picture.Commit();
}

// The run once the options are read; gives the exit status.
int Show(Host& host, const ViewerOptions& options, Output& out, ByteSink& err) {
  switch (options.action) {
    case Action::kHelp:
      out.Append(ViewerUsage());
      return kExitOk;
    case Action::kVersion:
      out.Append("quorlview " QUORL_VERSION "\n");
      return kExitOk;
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
    err.Append("quorlview: will not write the " + what + " over " + options.file + "\n");
    return kExitUsage;
  }
  switch (options.action) {
    case Action::kShow:
      ShowOnTerminal(*input, options.file, out);
      break;
    case Action::kAnsi:
      WriteAnsFile(*input, options.file, out);
      break;
    case Action::kHtml:
      WritePage(host, *input, options, out);
      break;
    case Action::kPng:
      WritePicture(host, *input, options);
      break;
    case Action::kTo:
      if (options.form == DisplayForm::kHtml) {
        WritePage(host, *input, options, out);
      } else {
        WriteForm(host, *input, options, out, err);
      }
      break;
    case Action::kHelp:
    case Action::kVersion:
      break;  // answered above
  }
  return kExitOk;
}

}  // namespace

int Run(Host& host, const std::vector<std::string>& args, Output& out, ByteSink& err) {
  std::string error;
  const std::optional<ViewerOptions> options = ParseViewerOptions(args, error);
  if (!options) {
    err.Append("quorlview: " + error + "\n" + ViewerUsage());
    return kExitUsage;
  }
  try {
    const int status = Show(host, *options, out, err);
    out.Flush();
    return status;
  } catch (const FatalError& failure) {
    err.Append("quorlview: " + failure.detail() + "\n");
  } catch (const std::bad_alloc&) {
    err.Append("quorlview: out of memory\n");
  }
  return kExitFatal;
}

}  // namespace quorl
