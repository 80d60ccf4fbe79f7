#include "board/list_forms.h"

#include <memory>
#include <vector>

#include "display/fan_out_writer.h"
#include "display/screen_survey.h"
#include "util/date_text.h"
#include "util/files.h"

namespace quorl {
namespace {

// What a form takes from the screen as a whole: its title (SAUCE, the web
// page's <title>) and how often it clears. Looked at only when a form needs
// it.
FormOptions ScreenOptions(const Settings& settings, Date today, const RenderScreen& render) {
  FormOptions options;
  options.pipeClear = settings.pipeClear;
  options.sauce = settings.sauce;
  options.date = SauceDateText(today);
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

}  // namespace

void WriteScreenForms(Host& host, const std::vector<ListForm>& forms, const FormOptions& options,
                      const RenderScreen& render) {
  if (forms.empty()) return;
  // Every file is open before the screen is rendered, once, into all of
  // them; each is put in place only when all are written.
  std::vector<std::unique_ptr<ReplacementFile>> files;
  std::vector<std::unique_ptr<DisplayWriter>> writers;
  files.reserve(forms.size());
  writers.reserve(forms.size());
  for (const ListForm& list : forms) {
    files.push_back(std::make_unique<ReplacementFile>(host, list.path, list.path));
    FormOptions own = options;
    own.untitled = UntitledName(list.path);
    writers.push_back(NewFormWriter(list.form, *files.back(), own));
  }
  FanOutWriter all(writers);
  render(all);
  writers.clear();
  for (const auto& file : files) file->Commit();
}

void WriteListForms(Host& host, const Settings& settings, Date today, const RenderScreen& render) {
  if (settings.lists.empty()) return;
  WriteScreenForms(host, settings.lists, ScreenOptions(settings, today, render), render);
}

}  // namespace quorl
