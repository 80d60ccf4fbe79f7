// quorlstat's text on a console that wants CR LF: every LF that has no CR
// before it gets one, so a table reads right in a Windows console; lines that
// end CR LF already (CSV) stay as they are.
#ifndef QUORL_UTIL_LINE_ENDS_H_
#define QUORL_UTIL_LINE_ENDS_H_

#include <string>
#include <string_view>

#include "util/byte_sink.h"

namespace quorl {

class ConsoleLineEnds final : public ByteSink {
 public:
  // Bytes go on to `out`, with `line_end` ("\n" or "\r\n") for each LF.
  ConsoleLineEnds(ByteSink& out, std::string_view line_end) : out_(out), lineEnd_(line_end) {}
  void Append(std::string_view bytes) override;

 private:
  ByteSink& out_;
  std::string lineEnd_;
  bool afterCr_ = false;  // the last byte passed on was a CR
};

}  // namespace quorl

#endif  // QUORL_UTIL_LINE_ENDS_H_
