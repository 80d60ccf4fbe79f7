// quorlview's PNG path on arbitrary bytes: the screen in .ANS form drawn by
// libansilove gives a PNG picture or an error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "viewer/display_file.h"
#include "viewer/png_file.h"
#include "viewer/render.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<std::string> png =
      quorlview::RenderPng(quorlview::RenderAnsFile(quorlview::ParseDisplayFile(bytes)), error);
  Check(!png || png->starts_with("\x89PNG\r\n\x1a\n"), "the picture is no PNG file");
  Check(png || !error.empty(), "no picture and no reason");
  return 0;
}
