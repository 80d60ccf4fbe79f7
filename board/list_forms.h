// The door list in the forms the settings name ([lists]), beside the board's
// own DOORS.BBS.
#ifndef QUORL_BOARD_LIST_FORMS_H_
#define QUORL_BOARD_LIST_FORMS_H_

#include <cstddef>
#include <span>
#include <vector>

#include "board/settings.h"
#include "host/host.h"
#include "publish/publish.h"

namespace quorl {

// The settings' forms as destinations, each its file.
std::vector<Destination> FormDestinations(std::span<const ListForm> forms);

// What the settings say of every form they name ([lists] pipe_clear and
// sauce), with `today` for SAUCE.
PublishOptions SettingsPublishOptions(const Settings& settings, Date today);

// Writes the screen in every form of `settings.lists`, each file replaced
// whole (a reader sees the old file or the new one), rendered once for all.
// `today` dates the forms that carry a date (SAUCE).
void WriteListForms(Host& host, const Settings& settings, Date today, const Rendering& screen);
// The same for the `i`-th form of `settings.lists` alone, so that each form
// can be tried on its own when the others cannot be written.
void WriteListForm(Host& host, const Settings& settings, size_t i, Date today,
                   const Rendering& screen);

}  // namespace quorl

#endif  // QUORL_BOARD_LIST_FORMS_H_
