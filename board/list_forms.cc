#include "board/list_forms.h"

#include <cstdio>

#include "display/screen_survey.h"
#include "util/files.h"
#include "util/text_writer_sink.h"

namespace quorl {
namespace {

// What a form takes from the screen as a whole: its title (SAUCE, the web
// page's <title>) and how often it clears. Looked at only when a form needs
// it.
FormOptions ScreenOptions(const Settings& settings, Date today, const RenderScreen& render) {
  FormOptions options;
  options.pipeClear = settings.pipeClear;
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.year, today.month, today.day);
  options.date = date;
  for (const ListForm& list : settings.lists) {
    if (list.form == DisplayForm::kHtml) {
      ScreenSurvey survey;
      render(survey);
      options.title = survey.title();
      options.clearScreens = survey.clearScreens();
      break;
    }
  }
  return options;
}

// The name SAUCE and the web page fall back on: the file's own name.
std::string FileNameOf(const std::string& path) {
  std::string name;
  for (char c : LastPartOf(path)) {
    if (c >= ' ' && c < '\x7f') name.push_back(c);
  }
  return name;
}

}  // namespace

void WriteScreenForm(Host& host, DisplayForm form, const std::string& path,
                     const FormOptions& options, const RenderScreen& render) {
  ReplaceFile(host, path, path, [&](TextWriter& file) {
    TextWriterSink sink(file);
    FormOptions own = options;
    own.untitled = FileNameOf(path);
    const auto writer = NewFormWriter(form, sink, own);
    render(*writer);
  });
}

void WriteListForms(Host& host, const Settings& settings, Date today, const RenderScreen& render) {
  if (settings.lists.empty()) return;
  const FormOptions options = ScreenOptions(settings, today, render);
  for (const ListForm& list : settings.lists) {
    WriteScreenForm(host, list.form, list.path, options, render);
  }
}

}  // namespace quorl
