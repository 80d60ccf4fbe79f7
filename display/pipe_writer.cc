#include "display/pipe_writer.h"

#include <cassert>
#include <utility>

namespace quorl {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string PipeCode(int number) {
  assert(number >= 0 && number < 24);
  return {'|', static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

PipeWriter::PipeWriter(ByteSink& out, std::string clear_screen,
                       std::function<void()> on_bright_background)
    : out_(out),
      clearScreen_(std::move(clear_screen)),
      onBrightBackground_(std::move(on_bright_background)) {}

void PipeWriter::Text(std::string_view cp437) {
  if (held_.empty() && cp437.find('|') == std::string_view::npos) {
    out_.Append(cp437);  // nothing here can become a code
    return;
  }
  text_ = held_;
  text_ += cp437;
  held_.clear();
  const std::size_t size = text_.size();
  // What the next text could still make a code of.
  std::size_t end = size;
  if (size >= 1 && text_[size - 1] == '|') {
    end = size - 1;
  } else if (size >= 2 && text_[size - 2] == '|' && IsDigit(text_[size - 1])) {
    end = size - 2;
  }
  for (std::size_t i = 0; i < end; ++i) {
    if (text_[i] == '|' && i + 2 < size && IsDigit(text_[i + 1]) && IsDigit(text_[i + 2]))
      text_[i] = '!';
  }
  out_.Append(std::string_view(text_).substr(0, end));
  held_.assign(text_, end);
}

void PipeWriter::SetColour(Colour colour) {
  assert(colour.background < 16 && colour.foreground < 16);
  WriteHeld();
  const int background = 16 + colour.background % 8;
  const char codes[6] = {'|',
                         static_cast<char>('0' + colour.foreground / 10),
                         static_cast<char>('0' + colour.foreground % 10),
                         '|',
                         static_cast<char>('0' + background / 10),
                         static_cast<char>('0' + background % 10)};
  out_.Append(std::string_view(codes, sizeof codes));
  if (colour.background >= 8 && !brightBackgroundDropped_) {
    brightBackgroundDropped_ = true;
    if (onBrightBackground_) onBrightBackground_();
  }
}

void PipeWriter::ClearScreen() {
  WriteHeld();
  out_.Append(clearScreen_);
}

void PipeWriter::LineEnd() {
  WriteHeld();
  out_.Append("\r\n");
}

void PipeWriter::WriteHeld() {
  out_.Append(held_);
  held_.clear();
}

}  // namespace quorl
