/*
 * Draws display text through the parser, the .ANS renderer and RenderPng, then checks the result
 * at two depths. The size tests read the PNG header bytes directly and need no decoder; the colour
 * test decodes the pixels with libpng and is compiled only where that is present. Tests that draw
 * are skipped when PNG support is not built in, and the one for the refusal message is skipped
 * when it is.
 */
#include "viewer/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/display_file.h"
#include "viewer/file_io.h"
#include "viewer/render.h"

#ifdef QUORLVIEW_TEST_HAVE_LIBPNG
#include <png.h>
#endif

namespace quorlview {
namespace {

std::string DoorsBbs() {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(QUORLVIEW_TEST_DATA "/doors.bbs", bytes, error)) << error;
  return bytes;
}

std::string DrawPng(const std::string& display) {
  std::string error;
  std::optional<std::string> png = RenderPng(RenderAnsFile(ParseDisplayFile(display)), error);
  EXPECT_TRUE(png) << error;
  return png.value_or("");
}

// Bytes 00 00 02 D0 give 720. At the end of `bytes` it stops early instead of reading on.
std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

TEST(Png, NotBuiltInSaysSo) {
  if (PngBuiltIn()) GTEST_SKIP() << "built with libansilove";
  std::string error;
  EXPECT_FALSE(RenderPng("x", error));
  EXPECT_EQ(error, kPngNotBuiltIn);
}

// A screen of R rows is 80 cells of 9x16 pixels across and R cells down.
TEST(Png, SizeFollowsTheRows) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  // The CR LF after "c" opens no fourth row, so that picture is 48 pixels high.
  const struct {
    const char* name;
    std::string display;
    std::uint32_t rows;
  } cases[] = {
      {"one row", "@1F@x", 1},
      {"three rows", "a\r\nb\r\nc\r\n", 3},
      {"empty file: one blank row", "", 1},
      {"doors.bbs", DoorsBbs(), 10},
  };
  for (const auto& c : cases) {
    const std::string png = DrawPng(c.display);
    // A failed draw gives an empty string, on which the substr below would throw, so the test
    // stops here.
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << c.name;
    // After the 8 signature bytes come a 4-byte length and the chunk's type at 12; the width
    // follows at 16 and the height at 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR") << c.name;
    EXPECT_EQ(BigEndianAt(png, 16), 720u) << c.name;
    EXPECT_EQ(BigEndianAt(png, 20), c.rows * 16) << c.name;
  }
}

// A taller picture would take libansilove gigabytes; the limit counts the
// rows that long lines wrap into.
TEST(Png, RefusesAScreenTallerThanTheLimit) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  std::string error;
  // Rows count from 1, so 9999 line feeds make 10000 rows, which is still allowed. Below, 10000
  // line feeds make 10001, and so do 9999 followed by 81 characters, the last of which wraps.
  EXPECT_TRUE(RenderPng(std::string(kPngMaxRows - 1, '\n'), error)) << error;
  for (const std::string& ans : {std::string(kPngMaxRows, '\n'),
                                 std::string(kPngMaxRows - 1, '\n') + std::string(81, 'x')}) {
    error.clear();
    EXPECT_FALSE(RenderPng(ans, error));
    EXPECT_NE(error.find("too tall"), std::string::npos) << error;
  }
}

#ifdef QUORLVIEW_TEST_HAVE_LIBPNG

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

const Rgb kBlack{0, 0, 0}, kBlue{0, 0, 170}, kRed{170, 0, 0}, kGrey{170, 170, 170},
    kWhite{255, 255, 255};

struct Picture {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb At(int x, int y) const {
    // Three bytes a pixel, rows without padding: in a picture 720 wide, the pixel at x 2, y 1
    // starts at (720 + 2) * 3 = 2166.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The cell's top left pixel, which no VGA glyph draws on.
  Rgb Background(int row, int col) const { return At(col * 9, row * 16); }
  bool CellHas(int row, int col, Rgb colour) const {
    for (int y = row * 16; y < row * 16 + 16; ++y) {
      for (int x = col * 9; x < col * 9 + 9; ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }
  // A pixel row of the cell that is all `colour`, edge to edge.
  bool CellHasFullLine(int row, int col, Rgb colour) const {
    for (int y = row * 16; y < row * 16 + 16; ++y) {
      bool full = true;
      for (int x = col * 9; x < col * 9 + 9; ++x) full = full && At(x, y) == colour;
      if (full) return true;
    }
    return false;
  }
};

Picture Decode(const std::string& png) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A picture that cannot be decoded stays 0 by 0, which the size checks must catch before At
  // indexes the empty vector.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb = std::move(rgb);
  }
  return picture;
}

TEST(Png, DrawsTheDoorMenuInItsColours) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  const Picture picture = Decode(DrawPng(DoorsBbs()));
  ASSERT_EQ(picture.width, 720u);
  ASSERT_EQ(picture.height, 160u);

  EXPECT_EQ(picture.Background(0, 0), kBlack);
  // In @4F@ the first digit is the background, 4 for red, and the second the foreground, F for
  // white.
  EXPECT_EQ(picture.Background(1, 25), kRed);   // title, @4F@
  EXPECT_TRUE(picture.CellHas(1, 29, kWhite));  // its "D"
  EXPECT_EQ(picture.Background(3, 3), kBlue);   // column heads, @1F@
  EXPECT_EQ(picture.Background(5, 3), kGrey);   // door name, @71@
  EXPECT_TRUE(picture.CellHas(5, 5, kBlue));    // "12"
  EXPECT_TRUE(picture.CellHas(5, 37, kRed));    // last user, @74@
  EXPECT_FALSE(picture.CellHas(5, 37, kBlue));

  // Box lines run through the ninth pixel column, as on a VGA screen.
  EXPECT_TRUE(picture.CellHasFullLine(0, 30, kWhite));   // ─
  EXPECT_TRUE(picture.CellHasFullLine(2, 24, kWhite));   // ┴
  EXPECT_FALSE(picture.CellHasFullLine(1, 29, kWhite));  // letters stop short
}

#endif  // QUORLVIEW_TEST_HAVE_LIBPNG

}  // namespace
}  // namespace quorlview
