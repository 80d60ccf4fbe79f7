// A stand-in until the settings file is read: every setting at its default.
#include "board/settings.h"

namespace quorl {

Settings ReadSettings(Host&) { return Settings{}; }

Settings ParseSettings(std::string_view, std::string_view) { return Settings{}; }

}  // namespace quorl
