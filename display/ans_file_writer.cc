#include "display/ans_file_writer.h"

#include <utility>

#include "display/inert_text.h"
#include "display/sauce.h"

namespace quorl {

void AppendAnsSgr(Colour colour, std::string& out) {
  char sequence[16] = {'\x1b', '[', '0', ';'};
  char* end = sequence + 4;
  if (colour.foreground >= 8) *end++ = '1', *end++ = ';';
  if (colour.background >= 8) *end++ = '5', *end++ = ';';
  *end++ = '3';
  *end++ = static_cast<char>('0' + kAnsiColour[colour.foreground % 8]);
  *end++ = ';';
  *end++ = '4';
  *end++ = static_cast<char>('0' + kAnsiColour[colour.background % 8]);
  *end++ = 'm';
  out.append(sequence, end);
}

AnsFileWriter::AnsFileWriter(ByteSink& out, std::string untitled, std::string date,
                             std::string title, bool sauce)
    : out_(out),
      counted_(out),
      lines_(counted_, AppendAnsSgr, "\r\n"),
      untitled_(std::move(untitled)),
      date_(std::move(date)),
      title_(std::move(title)),
      sauce_(sauce) {}

void AnsFileWriter::Text(std::string_view cp437) {
  const std::string_view text = InertText(cp437, inert_);
  survey_.Text(text);
  lines_.BeforeText();
  counted_.Append(text);
}

void AnsFileWriter::ClearScreen() {
  survey_.ClearScreen();
  lines_.ClearScreen();
}

void AnsFileWriter::LineEnd() {
  survey_.LineEnd();
  lines_.LineEnd();
  ++lineEnds_;
}

void AnsFileWriter::Finish() {
  survey_.Finish();
  const std::size_t lines = lineEnds_ + (lines_.lineStarted() ? 1 : 0);
  lines_.Finish();
  if (!sauce_) return;
  const std::string& title = !title_.empty()           ? title_
                             : survey_.title().empty() ? untitled_
                                                       : survey_.title();
  out_.Append(SauceTail({title, date_, counted_.count(), lines}));
}

}  // namespace quorl
