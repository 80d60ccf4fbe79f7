// Publishing a screen: one rendering written into every destination that
// asks for it (a file replaced whole, or a stream such as standard output),
// each in its own form. The door lists, the bulletins and quorlview's
// outputs all go out through here.
#ifndef QUORL_PUBLISH_PUBLISH_H_
#define QUORL_PUBLISH_PUBLISH_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display_form.h"
#include "display/display_tokens.h"
#include "display/display_writer.h"
#include "host/host.h"
#include "util/byte_sink.h"
#include "util/files.h"

namespace quorl {

class BoardCodeOutput;  // display/board_code_writer.h

// A screen, which can be rendered more than once: into the board's own codes
// straight into a file (at the speed of plain text), and as tokens into any
// writer, Finish included. Either may be empty where no destination needs
// it; without the first, the board's codes are the tokens through a
// BoardCodeWriter.
struct Rendering {
  std::function<void(BoardCodeOutput&)> boardCodes;
  std::function<void(DisplayWriter&)> tokens;
  // The screen's first lines as tokens, as far as its title's line, with
  // every clear screen the screen holds: where it is given, a web page is
  // titled from them, and the screen is not rendered a second time for that.
  std::function<void(DisplayWriter&)> head;
};

// The rendering of a screen template: `render(out)` puts the screen into an
// output of pieces (RenderDoorScreen and the like). `render` is copied.
// TokenRendering renders it only as tokens (for destinations in the display
// forms), BoardCodeRendering only in the board's codes (for destinations in
// them alone), RenderingOf both. The last two need the board's codes'
// output (display/board_code_writer.h) where they are used.
template <typename Render>
Rendering TokenRendering(const Render& render) {
  Rendering rendering;
  rendering.tokens = [render](DisplayWriter& writer) {
    TokenOutput out(writer);
    render(out);
  };
  return rendering;
}
template <typename Render>
Rendering BoardCodeRendering(const Render& render) {
  Rendering rendering;
  rendering.boardCodes = [render](BoardCodeOutput& out) { render(out); };
  return rendering;
}
template <typename Render>
Rendering RenderingOf(const Render& render) {
  Rendering rendering = TokenRendering(render);
  rendering.boardCodes = BoardCodeRendering(render).boardCodes;
  return rendering;
}

// The board's own codes, as DOORS.BBS holds them.
struct BoardCodes {};

// Makes the writer of a form of a program's own (quorlview's picture and its
// terminal) into `out`.
using MakeWriter = std::function<std::unique_ptr<DisplayWriter>(ByteSink& out)>;

// The form a screen is written in: the board's own codes, one of the
// display forms, or a writer of the program's own.
struct ScreenForm {
  ScreenForm(BoardCodes) : boardCodes(true) {}
  ScreenForm(DisplayForm form) : display(form) {}
  ScreenForm(MakeWriter make) : makeWriter(std::move(make)) {}

  bool boardCodes = false;
  DisplayForm display = DisplayForm::kAnsi;  // unless one of the others
  MakeWriter makeWriter;
};

// Where a screen goes, and in which form: a file, replaced whole
// (ReplacementFile: a reader sees the old file or the new one) and named to
// the operator by its path, or a stream that takes the screen as it comes.
struct Destination {
  // `failure_detail`: the operator's detail of a failure on the file; by
  // default the board's (FileDetail).
  Destination(ScreenForm form, std::string path, ReplaceFailureDetail failure_detail = {})
      : form(std::move(form)), path(std::move(path)), failureDetail(std::move(failure_detail)) {}
  Destination(ScreenForm form, ByteSink& stream) : form(std::move(form)), stream(&stream) {}
  // A file found already (the board's own, by its rules for names): `path`
  // is then the name the operator knows it by.
  Destination(ScreenForm form, std::string name, ReplaceTarget target)
      : form(std::move(form)), path(std::move(name)), target(std::move(target)) {}

  ScreenForm form;
  std::string path;
  ByteSink* stream = nullptr;
  std::optional<ReplaceTarget> target;
  ReplaceFailureDetail failureDetail;
};

// What the forms take from the screen as a whole and from its publisher.
struct PublishOptions {
  // The day SAUCE records; none when it cannot be told.
  std::optional<Date> date;
  // The screen's title in code page 437 and the clear screens it holds; with
  // no title, the screen is surveyed for both when a web page is written
  // (ScreenSurvey), and the .ANS form finds its own.
  std::string title;
  std::size_t clearScreens = 0;
  // The file a screen without a title is named after (UntitledName); empty:
  // each destination's own file.
  std::string namedAfter;
  std::string pipeClear = kDefaultPipeClear;
  bool sauce = true;
  // The web page's width (html_page_writer.h).
  PageWidth pageWidth = PageWidth::kFixed;
  // Called once when the pipe or Ctrl-A form writes a bright background dark.
  std::function<void()> onBrightBackgroundDropped;
};

// Writes the screen into each of `destinations`. Every file is opened first;
// the destinations in the board's codes are rendered straight into theirs,
// the others share one rendering of tokens; the files are put in place only
// once all are written. A failure is fatal (FatalError) and leaves every old
// file whole and no scratch file behind.
void PublishScreen(Host& host, const Rendering& rendering,
                   const std::vector<Destination>& destinations, const PublishOptions& options);

// The name a screen without a title goes by (SAUCE's title, the web page's
// <title>): its file's own name, in printable ASCII.
std::string UntitledName(const std::string& path);

}  // namespace quorl

#endif  // QUORL_PUBLISH_PUBLISH_H_
