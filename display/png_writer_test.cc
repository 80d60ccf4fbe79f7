/*
 * Draws screens through the board code parser and PngWriter and checks the PNG that comes out. The
 * size tests read width and height straight from the file's header, so they need no decoder. The
 * colour tests, built when libpng is there, decode the picture and look at pixels by character
 * cell. Tests that need a picture skip themselves when libansilove was not built in.
 */
#include "display/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/board_code_parser.h"
#include "util/fatal_error.h"

#ifdef QUORL_TEST_HAVE_LIBPNG
#include <png.h>
#endif

namespace quorl {
namespace {

std::string DoorsBbs() {
  std::ifstream in(QUORL_DISPLAY_TEST_DATA "/doors.bbs", std::ios::binary);
  EXPECT_TRUE(in);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The PNG file's bytes, or nothing and the reason in `error`.
std::optional<std::string> RenderPng(std::string_view display, std::string& error) {
  // PngWriter appends its bytes at Finish, which ParseBoardCodes calls at the end of the input. A
  // screen that is too tall throws while it is still being parsed, so both kinds of failure are
  // caught here.
  StringSink out;
  PngWriter writer(out, "SCREEN");
  try {
    ParseBoardCodes(display, writer);
  } catch (const FatalError& e) {
    error = e.detail();
    return std::nullopt;
  }
  return out.bytes();
}

// For screens that must draw. On failure it records the reason and returns an empty string, so the
// caller's own checks go on and fail without an exception.
std::string DrawPng(const std::string& display) {
  std::string error;
  std::optional<std::string> png = RenderPng(display, error);
  EXPECT_TRUE(png) << error;
  return png.value_or("");
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Stops at the end of the bytes, so a short or empty file gives a wrong number for the test to
  // report instead of a read past the end.
  for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

// The writer takes text without complaint in such a build; the error comes from Finish, and its
// detail is the bare message, without the screen's name.
TEST(PngWriter, NotBuiltInSaysSo) {
  if (PngBuiltIn()) GTEST_SKIP() << "built with libansilove";
  std::string error;
  EXPECT_FALSE(RenderPng("x", error));
  EXPECT_EQ(error, kPngNotBuiltIn);
}

// A screen of R rows is 80 cells of 9x16 pixels across and R cells down.
TEST(PngWriter, SizeFollowsTheRows) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  // A row counts once it holds a cell or a later row does. After 80 x's the line end first wraps
  // to row 1 and then moves to row 2, where the y makes three rows. 79 x's and a tab fill row 0,
  // and the four bytes ESC [ 1 A go into row 1, which makes two.
  const struct {
    const char* name;
    std::string display;
    std::uint32_t rows;
  } cases[] = {
      {"one row", "@1F@x", 1},
      {"three rows", "a\r\nb\r\nc\r\n", 3},
      {"empty file: one blank row", "", 1},
      {"doors.bbs", DoorsBbs(), 10},
      {"a full row wraps before its line end", std::string(80, 'x') + "\r\ny", 3},
      {"empty rows at the end are not drawn", "a\r\n\r\n\r\n", 1},
      {"a clear screen starts afresh", "a\r\nb\r\n@CLS@c\r\nd", 2},
      {"control bytes take one cell each", std::string(79, 'x') + "\t\x1b[1A", 2},
  };
  for (const auto& c : cases) {
    const std::string png = DrawPng(c.display);
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << c.name;
    // A PNG starts with an 8-byte signature and the header chunk's 4-byte length, so the chunk's
    // name is at 12, the width at 16 and the height at 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR") << c.name;
    EXPECT_EQ(BigEndianAt(png, 16), 720u) << c.name;
    EXPECT_EQ(BigEndianAt(png, 20), c.rows * 16) << c.name;
  }
}

// A taller picture would take libansilove gigabytes; the limit counts the
// rows that long lines wrap into, and whatever the text holds, each of its
// bytes takes one cell: an ESC moves no cursor.
TEST(PngWriter, RefusesAScreenTallerThanTheLimit) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  std::string error;
  // The last row allowed is number 9999, and 9999 line ends just reach it. Nothing is drawn, so
  // the picture is one blank row.
  EXPECT_TRUE(RenderPng(std::string(kPngMaxRows - 1, '\n'), error)) << error;
  // One line end more fails. So does the 81st x on the last row, because it has to wrap into row
  // 10000.
  for (const std::string& display : {std::string(kPngMaxRows, '\n'),
                                     std::string(kPngMaxRows - 1, '\n') + std::string(81, 'x')}) {
    error.clear();
    EXPECT_FALSE(RenderPng(display, error));
    EXPECT_NE(error.find("too tall"), std::string::npos) << error;
  }
  // If an ESC were skipped or started a sequence, these counts would change. The first screen has
  // 800002 cells where 800000 fit, and the third puts 82 cells on the last row.
  for (const std::string& display :
       {"\x1b" + std::string(kPngColumns * kPngMaxRows + 1, ' '),
        "\x1b" + std::string(kPngMaxRows, '\n'),
        std::string(kPngMaxRows - 1, '\n') + "\x1b[" + std::string(80, 'x')}) {
    error.clear();
    EXPECT_FALSE(RenderPng(display, error));
    EXPECT_EQ(error, "cannot draw SCREEN: the screen is too tall for a picture (more than " +
                         std::to_string(kPngMaxRows) + " rows)");
  }
}

#ifdef QUORL_TEST_HAVE_LIBPNG

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

const Rgb kBlack{0, 0, 0}, kBlue{0, 0, 170}, kRed{170, 0, 0}, kGrey{170, 170, 170},
    kWhite{255, 255, 255};

// The decoded pixels, three bytes each, row after row from the top. Width and height stay 0 when
// decoding failed, and At checks no bounds, so a test asserts the size before it looks at a pixel.
struct Picture {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb At(int x, int y) const {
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

// Returns an empty picture when libpng rejects the bytes, which the size assertions of the tests
// then report.
Picture Decode(const std::string& png) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
  // Reading the header fills in the file's own format, so RGB is asked for after it and before
  // PNG_IMAGE_SIZE, which depends on the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, as At expects.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb = std::move(rgb);
  }
  return picture;
}

TEST(PngWriter, DrawsTheDoorMenuInItsColours) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  const Picture picture = Decode(DrawPng(DoorsBbs()));
  ASSERT_EQ(picture.width, 720u);
  // Ten rows of 16 pixels, the same count as in SizeFollowsTheRows.
  ASSERT_EQ(picture.height, 160u);

  EXPECT_EQ(picture.Background(0, 0), kBlack);
  EXPECT_EQ(picture.Background(1, 25), kRed);   // title, @4F@
  EXPECT_TRUE(picture.CellHas(1, 29, kWhite));  // its "D"
  EXPECT_EQ(picture.Background(3, 3), kBlue);   // column heads, @1F@
  EXPECT_EQ(picture.Background(5, 3), kGrey);   // door name, @71@
  EXPECT_TRUE(picture.CellHas(5, 5, kBlue));    // "12"
  EXPECT_TRUE(picture.CellHas(5, 37, kRed));    // last user, @74@
  // The colour changed within the row, so no blue of the door name may be left here.
  EXPECT_FALSE(picture.CellHas(5, 37, kBlue));

  // Box lines run through the ninth pixel column, as on a VGA screen.
  EXPECT_TRUE(picture.CellHasFullLine(0, 30, kWhite));   // ─
  EXPECT_TRUE(picture.CellHasFullLine(2, 24, kWhite));   // ┴
  EXPECT_FALSE(picture.CellHasFullLine(1, 29, kWhite));  // letters stop short
}

TEST(PngWriter, DrawsControlBytesAsTheFontDoes) {
  if (!PngBuiltIn()) GTEST_SKIP() << kPngNotBuiltIn;
  // The first two cells come before any colour code and take the default grey on black. The bell
  // byte is drawn white on blue, and the space after it shows no white.
  const Picture picture = Decode(DrawPng("\x1b\t@1F@\x07 "));
  ASSERT_EQ(picture.height, 16u);
  EXPECT_TRUE(picture.CellHas(0, 0, kGrey));   // ←
  EXPECT_TRUE(picture.CellHas(0, 1, kGrey));   // ○
  EXPECT_TRUE(picture.CellHas(0, 2, kWhite));  // •
  EXPECT_EQ(picture.Background(0, 2), kBlue);
  EXPECT_FALSE(picture.CellHas(0, 3, kWhite));
}

#endif  // QUORL_TEST_HAVE_LIBPNG

}  // namespace
}  // namespace quorl
