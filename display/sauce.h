// SAUCE, the record at the end of an ANSI art file that tells viewers how to
// show it: title, width, font and whether blink means a bright background.
#ifndef QUORL_DISPLAY_SAUCE_H_
#define QUORL_DISPLAY_SAUCE_H_

#include <cstddef>
#include <string>

namespace quorl {

inline constexpr std::size_t kSauceSize = 128;

struct SauceFields {
  std::string title;         // cut to 35 bytes
  std::string date;          // CCYYMMDD, or empty for none
  std::size_t fileSize = 0;  // bytes of the screen before the 0x1A
  std::size_t lines = 0;
};

// What follows the screen in an .ANS file: the 0x1A end-of-file mark and a
// 128-byte SAUCE record for an 80-column ANSI character screen in the IBM
// VGA font (9 pixels wide), with iCE colours: blink means a bright
// background, as in quorlview's .ANS output.
std::string SauceTail(const SauceFields& fields);

}  // namespace quorl

#endif  // QUORL_DISPLAY_SAUCE_H_
