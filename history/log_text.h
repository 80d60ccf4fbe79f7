// The history log's texts are UTF-8; the board's are code page 437.
#ifndef QUORL_HISTORY_LOG_TEXT_H_
#define QUORL_HISTORY_LOG_TEXT_H_

#include <string>
#include <string_view>

namespace quorl {

// A board text (a door's name, a caller) as the log writes it: each byte as
// the character the VGA font draws for it (display/cp437.h).
std::string LogText(std::string_view cp437);
// The same appended to `utf8`.
void AppendLogText(std::string_view cp437, std::string& utf8);

// A log text shown on the board's screens: each character as the code page
// 437 byte that draws it, "?" for one that none draws or a byte that is no
// UTF-8. LogText's texts come back as they were, but for byte 0x00 (drawn as
// a blank, so shown as one).
std::string BoardText(std::string_view utf8);

// A text of the log or the settings as a board's screen shows it (the
// bulletins): BoardText, then every byte that could become a display code or
// terminal sequence as "?" (ReplaceUnsafeBytes, board/shown_text.h).
std::string ShownBoardText(std::string_view utf8);

// A log text for a terminal or a spreadsheet, as the board's lists show
// texts (quorlstat): BoardText's characters in the VGA font's glyphs, UTF-8.
// A control character (C0, DEL or C1), a character that code page 437 has
// not and bytes that are no UTF-8 become "?"; nothing of it can act on a
// terminal, and each character takes one column. quorl's own texts come
// back as they were logged.
std::string ShownLogText(std::string_view utf8);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_TEXT_H_
