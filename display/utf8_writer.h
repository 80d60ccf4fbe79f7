// The .ANS form with UTF-8 characters (ENiGMA's .utf8ans).
#ifndef QUORL_DISPLAY_UTF8_WRITER_H_
#define QUORL_DISPLAY_UTF8_WRITER_H_

#include "display/sgr_text_writer.h"
#include "util/byte_sink.h"

namespace quorl {

// The colour sequences, clear screens and CR LF line ends of the .ANS file
// (ans_file_writer.h), the text as InertText writes it, every byte as the VGA
// font draws it in UTF-8, and no 0x1A mark or SAUCE record.
class Utf8Writer final : public SgrTextWriter {
 public:
  explicit Utf8Writer(ByteSink& out);
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_UTF8_WRITER_H_
