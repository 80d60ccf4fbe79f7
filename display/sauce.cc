/*
 * Builds the bytes that go after an ANSI screen by appending the record's fields in order. Nothing
 * is placed by offset, so each field must come out at its exact width: the widths after the 0x1A
 * add up to 128.
 */
#include "display/sauce.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quorl {
namespace {

constexpr int kSauceColumns = 80;
constexpr char kDataTypeCharacter = 1;
constexpr char kFileTypeAnsi = 1;
constexpr unsigned char kFlagIceColours = 0x01;
constexpr unsigned char kFlagNinePixelFont = 0x04;  // letter spacing bits: 10
constexpr std::string_view kFont = "IBM VGA";

// A text field: cut to `width`, padded with `pad`.
void Field(std::string& out, std::string_view text, std::size_t width, char pad) {
  // The cut comes first, so the padding length below can't go under zero.
  text = text.substr(0, width);
  out.append(text);
  out.append(width - text.size(), pad);
}

void LittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

std::string SauceTail(const SauceFields& fields) {
  std::string out = "\x1a";
  out += "SAUCE00";
  Field(out, fields.title, 35, ' ');
  Field(out, "", 20, ' ');  // author
  Field(out, "", 20, ' ');  // group
  Field(out, fields.date, 8, ' ');
  // A size too big for its field is written as the largest value instead of wrapping. In the same
  // way 70000 lines become 65535, not 4464.
  LittleEndian(out, static_cast<std::uint32_t>(std::min<std::size_t>(fields.fileSize, UINT32_MAX)),
               4);
  out.push_back(kDataTypeCharacter);
  out.push_back(kFileTypeAnsi);
  LittleEndian(out, kSauceColumns, 2);
  LittleEndian(out, static_cast<std::uint32_t>(std::min<std::size_t>(fields.lines, UINT16_MAX)), 2);
  LittleEndian(out, 0, 4);  // TInfo3, TInfo4
  out.push_back(0);         // no comment block
  out.push_back(static_cast<char>(kFlagIceColours | kFlagNinePixelFont));
  Field(out, kFont, 22, '\0');
  return out;
}

}  // namespace quorl
