// One rendering of a screen for several forms at once.
#ifndef QUORL_DISPLAY_FAN_OUT_WRITER_H_
#define QUORL_DISPLAY_FAN_OUT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "util/text_writer.h"

namespace quorl {

// Hands every token to each of `writers`, in their order, so that the
// tokens are made once however many forms are written. Texts that follow
// one another with no other token between them are handed on as one (every
// form writes a text the same however it is split), with the kinds of byte
// they hold, looked at once for all the forms: a door list's row is a few
// texts for each writer rather than one for each piece of the row.
class FanOutWriter final : public DisplayWriter {
 public:
  explicit FanOutWriter(const std::vector<std::unique_ptr<DisplayWriter>>& writers)
      : writers_(writers) {}

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    if (cp437.size() > kHeld - held_) {
      HandOnHeld();
      if (cp437.size() > kHeld) return HandOn(cp437, kinds);
    }
    if (cp437.empty()) {
      // An empty text is a token too: a form may write the colour for it.
      HandOnHeld();
      return HandOn(cp437, kinds);
    }
    CopyBytes(text_ + held_, cp437.data(), cp437.size());
    held_ += cp437.size();
    heldKinds_ |= kinds;
  }
  void SetColour(Colour colour) override {
    HandOnHeld();
    for (const auto& writer : writers_) writer->SetColour(colour);
  }
  void ClearScreen() override {
    HandOnHeld();
    for (const auto& writer : writers_) writer->ClearScreen();
  }
  void LineEnd() override {
    HandOnHeld();
    for (const auto& writer : writers_) writer->LineEnd();
  }
  void Hidden(std::string_view bytes) override {
    HandOnHeld();
    for (const auto& writer : writers_) writer->Hidden(bytes);
  }
  void Finish() override {
    HandOnHeld();
    for (const auto& writer : writers_) writer->Finish();
  }

 private:
  static constexpr std::size_t kHeld = 1024;

  void HandOn(std::string_view cp437, std::uint8_t kinds) {
    for (const auto& writer : writers_) writer->TextOfKinds(cp437, kinds);
  }
  void HandOnHeld() {
    if (held_ == 0) return;
    HandOn(std::string_view(text_, held_), heldKinds_);
    held_ = 0;
    heldKinds_ = 0;
  }

  const std::vector<std::unique_ptr<DisplayWriter>>& writers_;
  std::size_t held_ = 0;
  std::uint8_t heldKinds_ = 0;
  char text_[kHeld];  // the texts held, held_ bytes
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_FAN_OUT_WRITER_H_
