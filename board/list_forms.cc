/*
 * Turns the list settings into the destinations and options that PublishScreen takes, so one
 * rendered screen serves every form.
 */
#include "board/list_forms.h"

namespace quorl {

// Keeps the order of the forms; their places in the settings file are not carried over.
std::vector<Destination> FormDestinations(const std::vector<ListForm>& forms) {
  std::vector<Destination> destinations;
  destinations.reserve(forms.size());
  for (const ListForm& list : forms) destinations.emplace_back(list.form, list.path);
  return destinations;
}

PublishOptions SettingsPublishOptions(const Settings& settings, Date today) {
  PublishOptions options;
  options.date = today;
  options.pipeClear = settings.pipeClear;
  options.sauce = settings.sauce;
  return options;
}

void WriteListForms(Host& host, const Settings& settings, Date today, const Rendering& screen) {
  PublishScreen(host, screen, FormDestinations(settings.lists),
                SettingsPublishOptions(settings, today));
}

}  // namespace quorl
