#include "display/ans_file_writer.h"

#include <cstring>
#include <utility>

#include "display/inert_text.h"
#include "display/sauce.h"

namespace quorl {

// Foreground 15 on background 4 gives 0;1;37;41: 15 is bright, and 15 % 8 = 7 picks the 37.
char* PutAnsSgr(Colour colour, char* out) {
  const char start[] = {'\x1b', '[', '0', ';'};
  std::memcpy(out, start, sizeof start);
  out += sizeof start;
  if (colour.foreground >= 8) *out++ = '1', *out++ = ';';
  if (colour.background >= 8) *out++ = '5', *out++ = ';';
  *out++ = '3';
  *out++ = static_cast<char>('0' + kAnsiColour[colour.foreground % 8]);
  *out++ = ';';
  *out++ = '4';
  *out++ = static_cast<char>('0' + kAnsiColour[colour.background % 8]);
  *out++ = 'm';
  return out;
}

AnsFileWriter::AnsFileWriter(ByteSink& out, std::string untitled, std::string date,
                             std::string title, bool sauce)
    : out_(out),
      lines_(out_, PutAnsSgr, "\r\n"),
      untitled_(std::move(untitled)),
      date_(std::move(date)),
      title_(std::move(title)),
      sauce_(sauce) {}

void AnsFileWriter::TextOfKinds(std::string_view cp437, std::uint8_t kinds) {
  const std::string_view text = InertText(cp437, inert_, kinds);
  survey_.Text(text);
  // Must precede the text, so that a pending colour sequence lands in front of it.
  lines_.BeforeText();
  out_.Put(text);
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
  // Taken before the line writer finishes; an unended last line counts as one.
  const std::size_t lines = lineEnds_ + (lines_.lineStarted() ? 1 : 0);
  lines_.Finish();
  if (!sauce_) return;
  const std::string& title = !title_.empty()           ? title_
                             : survey_.title().empty() ? untitled_
                                                       : survey_.title();
  // The total is read before the record is added, so the record does not count itself.
  out_.Put(SauceTail({title, date_, out_.total(), lines}));
  out_.HandOn();
}

void AnsFileWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
