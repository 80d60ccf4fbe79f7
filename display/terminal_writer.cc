#include "display/terminal_writer.h"

#include <cstring>

namespace quorl {
namespace {

// Every colour starts from a reset, so nothing of the previous one (a bold
// that a terminal took for "bright", say) carries over.
char* PutTerminalSgr(Colour colour, char* out) {
  const char start[] = {'\x1b', '[', '0', ';'};
  std::memcpy(out, start, sizeof start);
  out += sizeof start;
  // 30-37 or 90-97.
  *out++ = colour.foreground < 8 ? '3' : '9';
  *out++ = static_cast<char>('0' + kAnsiColour[colour.foreground % 8]);
  *out++ = ';';
  // 40-47 or 100-107.
  if (colour.background < 8) {
    *out++ = '4';
  } else {
    *out++ = '1';
    *out++ = '0';
  }
  *out++ = static_cast<char>('0' + kAnsiColour[colour.background % 8]);
  *out++ = 'm';
  return out;
}

}  // namespace

TerminalWriter::TerminalWriter(ByteSink& out)
    : SgrTextWriter(out, PutTerminalSgr, "\n", /*inert=*/false) {}

}  // namespace quorl
