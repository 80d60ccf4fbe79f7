// The door list in the forms the settings name ([lists]), beside the board's
// own DOORS.BBS.
#ifndef QUORL_BOARD_LIST_FORMS_H_
#define QUORL_BOARD_LIST_FORMS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/settings.h"
#include "display/display_writer.h"
#include "host/host.h"

namespace quorl {

// Puts a screen's tokens into a writer, Finish included.
using RenderScreen = std::function<void(DisplayWriter&)>;

// Writes the screen that `render` makes in every form of `settings.lists`,
// each file replaced whole (a reader sees the old file or the new one).
// `today` dates the forms that carry a date (SAUCE).
void WriteListForms(Host& host, const Settings& settings, Date today, const RenderScreen& render);

// Writes the screen that `render` makes in each of `forms`: the screen is
// rendered once, its tokens handed to every form's writer, each streaming
// into its own scratch file; the files are put in place once all are
// written. Each form's untitled name is its file's (UntitledName).
void WriteScreenForms(Host& host, const std::vector<ListForm>& forms, const FormOptions& options,
                      const RenderScreen& render);


}  // namespace quorl

#endif  // QUORL_BOARD_LIST_FORMS_H_
