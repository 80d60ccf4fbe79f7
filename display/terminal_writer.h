// The screen for a terminal that speaks UTF-8.
#ifndef QUORL_DISPLAY_TERMINAL_WRITER_H_
#define QUORL_DISPLAY_TERMINAL_WRITER_H_

#include "display/sgr_text_writer.h"
#include "util/byte_sink.h"

namespace quorl {

// Every byte as the VGA font draws it, in UTF-8 (control bytes, ESC
// included, as their pictures: only the writer's own sequences reach the
// terminal), and "\n" line breaks. Each colour is a reset followed by the
// foreground and background; bright foregrounds are 90-97 and bright
// backgrounds 100-107.
class TerminalWriter final : public SgrTextWriter {
 public:
  explicit TerminalWriter(ByteSink& out);
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_TERMINAL_WRITER_H_
