// quorlview's PNG form on arbitrary bytes: the screen drawn by libansilove
// gives a PNG picture, or the fatal error with its reason, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/board_code_parser.h"
#include "display/png_writer.h"
#include "fuzz/fuzz_input.h"
#include "util/fatal_error.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quorl::StringSink png;
  quorl::PngWriter writer(png, "FUZZ");
  try {
    quorl::ParseBoardCodes(bytes, writer);
  } catch (const quorl::FatalError& error) {
    Check(error.detail().starts_with("cannot draw FUZZ: "), "no picture and no reason");
    return 0;
  }
  Check(png.bytes().starts_with("\x89PNG\r\n\x1a\n"), "the picture is no PNG file");
  return 0;
}
