// Pictures of a screen, drawn by libansilove in the IBM VGA font: 80 columns
// of 9x16 pixel cells, so a screen of R rows is 720 x 16R pixels.
#ifndef QUORL_DISPLAY_PNG_WRITER_H_
#define QUORL_DISPLAY_PNG_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/display_writer.h"
#include "util/byte_sink.h"

namespace quorl {

inline constexpr int kPngCellWidth = 9;
inline constexpr int kPngCellHeight = 16;
inline constexpr int kPngColumns = 80;
// The tallest picture drawn: libansilove holds the whole picture in memory
// (a screen of 100000 rows took it over a gigabyte) and libpng refuses one
// taller than 1000000 pixels.
inline constexpr int kPngMaxRows = 10000;

inline constexpr const char* kPngNotBuiltIn =
    "PNG output was not built in (quorlview was built without libansilove)";

// False when quorlview was built without libansilove.
bool PngBuiltIn();

// Lays the screen out in cells as it is drawn, and at Finish appends the
// picture's PNG bytes to `out`. Every byte is a cell, drawn as the VGA font
// draws it, control bytes included; a line longer than 80 columns goes on in
// the next row, and @CLS@ starts the picture afresh. Empty rows at the end
// are not drawn; an empty screen is one blank row.
//
// A token that would take the screen past kPngMaxRows rows (line ends
// counted, whether or not anything follows them) throws FatalError at once,
// as does a picture that cannot be drawn; `name` names the screen in the
// error's detail ("cannot draw NAME: ...").
class PngWriter final : public DisplayWriter {
 public:
  PngWriter(ByteSink& out, std::string name);

  void Text(std::string_view cp437) override;
  void SetColour(Colour colour) override;
  void ClearScreen() override;
  void LineEnd() override;
  void Finish() override;

 private:
  void NextRow();
  [[noreturn]] void Fail(const char* text, const std::string& reason) const;

  ByteSink& out_;
  std::string name_;
  // The cells of the rows so far, each a character and an attribute byte
  // (background in the high four bits): the BIN form that libansilove draws.
  std::string cells_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;     // 80 once a row is full: the next cell wraps
  std::size_t rowsDrawn_ = 0;  // up to the last row that holds a cell
  std::uint8_t attribute_ = 0x07;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_PNG_WRITER_H_
