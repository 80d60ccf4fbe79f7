// The settings file as any bytes: reading it either gives settings whose
// paths are all usable (not empty, no NUL) or stops with "Illegal function
// call", never anything else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "board/settings.h"
#include "fuzz/fuzz_input.h"
#include "util/fatal_error.h"

namespace {

using quorl::fuzz::Check;

void CheckPath(const std::string& path) {
  Check(!path.empty(), "a settings path is empty");
  Check(path.find('\0') == std::string::npos, "a settings path holds a NUL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const quorl::Settings settings = quorl::ParseSettings(text, "quorl.toml");
    for (const quorl::ListForm& list : settings.lists) CheckPath(list.path);
    if (settings.history) CheckPath(settings.history->file);
    for (const quorl::Bulletin& bulletin : settings.bulletins) {
      Check(!bulletin.outputs.empty(), "a bulletin without an output");
      for (const quorl::BulletinOutput& output : bulletin.outputs) CheckPath(output.path);
    }
  } catch (const quorl::FatalError& error) {
    Check(std::strcmp(error.text(), "Illegal function call") == 0,
          "a settings error that is not \"Illegal function call\"");
  }
  return 0;
}
