#include "board/list_forms.h"

#include <cassert>

namespace quorl {

std::vector<Destination> FormDestinations(std::span<const ListForm> forms) {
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

void WriteListForm(Host& host, const Settings& settings, size_t i, Date today,
                   const Rendering& screen) {
  assert(i < settings.lists.size());
  PublishScreen(host, screen, FormDestinations(std::span(settings.lists).subspan(i, 1)),
                SettingsPublishOptions(settings, today));
}

}  // namespace quorl
