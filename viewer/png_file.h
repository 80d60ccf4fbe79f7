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

inline constexpr const char* kPngNotBuiltIn =
    "PNG output was not built in (quorlview was built without libansilove)";

// False when quorlview was built without libansilove.
bool PngBuiltIn();

// PNG file bytes for a screen in .ANS form (see RenderAnsFile). On failure
// returns nothing and says why in `error`.
std::optional<std::string> RenderPng(std::string_view ans, std::string& error);

}  // namespace quorlview

#endif  // QUORL_VIEWER_PNG_FILE_H_
