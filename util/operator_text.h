// Texts in the lines for the operator on standard error: every path and
// value of the operator's making in quotes, so that a blank at either end
// shows, and every control byte written out, so that each line stays one
// line on the terminal.
#ifndef QUORL_UTIL_OPERATOR_TEXT_H_
#define QUORL_UTIL_OPERATOR_TEXT_H_

#include <string>
#include <string_view>

namespace quorl {

// `text` with each control byte (below 0x20, and DEL) shown as its value in
// hexadecimal between angle brackets: a line feed is "<0A>".
std::string OnOneLine(std::string_view text);

// `text` on one line, in single quotes: 'BBS '.
std::string Quoted(std::string_view text);

// A path on this machine as its operator writes it: with "\" between the
// parts on Windows, as given elsewhere.
std::string ShownPath(std::string_view path);

// A file as the system or the board names it, and in parentheses where it
// lies on this machine when that is known and differs: "'NAME' ('PATH')".
// A board's name that only spells the path in its own way (a "\" for each
// "/", letters in another case: '/srv/bbs\DISP' for '/srv/bbs/disp') is
// shown as the path alone.
std::string NameAndPath(std::string_view name, std::string_view path);

// Whether two spellings of a path are the same to this machine's operator:
// equal, or on Windows equal but for "/" and "\".
bool SameShownPath(std::string_view a, std::string_view b);

}  // namespace quorl

#endif  // QUORL_UTIL_OPERATOR_TEXT_H_
