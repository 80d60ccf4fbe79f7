#include "util/text_reader.h"

#include <algorithm>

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

// The bytes of a Unix text file with every LF before its end made CR LF;
// any other file's bytes as they are.
std::string DosLineEnds(std::string bytes) {
  size_t end = std::min(bytes.find('\x1A'), bytes.size());
  if (bytes.find('\r') < end || bytes.find('\n') >= end) return bytes;
  std::string dos;
  for (size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n') dos += '\r';
    dos += bytes[i];
  }
  dos.append(bytes, end);
  return dos;
}

}  // namespace

TextReader::TextReader(std::string bytes) : bytes_(DosLineEnds(std::move(bytes))) {}

std::string TextReader::ReadLine() {
  if (AtEnd()) throw FatalError(error_text::kInputPastEnd, site::kReadLine);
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
  return ParseNumber(item, InnerBlanks::kEndNumber);
}

}  // namespace quorl
