// A byte sink that writes into a text writer, so that any display writer can
// stream into a file being replaced.
#ifndef QUORL_UTIL_TEXT_WRITER_SINK_H_
#define QUORL_UTIL_TEXT_WRITER_SINK_H_

#include <string_view>

#include "util/byte_sink.h"
#include "util/text_writer.h"

namespace quorl {

class TextWriterSink final : public ByteSink {
 public:
  explicit TextWriterSink(TextWriter& writer) : writer_(writer) {}
  void Append(std::string_view bytes) override { writer_.Write(bytes); }

 private:
  TextWriter& writer_;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_WRITER_SINK_H_
