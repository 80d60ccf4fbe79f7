#include "util/text_reader.h"

#include <algorithm>
#include <cstring>

#include "util/fatal_error.h"
#include "util/parse_number.h"
#include "util/ascii.h"

namespace quorl {
namespace {

bool EndsItem(char c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n';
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

// An LF without a CR before it, in a file that holds a CR: a file whose line
// ends are mixed, which reads as fewer lines than an editor shows.
bool HasLoneLineFeed(std::string_view bytes) {
  if (bytes.find('\r') == std::string_view::npos) return false;
  for (size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
    if (lf == 0 || bytes[lf - 1] != '\r') return true;
  }
  return false;
}

}  // namespace

TextReader::TextReader(std::string bytes, std::string name, std::string path)
    : bytes_(std::move(bytes)), name_(std::move(name)), path_(std::move(path)) {
  // Nothing after a 0x1A byte can ever be read.
  if (const void* mark = std::memchr(bytes_.data(), '\x1A', bytes_.size())) {
    bytes_.resize(static_cast<const char*>(mark) - bytes_.data());
    endMarked_ = true;
  }
  MakeDosLineEnds(&bytes_);
  FindNul();
}

void TextReader::FindNul() {
  const void* nul = std::memchr(bytes_.data() + pos_, '\0', bytes_.size() - pos_);
  nul_ = nul ? static_cast<const char*>(nul) - bytes_.data() : bytes_.size();
}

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
  if (endMarked_) reason += " (at the end-of-file byte 0x1A)";
  if (HasLoneLineFeed(bytes_)) {
    reason +=
        "; its lines end in both CR LF and LF alone, and only CR LF ends a line in a file"
        " that has any: save it with CR LF line ends throughout";
  }
  return Detail(reason);
}

void TextReader::FailPastEnd(Location where) const {
  throw FatalError(error_text::kInputPastEnd, where, EndDetail());
}

void TextReader::FailTooLong(Location where) const {
  throw FatalError(
      error_text::kIllegalFunctionCall, where,
      Detail("line " + std::to_string(LineAt(pos_)) + " is longer than 32767 characters"));
}

void TextReader::Append(std::string* text, char c, Location where) const {
  CheckLength(text->size() + 1, where);
  *text += c;
}

std::string_view TextReader::ReadLineByteByByte() {
  if (AtEnd()) FailPastEnd(site::kReadLine);
  // A line too long for the common path fails as its bytes are added.
  std::string& line = builtLines_.emplace_back();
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
  if (AtEnd()) FailPastEnd(site::kReadNumberItem);
  while (Next(' ')) ++pos_;
  if (AtEnd()) FailPastEnd(site::kReadNumberItem);

  // The common item, a count: at most seven digits, whose value a Number
  // holds exactly (none is 0), up to a blank, a comma, a CR or the end of
  // the file.
  const char* const start = bytes_.data() + pos_;
  const char* const file_end = bytes_.data() + bytes_.size();
  const char* const limit = file_end - start > 8 ? start + 8 : file_end;  // 8 digits are too many
  const char* p = start;
  unsigned whole = 0;
  for (; p != limit && IsAsciiDigit(*p); ++p) whole = whole * 10 + (*p - '0');
  if (p - start <= 7 && (p == file_end || *p == ' ' || *p == ',' || *p == '\r')) {
    pos_ = static_cast<size_t>(p - bytes_.data());
    PassItemEnd();
    return static_cast<Number>(whole);
  }
  return ParseNumberItem();
}

Number TextReader::ParseNumberItem() {
  const size_t item_start = pos_;
  // Bytes without NUL or LF up to a blank, a comma, a CR or the end of the
  // file are the item as the file holds it.
  size_t end = pos_;
  const size_t plain_end = NextNul();
  while (end < plain_end && !EndsItem(bytes_[end])) ++end;
  std::string item;
  std::string_view text;
  if (end == bytes_.size() || (end < plain_end && bytes_[end] != '\n')) {
    text = std::string_view(bytes_).substr(pos_, end - pos_);
    CheckLength(text.size(), site::kReadNumberItem);
    pos_ = end;
    PassItemEnd();
  } else {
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
    text = item;
    PassItemEnd(ended_on);
  }

  try {
    return ParseNumber(text, InnerBlanks::kEndNumber);
  } catch (const FatalError& error) {
    throw FatalError(error.text(), error.where(),
                     Detail("line " + std::to_string(LineAt(item_start)) + ": " + error.detail()));
  }
}

void TextReader::PassItemEnd() {
  if (!AtEnd()) PassItemEnd(bytes_[pos_++]);
}

void TextReader::PassItemEnd(char ended_on) {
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
}

}  // namespace quorl
