#include "util/csv_field.h"

namespace quorl {

void AppendCsvField(std::string_view text, std::string& line) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void AppendSpreadsheetField(std::string_view text, std::string& line) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) {
    std::string guarded = "'";
    guarded += text;
    AppendCsvField(guarded, line);
    return;
  }
  AppendCsvField(text, line);
}

}  // namespace quorl
