// A field of CSV (RFC 4180), the one rule by which the history log and
// quorlstat's CSV write a text field.
#ifndef QUORL_UTIL_CSV_FIELD_H_
#define QUORL_UTIL_CSV_FIELD_H_

#include <string>
#include <string_view>

namespace quorl {

// Appends `text` to `line` as one field: as it is, or, when it holds a comma,
// a quote, a CR or an LF, in quotes with its quotes doubled.
void AppendCsvField(std::string_view text, std::string& line);

// Appends `text` as a field that a spreadsheet shows rather than computes:
// a text that begins with "=", "+", "-", "@", a tab or a CR (a formula to a
// spreadsheet) after a single quote, then as AppendCsvField.
void AppendSpreadsheetField(std::string_view text, std::string& line);

}  // namespace quorl

#endif  // QUORL_UTIL_CSV_FIELD_H_
