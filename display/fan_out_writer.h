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
// they hold, looked at once for all the forms, and together with the colour
// before them (ColouredText): a door list's row is a few calls for each
// writer rather than one for each piece of the row.
class FanOutWriter final : public DisplayWriter {
 public:
  explicit FanOutWriter(const std::vector<std::unique_ptr<DisplayWriter>>& writers)
      : writers_(writers) {}

  // A text's kinds are looked at once the texts held are handed on: once for
  // the whole run rather than for each of its pieces.
  void Text(std::string_view cp437) override {
    if (Hold(cp437)) {
      kindsUnknown_ = true;
    } else {
      HandOn(cp437, KindsOf(cp437));
    }
  }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    if (Hold(cp437)) {
      heldKinds_ |= kinds;
    } else {
      HandOn(cp437, kinds);
    }
  }
  void SetColour(Colour colour) override {
    HandOnHeld();
    colour_ = colour;
    colourHeld_ = true;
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
  // Holds a text; false, what was held handed on, when it is to be handed
  // on by itself: empty, or larger than the room for texts.
  [[gnu::always_inline]] bool Hold(std::string_view cp437) {
    if (cp437.size() > kHeld - held_ || cp437.empty()) {
      HandOnHeld();
      // An empty text is a token too: a form may write the colour for it.
      if (cp437.size() > kHeld || cp437.empty()) return false;
    }
    CopyBytes(text_ + held_, cp437.data(), cp437.size());
    held_ += cp437.size();
    return true;
  }

  // Hands on the colour held and the texts after it.
  void HandOnHeld() {
    if (kindsUnknown_) {
      heldKinds_ = KindsOf(std::string_view(text_, held_));
      kindsUnknown_ = false;
    }
    if (colourHeld_) {
      colourHeld_ = false;
      if (held_ == 0) {
        for (const auto& writer : writers_) writer->SetColour(colour_);
        return;
      }
      const std::string_view text(text_, held_);
      for (const auto& writer : writers_) writer->ColouredText(colour_, text, heldKinds_);
    } else {
      if (held_ == 0) return;
      HandOn(std::string_view(text_, held_), heldKinds_);
    }
    held_ = 0;
    heldKinds_ = 0;
  }

  const std::vector<std::unique_ptr<DisplayWriter>>& writers_;
  // A colour is held until the texts after it are, so that a form is handed
  // the two in one call; it always comes before the texts held.
  bool colourHeld_ = false;
  Colour colour_;
  std::size_t held_ = 0;
  std::uint8_t heldKinds_ = 0;
  bool kindsUnknown_ = false;  // a text held came without its kinds
  char text_[kHeld];           // the texts held, held_ bytes
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_FAN_OUT_WRITER_H_
