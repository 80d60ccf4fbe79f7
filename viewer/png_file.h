// Pictures of a screen, drawn by libansilove in the IBM VGA font: 80 columns
// of 9x16 pixel cells, so a screen of R rows is 720 x 16R pixels.
#ifndef QUORL_VIEWER_PNG_FILE_H_
#define QUORL_VIEWER_PNG_FILE_H_

#include <optional>
#include <string>
#include <string_view>

namespace quorlview {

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

// PNG file bytes for a screen in .ANS form (see RenderAnsFile). On failure,
// or for a screen of more than kPngMaxRows rows, returns nothing and says why
// in `error`.
std::optional<std::string> RenderPng(std::string_view ans, std::string& error);

}  // namespace quorlview

#endif  // QUORL_VIEWER_PNG_FILE_H_
