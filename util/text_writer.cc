#include "util/text_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorl {

void TextWriter::Grow(size_t count) {
  const size_t capacity = std::max(2 * capacity_, size_ + count);
  // new char[] leaves the room as it is: only written bytes are ever read.
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (size_ > 0) std::memcpy(buffer.get(), buffer_.get(), size_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

}  // namespace quorl
