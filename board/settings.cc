// Stands in for the settings parser until it lands: no settings file.
#include "board/settings.h"

namespace quorl {

Settings ReadSettings(Host& /*host*/) { return Settings{}; }

Settings ParseSettings(std::string_view /*text*/, std::string_view path) {
  Settings settings;
  settings.path = std::string(path);
  return settings;
}

}  // namespace quorl
