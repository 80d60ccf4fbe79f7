#include "util/text_reader.h"

#include <algorithm>
#include <cstring>

#include "util/fatal_error.h"
#include "util/parse_number.h"

namespace quorl {
namespace {

void Append(std::string* text, char c, Location where) {
  if (text->size() == kMaxTextLength) {
    throw FatalError(error_text::kIllegalFunctionCall, where);
  }
  *text += c;
}

bool EndsItem(char c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

void CheckLength(size_t length, Location where) {
  if (length > kMaxTextLength) throw FatalError(error_text::kIllegalFunctionCall, where);
}

// A Unix text file, one with no CR but at least one LF, gets every LF made
// CR LF; any other file is read as it is.
void MakeDosLineEnds(std::string* bytes) {
  if (std::memchr(bytes->data(), '\r', bytes->size()) != nullptr) return;
  size_t lfs = static_cast<size_t>(std::count(bytes->begin(), bytes->end(), '\n'));
  if (lfs == 0) return;
  std::string dos;
  dos.reserve(bytes->size() + lfs);
  for (char c : *bytes) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  bytes->swap(dos);
}

}  // namespace

TextReader::TextReader(std::string bytes) : bytes_(std::move(bytes)) {
  // Nothing after a 0x1A byte can ever be read.
  if (const void* mark = std::memchr(bytes_.data(), '\x1A', bytes_.size())) {
    bytes_.resize(static_cast<const char*>(mark) - bytes_.data());
  }
  MakeDosLineEnds(&bytes_);
  FindNul();
}

void TextReader::FindNul() {
  const void* nul = std::memchr(bytes_.data() + pos_, '\0', bytes_.size() - pos_);
  nul_ = nul ? static_cast<const char*>(nul) - bytes_.data() : bytes_.size();
}

size_t TextReader::NextNul() {
  if (nul_ < pos_) FindNul();
  return nul_;
}

std::string TextReader::ReadLine() {
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadLine);

  // The common line: bytes without NUL up to a CR that does not follow a LF.
  const char* start = bytes_.data() + pos_;
  if (const void* found = std::memchr(start, '\r', NextNul() - pos_)) {
    const char* cr = static_cast<const char*>(found);
    if (cr == start || cr[-1] != '\n') {
      std::string_view line(start, cr - start);
      CheckLength(line.size(), site::kReadLine);
      pos_ += line.size() + 1;
      if (Next('\n')) ++pos_;
      return std::string(line);
    }
  }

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
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadNumberItem);
  while (Next(' ')) ++pos_;
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadNumberItem);

  // The common item: bytes without NUL or LF up to a blank, a comma, a CR or
  // the end of the file.
  size_t end = pos_;
  const size_t plain_end = NextNul();
  while (end < plain_end && !EndsItem(bytes_[end])) ++end;
  std::string item;
  std::string_view text;
  char ended_on = '\0';  // stays NUL when the file ends the item
  if (end == bytes_.size() || (end < plain_end && bytes_[end] != '\n')) {
    text = std::string_view(bytes_).substr(pos_, end - pos_);
    CheckLength(text.size(), site::kReadNumberItem);
    pos_ = end;
    if (!AtEnd()) ended_on = bytes_[pos_++];
  } else {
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
    text = item;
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
  return ParseNumber(text, InnerBlanks::kEndNumber);
}

}  // namespace quorl
