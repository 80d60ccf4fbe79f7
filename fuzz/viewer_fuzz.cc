// quorlview's display-file parser and both text emitters on arbitrary bytes.
// A screen without display codes, CRs, markers or the end-of-file mark keeps
// every byte of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "viewer/display_file.h"
#include "viewer/render.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const quorlview::Screen screen = quorlview::ParseDisplayFile(bytes);
  quorlview::RenderForTerminal(screen);
  quorlview::RenderAnsFile(screen);

  if (bytes.find_first_of(std::string_view("@\r\x14\x1A", 4)) == std::string_view::npos &&
      !quorlview::IsRipFile(bytes)) {
    std::string text;
    for (const quorlview::Line& line : screen.lines) {
      for (const quorlview::Segment& segment : line.segments) text += segment.text;
      if (line.endsWithBreak) text += '\n';
    }
    Check(text == bytes, "plain text is not shown as written");
  }
  return 0;
}
