#include "util/text_writer.h"

#include <algorithm>

namespace quorl {

void TextWriter::Grow(size_t count) {
  buffer_.resize(std::max(2 * buffer_.size(), size_ + count));
}

}  // namespace quorl
