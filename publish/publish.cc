#include "publish/publish.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "display/board_code_writer.h"
#include "display/fan_out_writer.h"
#include "display/html_page_writer.h"
#include "display/screen_survey.h"
#include "util/date_text.h"

namespace quorl {
namespace {

bool WritesPage(const Destination& destination) {
  const ScreenForm& form = destination.form;
  return !form.boardCodes && !form.makeWriter && form.display == DisplayForm::kHtml;
}

// The web page of a surveyed screen: its title is the survey's, or the
// untitled name, or, when the survey had to cut it, the screen's title line
// rendered once more into the page's head, however long it is.
std::unique_ptr<DisplayWriter> SurveyedPage(ByteSink& out, const ScreenSurvey& survey,
                                            const std::string& untitled,
                                            const Rendering& rendering, PageWidth width) {
  if (survey.title().empty()) {
    return std::make_unique<HtmlPageWriter>(out, untitled, survey.clearScreens(), width);
  }
  if (!survey.titleCut()) {
    return std::make_unique<HtmlPageWriter>(out, survey.title(), survey.clearScreens(), width);
  }
  return std::make_unique<HtmlPageWriter>(
      out,
      [&](ByteSink& sink) {
        ScreenTitleWriter title(sink, survey.titleLine());
        rendering.tokens(title);
      },
      survey.clearScreens(), width);
}

}  // namespace

void PublishScreen(Host& host, const Rendering& rendering,
                   const std::vector<Destination>& destinations, const PublishOptions& options) {
  if (destinations.empty()) return;
  FormOptions shared;
  shared.pipeClear = options.pipeClear;
  shared.sauce = options.sauce;
  shared.date = options.date ? SauceDateText(*options.date) : "";
  shared.title = options.title;
  shared.clearScreens = options.clearScreens;
  shared.pageWidth = options.pageWidth;
  shared.onBrightBackgroundDropped = options.onBrightBackgroundDropped;
  // A web page needs the title and the clear screens before the screen's
  // first token: a screen that does not give them is looked at first.
  ScreenSurvey survey;
  const bool surveyed =
      options.title.empty() && std::any_of(destinations.begin(), destinations.end(), WritesPage);
  if (surveyed) {
    (rendering.head ? rendering.head : rendering.tokens)(survey);
    shared.title = survey.title();
    shared.clearScreens = survey.clearScreens();
  }

  // Every file is open before the screen is rendered; each is put in place
  // only when all are written.
  std::vector<std::unique_ptr<ReplacementFile>> files(destinations.size());
  for (size_t i = 0; i < destinations.size(); ++i) {
    const Destination& destination = destinations[i];
    if (destination.stream != nullptr) continue;
    files[i] = destination.target
                   ? std::make_unique<ReplacementFile>(host, destination.path, *destination.target,
                                                       destination.failureDetail)
                   : std::make_unique<ReplacementFile>(host, destination.path, destination.path,
                                                       destination.failureDetail);
  }
  std::vector<std::unique_ptr<DisplayWriter>> writers;
  std::vector<TextWriter*> board_code_files;  // rendered straight into
  for (size_t i = 0; i < destinations.size(); ++i) {
    const Destination& destination = destinations[i];
    ByteSink& out = files[i] ? static_cast<ByteSink&>(*files[i]) : *destination.stream;
    if (destination.form.boardCodes) {
      assert(files[i] && "the board's codes go into a file");
      if (rendering.boardCodes) {
        board_code_files.push_back(&files[i]->writer());
      } else {
        writers.push_back(std::make_unique<BoardCodeWriter>(files[i]->writer()));
      }
    } else if (destination.form.makeWriter) {
      writers.push_back(destination.form.makeWriter(out));
    } else {
      FormOptions own = shared;
      own.untitled =
          UntitledName(options.namedAfter.empty() ? destination.path : options.namedAfter);
      writers.push_back(surveyed && WritesPage(destination)
                            ? SurveyedPage(out, survey, own.untitled, rendering, options.pageWidth)
                            : NewFormWriter(destination.form.display, out, own));
    }
  }
  for (TextWriter* file : board_code_files) {
    BoardCodeOutput out(*file);
    rendering.boardCodes(out);
  }
  if (!writers.empty()) {
    assert(rendering.tokens && "a screen in the display forms is rendered as tokens");
    FanOutWriter all(writers);
    rendering.tokens(all);
  }
  writers.clear();
  for (const auto& file : files) {
    if (file) file->Commit();
  }
}

std::string UntitledName(const std::string& path) {
  std::string name;
  for (char c : LastPartOf(path)) {
    if (c >= ' ' && c < '\x7f') name.push_back(c);
  }
  return name;
}

}  // namespace quorl
