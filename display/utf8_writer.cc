#include "display/utf8_writer.h"

#include "display/ans_file_writer.h"
#include "display/cp437.h"
#include "display/inert_text.h"

namespace quorl {

Utf8Writer::Utf8Writer(ByteSink& out) : out_(out), lines_(out, AppendAnsSgr, "\r\n") {}

void Utf8Writer::Text(std::string_view cp437) {
  lines_.BeforeText();
  utf8_.clear();
  AppendCp437Glyphs(InertText(cp437, inert_), utf8_);
  out_.Append(utf8_);
}

}  // namespace quorl
