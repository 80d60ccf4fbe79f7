// The screen as a classic .ANS file, for ANSI art viewers.
#ifndef QUORL_DISPLAY_ANS_FILE_WRITER_H_
#define QUORL_DISPLAY_ANS_FILE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "display/screen_survey.h"
#include "display/sgr_lines.h"
#include "util/byte_sink.h"

namespace quorl {

// The .ANS file's colour sequence: a reset, bold for a bright foreground,
// blink for a bright background, then the foreground and the background.
// Written at `out`, which has kMaxSgr bytes of room; returns its end.
char* PutAnsSgr(Colour colour, char* out);

// CP437 text as InertText writes it and CR LF line ends. Bright foregrounds are bold;
// bright backgrounds are blink, read as "bright background" by ANSI viewers
// with iCE colours, as DOS screens do. Finish ends the file with the 0x1A
// mark and a SAUCE record (see sauce.h) that gives the screen's title, or
// `untitled` when no line holds a word, and `date` (CCYYMMDD, or empty); a
// `title` given here stands in for the screen's own. Without `sauce` the file
// ends with its last line: no 0x1A mark and no record. The bytes reach `out`
// as its buffer fills and at Finish.
class AnsFileWriter final : public DisplayWriter {
 public:
  AnsFileWriter(ByteSink& out, std::string untitled, std::string date, std::string title = {},
                bool sauce = true);

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override;
  void SetColour(Colour colour) override { lines_.SetColour(colour); }
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override;
  void ClearScreen() override;
  void LineEnd() override;
  void Finish() override;

 private:
  FormBuffer out_;
  SgrLines lines_;
  ScreenSurvey survey_;
  std::string untitled_;
  std::string date_;
  std::string title_;
  InertTextState inert_;
  std::size_t lineEnds_ = 0;
  bool sauce_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_ANS_FILE_WRITER_H_
