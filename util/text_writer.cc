#include "util/text_writer.h"

#include "util/format_number.h"

namespace quorl {

void TextWriter::WriteNumberItem(Number value) {
  bytes_ += FormatNumber(value);
  bytes_ += ' ';
}

}  // namespace quorl
