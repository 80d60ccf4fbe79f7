#include "display/png_writer.h"

#include <cassert>
#include <utility>

#include "util/fatal_error.h"

#ifdef QUORL_HAVE_ANSILOVE
#include <ansilove.h>
#endif

namespace quorl {
namespace {

constexpr std::size_t kPngCellColumns = kPngColumns;
constexpr std::size_t kRowBytes = 2 * kPngCellColumns;  // a character and an attribute a cell
constexpr std::uint8_t kBlankAttribute = 0x07;   // grey on black, as before any colour code

const std::string& BlankRow() {
  static const std::string row = [] {
    std::string cells;
    for (std::size_t i = 0; i < kPngCellColumns; ++i) {
      cells.push_back(' ');
      cells.push_back(static_cast<char>(kBlankAttribute));
    }
    return cells;
  }();
  return row;
}

#ifdef QUORL_HAVE_ANSILOVE

// libansilove's context. It draws from the buffer it is given: ansilove_clean
// unmaps ctx.buffer unless it is what ansilove_init left there (the value of
// a failed mmap), so that value goes back before the clean.
struct AnsiloveContext {
  ansilove_ctx ctx{};
  std::uint8_t* unmapped = nullptr;
  ~AnsiloveContext() {
    ctx.buffer = unmapped;
    ansilove_clean(&ctx);
  }
};

#endif  // QUORL_HAVE_ANSILOVE

}  // namespace

bool PngBuiltIn() {
#ifdef QUORL_HAVE_ANSILOVE
  return true;
#else
  return false;
#endif
}

PngWriter::PngWriter(ByteSink& out, std::string name) : out_(out), name_(std::move(name)) {}

void PngWriter::Text(std::string_view cp437) {
  for (char c : cp437) {
    if (column_ == kPngCellColumns) NextRow();
    while (cells_.size() < (row_ + 1) * kRowBytes) cells_ += BlankRow();
    const std::size_t at = (row_ * kPngCellColumns + column_) * 2;
    cells_[at] = c;
    cells_[at + 1] = static_cast<char>(attribute_);
    ++column_;
    rowsDrawn_ = row_ + 1;
  }
}

void PngWriter::SetColour(Colour colour) {
  assert(colour.background < 16 && colour.foreground < 16);
  attribute_ = static_cast<std::uint8_t>(colour.background << 4 | colour.foreground);
}

void PngWriter::ClearScreen() {
  cells_.clear();
  row_ = 0;
  column_ = 0;
  rowsDrawn_ = 0;
}

void PngWriter::LineEnd() {
  // A full row has wrapped already, as on a DOS screen: the line end starts
  // the row after the next.
  if (column_ == kPngCellColumns) NextRow();
  NextRow();
}

void PngWriter::NextRow() {
  ++row_;
  column_ = 0;
  if (row_ >= static_cast<std::size_t>(kPngMaxRows)) {
    Fail(error_text::kOverflow, "the screen is too tall for a picture (more than " +
                                    std::to_string(kPngMaxRows) + " rows)");
  }
}

void PngWriter::Finish() {
#ifdef QUORL_HAVE_ANSILOVE
  assert(cells_.size() == rowsDrawn_ * kRowBytes);
  if (rowsDrawn_ == 0) cells_ = BlankRow();

  AnsiloveContext drawing;
  ansilove_options options{};
  if (ansilove_init(&drawing.ctx, &options) != 0) {
    Fail(error_text::kDeviceIoError, "cannot start libansilove");
  }
  drawing.unmapped = drawing.ctx.buffer;
  options.columns = kPngColumns;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kPngCellWidth;
  options.icecolors = true;  // attribute bit 7 is a bright background, not blink
  drawing.ctx.buffer = reinterpret_cast<std::uint8_t*>(cells_.data());
  drawing.ctx.length = cells_.size();
  drawing.ctx.maplen = 0;
  if (ansilove_binary(&drawing.ctx, &options) != 0 || drawing.ctx.png.length <= 0) {
    const char* reason = ansilove_error(&drawing.ctx);
    Fail(error_text::kDeviceIoError,
         std::string("cannot draw the screen: ") + (reason != nullptr ? reason : "unknown error"));
  }
  out_.Append(std::string_view(reinterpret_cast<const char*>(drawing.ctx.png.buffer),
                               static_cast<std::size_t>(drawing.ctx.png.length)));
#else
  throw FatalError(error_text::kIllegalFunctionCall, site::kWriteFile, kPngNotBuiltIn);
#endif
}

void PngWriter::Fail(const char* text, const std::string& reason) const {
  throw FatalError(text, site::kWriteFile, "cannot draw " + name_ + ": " + reason);
}

}  // namespace quorl
