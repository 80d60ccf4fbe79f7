#include "util/text_reader.h"

#include <algorithm>

#include "util/fatal_error.h"
#include "util/parse_number.h"

namespace quorl {

size_t TextReader::LineAt(size_t pos) const {
  return 1 + static_cast<size_t>(std::count(bytes_.begin(), bytes_.begin() + pos, '\r'));
}

std::string TextReader::Detail(std::string_view reason) const {
  return name_.empty() ? std::string(reason) : FileDetail(name_, path_, reason);
}

std::string TextReader::EndDetail() const {
  // A last line without a line end was still a line.
  size_t lines = LineAt(pos_) - 1;
  if (pos_ > 0 && bytes_[pos_ - 1] != '\r' &&
      !(pos_ > 1 && bytes_[pos_ - 1] == '\n' && bytes_[pos_ - 2] == '\r')) {
    ++lines;
  }
  std::string reason =
      lines == 0 ? "the file is empty" : "the file ends after line " + std::to_string(lines);
  if (pos_ < bytes_.size()) {
    reason += " (at the end-of-file byte 0x1A)";
  } else if (bytes_.find('\n') != std::string::npos && bytes_.find('\r') == std::string::npos) {
    reason += " (its lines end in LF alone; the board's files end them in CR LF)";
  }
  return Detail(reason);
}

void TextReader::Append(std::string* text, char c, Location where) const {
  if (text->size() == kMaxTextLength) {
    throw FatalError(
        error_text::kIllegalFunctionCall, where,
        Detail("line " + std::to_string(LineAt(pos_)) + " is longer than 32767 characters"));
  }
  *text += c;
}

std::string TextReader::ReadLine() {
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadLine, EndDetail());
  std::string line;
  bool after_lf = false;
  while (!AtEnd()) {
    char c = bytes_[pos_++];
    if (c == '\0') continue;
    if (c == '\r' && !after_lf) {
      if (Next('\n')) ++pos_;
      break;
    }
    Append(&line, c, site::kReadLine);
    after_lf = c == '\n';
  }
  return line;
}

Number TextReader::ReadNumberItem() {
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadNumberItem, EndDetail());
  while (Next(' ')) ++pos_;
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadNumberItem, EndDetail());

  size_t item_line = LineAt(pos_);
  std::string item;
  char ended_on = '\0';  // stays NUL when the file ends the item
  bool after_lf = false;
  while (!AtEnd()) {
    char c = bytes_[pos_++];
    if (c == '\0') continue;
    if (c == '\r' && after_lf) {
      after_lf = false;
      continue;
    }
    if (c == ' ' || c == ',' || c == '\r') {
      ended_on = c;
      break;
    }
    Append(&item, c, site::kReadNumberItem);
    after_lf = c == '\n';
  }

  if (ended_on == ' ') {
    while (Next(' ')) ++pos_;
    if (Next(',')) {
      ++pos_;
    } else if (Next('\r')) {
      ++pos_;
      if (Next('\n')) ++pos_;
    }
  } else if (ended_on == '\r') {
    if (Next('\n')) ++pos_;
  }
  try {
    return ParseNumber(item, InnerBlanks::kEndNumber);
  } catch (const FatalError& error) {
    throw FatalError(error.text(), error.where(),
                     Detail("line " + std::to_string(item_line) + ": " + error.detail()));
  }
}

}  // namespace quorl
