// One rendering of a screen for several forms at once.
#ifndef QUORL_DISPLAY_FAN_OUT_WRITER_H_
#define QUORL_DISPLAY_FAN_OUT_WRITER_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "display/byte_runs.h"
#include "display/display_writer.h"

namespace quorl {

// Hands every token to each of `writers`, in their order, so that the
// tokens are made once however many forms are written.
class FanOutWriter final : public DisplayWriter {
 public:
  explicit FanOutWriter(const std::vector<std::unique_ptr<DisplayWriter>>& writers)
      : writers_(writers) {}

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    for (const auto& writer : writers_) writer->TextOfKinds(cp437, kinds);
  }
  void SetColour(Colour colour) override {
    for (const auto& writer : writers_) writer->SetColour(colour);
  }
  void ClearScreen() override {
    for (const auto& writer : writers_) writer->ClearScreen();
  }
  void LineEnd() override {
    for (const auto& writer : writers_) writer->LineEnd();
  }
  void Hidden(std::string_view bytes) override {
    for (const auto& writer : writers_) writer->Hidden(bytes);
  }
  void Finish() override {
    for (const auto& writer : writers_) writer->Finish();
  }

 private:
  const std::vector<std::unique_ptr<DisplayWriter>>& writers_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_FAN_OUT_WRITER_H_
