// The screen as plain text (.asc), for callers without ANSI.
#ifndef QUORL_DISPLAY_ASCII_WRITER_H_
#define QUORL_DISPLAY_ASCII_WRITER_H_

#include <string>

#include "display/display_writer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// The characters alone, in code page 437 (as InertText writes them), and CR
// LF line ends: colours and clear screens are left out.
class AsciiWriter final : public DisplayWriter {
 public:
  explicit AsciiWriter(ByteSink& out) : out_(out) {}

  void Text(std::string_view cp437) override { out_.Append(InertText(cp437, inert_)); }
  void SetColour(Colour) override {}
  void ClearScreen() override {}
  void LineEnd() override { out_.Append("\r\n"); }

 private:
  ByteSink& out_;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_ASCII_WRITER_H_
