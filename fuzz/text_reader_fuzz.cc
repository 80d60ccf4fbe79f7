// Lines and number items read from arbitrary bytes until the end. The first
// byte chooses, bit by bit, which of the two each read is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "util/fatal_error.h"
#include "util/text_reader.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  quorl::TextReader reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    for (int i = 0; !reader.AtEnd(); ++i) {
      if ((choice >> (i % 8)) & 1) {
        reader.ReadNumberItem();
        continue;
      }
      std::string line(reader.ReadLine());
      Check(line.size() <= quorl::kMaxTextLength, "a line is longer than the longest text");
      for (size_t k = 0; k < line.size(); ++k) {
        Check(line[k] != '\0', "a line holds a NUL byte");
        Check(line[k] != '\x1A', "a line holds the end-of-file mark");
        Check(line[k] != '\r' || (k > 0 && line[k - 1] == '\n'),
              "a line holds a CR that does not follow a LF");
      }
    }
  } catch (const quorl::FatalError&) {
  }
  return 0;
}
