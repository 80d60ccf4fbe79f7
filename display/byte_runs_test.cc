#include "display/byte_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

// Whichever byte stops a run, wherever it stands in a text (within the
// sixteen bytes looked at together, after them or in the last sixteen that
// overlap them), the run ends there, and the text's kinds are that byte's
// and those of the plain bytes around it.
TEST(ByteRuns, EveryByteAtEveryPlace) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool not_ascii = byte < 0x20 || byte >= 0x7F;
    const bool board_code = byte < 0x20 || byte == 0x7F || c == '|' || c == '@' || c == '%';
    const bool markup = c == '<' || c == '>' || c == '&' || c == '"' || c == '\'';
    const std::uint8_t kinds =
        (not_ascii ? kNotAscii : 0) | (board_code ? kBoardCode : 0) | (markup ? kMarkup : 0);
    for (const size_t size : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{40}}) {
      for (size_t at = 0; at < size; ++at) {
        std::string text(size, 'a');
        text[at] = c;
        const auto run = [&](std::uint8_t of) {
          if (of == kNotAscii) return PlainRun<kNotAscii>(text.data(), text.size());
          if (of == kBoardCode) return PlainRun<kBoardCode>(text.data(), text.size());
          if (of == (kNotAscii | kMarkup)) {
            return PlainRun<kNotAscii | kMarkup>(text.data(), text.size());
          }
          return PlainRun<kNotAscii | kBoardCode>(text.data(), text.size());
        };
        for (const std::uint8_t of :
             {std::uint8_t{kNotAscii}, std::uint8_t{kBoardCode}, std::uint8_t{kNotAscii | kMarkup},
              std::uint8_t{kNotAscii | kBoardCode}}) {
          EXPECT_EQ(run(of), (kinds & of) != 0 ? at : text.size()) << byte << " at " << at;
        }
        EXPECT_EQ(KindsOf(text), kinds) << byte << " at " << at << " of " << size;
      }
    }
  }
}

}  // namespace
}  // namespace quorl
