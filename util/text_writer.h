#ifndef QUORL_UTIL_TEXT_WRITER_H_
#define QUORL_UTIL_TEXT_WRITER_H_

#include <string>
#include <string_view>

#include "util/number.h"

namespace quorl {

// Builds the bytes of a text file in memory, so that the file can be replaced
// whole in one step. Lines end with CR LF; no line is ever broken.
class TextWriter {
 public:
  void WriteLine(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
  }
  // The number text and one blank: 5 gives " 5 ", -1 gives "-1 ".
  void WriteNumberItem(Number value);
  void WriteNumberItemLine(Number value) {
    WriteNumberItem(value);
    bytes_ += "\r\n";
  }

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_WRITER_H_
