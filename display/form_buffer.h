// The bytes a form writer has made and not yet handed to its sink. A writer
// builds its codes and text in place here and hands them on as the buffer
// fills, so that its file is handed a few kilobytes at once rather than each
// piece of a row.
#ifndef QUORL_DISPLAY_FORM_BUFFER_H_
#define QUORL_DISPLAY_FORM_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "util/byte_sink.h"
#include "util/text_writer.h"

namespace quorl {

class FormBuffer {
 public:
  // What the buffer holds at most: a writer asks for no more room than this
  // at once.
  static constexpr std::size_t kSize = 4096;

  explicit FormBuffer(ByteSink& sink) : sink_(sink) {}
  FormBuffer(const FormBuffer&) = delete;
  FormBuffer& operator=(const FormBuffer&) = delete;

  // Where `most` more bytes (at most kSize) can be written; what the buffer
  // held is handed on first when they would not fit.
  [[gnu::always_inline]] char* Room(std::size_t most) {
    if (kSize - size_ < most) HandOn();
    return buffer_ + size_;
  }
  // Ends a write whose bytes end at `end`, within the room made.
  [[gnu::always_inline]] void Written(const char* end) {
    size_ = static_cast<std::size_t>(end - buffer_);
  }
  // `bytes`, however many.
  [[gnu::always_inline]] void Put(std::string_view bytes) {
    if (bytes.size() > kSize - size_) return PutPast(bytes);
    size_ =
        static_cast<std::size_t>(CopyBytes(buffer_ + size_, bytes.data(), bytes.size()) - buffer_);
  }
  // Gives the sink what the buffer holds.
  [[gnu::noinline]] void HandOn() {
    if (size_ == 0) return;
    sink_.Append(std::string_view(buffer_, size_));
    handed_ += size_;
    size_ = 0;
  }
  // Every byte written so far, handed on or not.
  std::size_t total() const { return handed_ + size_; }

 private:
  // `bytes` that do not fit: what the buffer holds is handed on, then they
  // are, or kept when they fit now.
  [[gnu::noinline]] void PutPast(std::string_view bytes) {
    HandOn();
    if (bytes.size() <= kSize) {
      size_ = static_cast<std::size_t>(CopyBytes(buffer_, bytes.data(), bytes.size()) - buffer_);
      return;
    }
    sink_.Append(bytes);
    handed_ += bytes.size();
  }

  ByteSink& sink_;
  std::size_t size_ = 0;
  std::size_t handed_ = 0;
  char buffer_[kSize];
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_FORM_BUFFER_H_
