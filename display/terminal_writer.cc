#include "display/terminal_writer.h"

#include "display/cp437.h"

namespace quorl {
namespace {

// Every colour starts from a reset, so nothing of the previous one (a bold
// that a terminal took for "bright", say) carries over.
void TerminalSgr(Colour colour, std::string& out) {
  const int fg = kAnsiColour[colour.foreground % 8] + (colour.foreground < 8 ? 30 : 90);
  const int bg = kAnsiColour[colour.background % 8] + (colour.background < 8 ? 40 : 100);
  out += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

}  // namespace

TerminalWriter::TerminalWriter(ByteSink& out) : out_(out), lines_(out, TerminalSgr, "\n") {}

void TerminalWriter::Text(std::string_view cp437) {
  lines_.BeforeText();
  utf8_.clear();
  AppendCp437Glyphs(cp437, utf8_);
  out_.Append(utf8_);
}

}  // namespace quorl
