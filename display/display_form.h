// The forms a screen can be written in besides the board's own codes, by the
// names the settings file and quorlview give them.
#ifndef QUORL_DISPLAY_DISPLAY_FORM_H_
#define QUORL_DISPLAY_DISPLAY_FORM_H_

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/display_writer.h"
#include "display/html_page_writer.h"
#include "util/byte_sink.h"

namespace quorl {

enum class DisplayForm {
  kAnsi,     // code page 437 with ANSI colours, 0x1A and SAUCE (.ans)
  kAscii,    // the characters alone (.asc)
  kUtf8,     // ANSI colours with UTF-8 characters, no SAUCE (.utf8ans)
  kHtml,     // a web page
  kCtrlA,    // Synchronet's Ctrl-A codes
  kPipe,     // pipe codes |00-|23 (Mystic, Renegade, WWIV, ENiGMA)
  kPcboard,  // PCBoard's @X codes
};

inline constexpr std::array<std::string_view, 7> kDisplayFormNames = {
    "ansi", "ascii", "utf8", "html", "ctrl_a", "pipe", "pcboard"};

inline std::string_view DisplayFormName(DisplayForm form) {
  return kDisplayFormNames[static_cast<size_t>(form)];
}

inline std::optional<DisplayForm> DisplayFormNamed(std::string_view name) {
  for (size_t i = 0; i < kDisplayFormNames.size(); ++i) {
    if (kDisplayFormNames[i] == name) return static_cast<DisplayForm>(i);
  }
  return std::nullopt;
}

// What the pipe form writes for a clear screen unless told otherwise: the
// ANSI sequence, which ENiGMA, WWIV, Mystic and Synchronet pass on to the
// caller's terminal (a form feed clears only on Synchronet, |CL only on
// Mystic).
inline constexpr const char kDefaultPipeClear[] = "\x1b[2J\x1b[H";

// What some forms need to know about the screen besides its tokens.
struct FormOptions {
  // What the pipe form writes for a clear screen.
  std::string pipeClear = kDefaultPipeClear;
  // Whether the ansi form ends with the 0x1A byte and the SAUCE record (WWIV
  // shows the record as a line of text).
  bool sauce = true;
  // The screen's title in code page 437 (the web page's <title>, SAUCE's
  // title), or empty to take it from the screen's first words (the web page
  // then holds back the screen's tokens until the line with the title has
  // ended, or at most kTitleLookAheadBytes of them).
  std::string title;
  // The title used when the screen holds no words.
  std::string untitled = "untitled";
  // SAUCE's date, CCYYMMDD, or empty.
  std::string date;
  // How many clear screens the screen holds (the web page shows only what
  // follows the last one).
  size_t clearScreens = 0;
  // The web page's width (html_page_writer.h).
  PageWidth pageWidth = PageWidth::kFixed;
  // Called once, when the pipe or Ctrl-A form first writes a bright
  // background (8-F) in its dark form, as those codes have no other.
  std::function<void()> onBrightBackgroundDropped;
};

// How much of a screen the web page holds back to find its title.
inline constexpr size_t kTitleLookAheadBytes = 64 * 1024;

// A writer of `form` that writes into `out`.
std::unique_ptr<DisplayWriter> NewFormWriter(DisplayForm form, ByteSink& out,
                                             const FormOptions& options);

}  // namespace quorl

#endif  // QUORL_DISPLAY_DISPLAY_FORM_H_
