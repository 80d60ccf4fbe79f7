// Which rule shows a text safely in each output, and why. A door's name, a
// caller's name and every line of the log are hostile: in no output may they
// become a code (a board's, a terminal's, a spreadsheet's, a page's) or break
// a line or a column. Each output has one rule, kept in its own file; an
// output that is added picks its rule here, and a new rule gets a file of its
// own and a line here, never a copy.
//
// - The board's own codes (DOORS.BBS, a bulletin's .BBS): ReplaceUnsafeBytes
//   (board/shown_text.h), a control byte, DEL and "@" as "?", since the
//   board reads "@" codes and control bytes in them; and ShownName
//   (board/door_list.h), CR and LF in a door's name as blanks, so that a
//   door list's frame stays whole.
// - The settings' board forms (ANSI, UTF-8 ANSI, pipe, Ctrl-A, PCBoard):
//   InertText (display/inert_text.h) in each form's writer, "|", "@", a
//   capital after "%" and the control bytes made inert, since the board
//   reads its own codes (pipe, @, Ctrl-A, heart, MCI) in every form it shows.
// - A log text on a board's screen (the bulletins): ShownBoardText
//   (history/log_text.h), BoardText into code page 437 and then as the
//   board's own codes: the log is UTF-8, the screens code page 437.
// - The terminal (quorlstat's tables): ShownLogText (history/log_text.h),
//   BoardText's characters in the VGA font's glyphs and "?" for a control
//   character (C0, DEL, C1) or a byte that is no UTF-8: no byte may act on
//   the terminal, and each character takes one column.
// - CSV (quorlstat --csv): ShownLogText, then AppendSpreadsheetField
//   (util/csv_field.h), a formula after a single quote and quoted as RFC
//   4180: a spreadsheet computes a field that starts with "=", "+", "-" or
//   "@", and it is shown on a terminal too.
// - The log itself (QUORL.LOG): LogText (history/log_text.h), each byte as
//   its glyph, then AppendCsvField (util/csv_field.h): a record stays one
//   line of five or seven fields and reads back as it was written.
// - JSON (quorlstat --json): nlohmann's escapes, then TerminalSafeJson
//   (history/report_json.h), DEL and the C1 controls as \u escapes: the same
//   data, and no byte of it can act on a terminal that shows it.
// - The web page (quorlstat --html, [web]): AppendHtmlText
//   (display/html_text.h), HtmlEntity's references, a control byte as its
//   VGA picture, the C1 controls and the turns of the text's direction as
//   U+FFFD: no text becomes markup or turns the page's text around.
// - The door lists' page (the HTML form): HtmlEntity (display/html_text.h)
//   in display/html_page_writer.cc, for the same reason.
// - The operator's lines (standard error): OnOneLine and Quoted
//   (util/operator_text.h), a control byte as "<0A>" and a value in quotes:
//   each line stays one line, and a blank at either end shows.
#ifndef QUORL_HISTORY_SHOWN_SAFELY_H_
#define QUORL_HISTORY_SHOWN_SAFELY_H_

#include "board/door_list.h"
#include "board/shown_text.h"
#include "display/html_text.h"
#include "display/inert_text.h"
#include "history/log_text.h"
#include "history/report_json.h"
#include "util/csv_field.h"
#include "util/operator_text.h"

#endif  // QUORL_HISTORY_SHOWN_SAFELY_H_
