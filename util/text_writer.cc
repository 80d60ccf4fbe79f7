#include "util/text_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorl {

void TextWriter::MakeRoom(size_t count) {
  if (file_ != nullptr) {
    // The file is given whole blocks, each ending where a block of the file
    // does: the system's page cache holds such a block as one piece, and
    // writing a large file in any other pieces took it half as long again.
    // The bytes past the last whole block stay for the next write.
    const size_t whole = (handed_ + size_) / kFileBlock * kFileBlock - handed_;
    if (whole > 0 && whole <= size_ && capacity_ - (size_ - whole) >= count) {
      if (error_ == 0) error_ = file_->Append(std::string_view(buffer_.get(), whole));
      handed_ += whole;
      size_ -= whole;
      std::memmove(buffer_.get(), buffer_.get() + whole, size_);
      return;
    }
    Flush();
    if (capacity_ - size_ >= count) return;
  }
  Grow(count);
}

int TextWriter::Flush() {
  assert(file_ != nullptr);
  if (error_ == 0 && size_ > 0) error_ = file_->Append(std::string_view(buffer_.get(), size_));
  handed_ += size_;
  size_ = 0;
  return error_;
}

void TextWriter::Grow(size_t count) {
  const size_t capacity = std::max(2 * capacity_, size_ + count);
  // new char[] leaves the room as it is: only written bytes are ever read.
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (size_ > 0) std::memcpy(buffer.get(), buffer_.get(), size_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

}  // namespace quorl
