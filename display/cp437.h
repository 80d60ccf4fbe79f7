// Code page 437, the character set of the board's screens, as the VGA font
// draws it, for terminals and pages that speak UTF-8.
#ifndef QUORL_DISPLAY_CP437_H_
#define QUORL_DISPLAY_CP437_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "display/byte_runs.h"
#include "util/text_writer.h"

namespace quorl {

namespace cp437 {

// The VGA font's pictures for 0x00-0x1F.
inline constexpr std::string_view kControlPictures[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// 0x20-0x7E.
inline constexpr char kAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof kAscii - 1 == 0x7F - 0x20);

inline constexpr std::string_view kDeletePicture = "⌂";

// 0x80-0xFF.
inline constexpr std::string_view kUpperHalf[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};


constexpr std::string_view Glyph(unsigned char byte) {
  if (byte < 0x20) return kControlPictures[byte];
  if (byte < 0x7F) return std::string_view(&kAscii[byte - 0x20], 1);
  if (byte == 0x7F) return kDeletePicture;
  return kUpperHalf[byte - 0x80];
}

}  // namespace cp437

// The UTF-8 of the character the VGA font draws for a byte: ASCII for 0x20
// to 0x7E, the box characters, letters and signs of the upper half (0xB3
// "│", 0x81 "ü", 0xFF a no-break space), and the pictures the font has for
// the control bytes 0x01-0x1F and 0x7F ("☺", "♥", "→", "←", "⌂", ...; 0x00 is
// a blank). So no byte of a screen becomes an instruction to a terminal.
std::string_view Cp437Glyph(unsigned char byte);

// A glyph's UTF-8 (at most three bytes) and its size, in four bytes that are
// copied as one.
struct PackedGlyph {
  char bytes[3];
  std::uint8_t size;
};
static_assert(sizeof(PackedGlyph) == 4);

inline constexpr std::array<PackedGlyph, 256> kPackedGlyphs = [] {
  std::array<PackedGlyph, 256> glyphs{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view glyph = cp437::Glyph(static_cast<unsigned char>(byte));
    for (std::size_t i = 0; i < glyph.size(); ++i) glyphs[byte].bytes[i] = glyph[i];
    glyphs[byte].size = static_cast<std::uint8_t>(glyph.size());
  }
  return glyphs;
}();

// The most bytes PutCp437Glyphs writes for `size` bytes of code page 437:
// three a byte and one more, written past the last glyph and not counted.
constexpr std::size_t Cp437GlyphsRoom(std::size_t size) {
  return 3 * size + 1;
}

// Writes each byte of `cp437` as its glyph at `out`, which has
// Cp437GlyphsRoom(cp437.size()) bytes of room; returns the end of the glyphs.
// With `kinds` (ByteKind bits: what the bytes of `cp437` may be), a text of
// printable ASCII alone is copied without a look at its bytes.
[[gnu::always_inline]] inline char* PutCp437Glyphs(char* out, std::string_view cp437,
                                                   std::uint8_t kinds = kNotAscii) {
  if ((kinds & kNotAscii) == 0) return CopyBytes(out, cp437.data(), cp437.size());
  // Printable ASCII stands for itself: a run of it is copied at once.
  return PutRunsAndPieces<kNotAscii>(out, cp437, kPackedGlyphs);
}

// Each byte of `cp437` as its glyph, appended to `utf8`.
void AppendCp437Glyphs(std::string_view cp437, std::string& utf8);
std::string Cp437GlyphsToUtf8(std::string_view cp437);

// The one case fold of the system, by which callers' names are compared
// without regard to case (the callers ranked, [count] exclude). The small
// letters of code page 437 that have a capital in it, each with its capital:
// ASCII's a to z, and the upper half's pairs below. The rest (â, à, ÿ, ß,
// every sign) have no other case here.
inline constexpr std::pair<unsigned char, unsigned char> kCp437CasePairs[] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

// A byte of code page 437 as its capital (itself when it has none).
unsigned char Cp437Capital(unsigned char byte);

namespace cp437 {

// For each byte after a lead byte 0xC3 (U+00C0 to U+00FF): the byte of its
// capital's UTF-8 after the same lead, or itself.
inline constexpr std::array<unsigned char, 64> kCapitalAfterC3 = [] {
  std::array<unsigned char, 64> table{};
  for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned char>(0x80 + i);
  for (const auto& [small, capital] : kCp437CasePairs) {
    const std::string_view from = Glyph(small), to = Glyph(capital);
    // Every pair is two bytes of UTF-8 after 0xC3 (checked at compile time).
    if (from.size() != 2 || to.size() != 2 || from[0] != '\xC3' || to[0] != '\xC3') throw 0;
    table[static_cast<unsigned char>(from[1]) - 0x80] = static_cast<unsigned char>(to[1]);
  }
  return table;
}();

}  // namespace cp437

// Byte `i` of the folded text of `utf8` (FoldCaseOfGlyphs), read without
// copying it: a lead byte is its own, so the byte before tells.
inline unsigned char FoldedGlyphByte(std::string_view utf8, std::size_t i) {
  const auto c = static_cast<unsigned char>(utf8[i]);
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 0x80 && c < 0xC0 && i > 0 && static_cast<unsigned char>(utf8[i - 1]) == 0xC3) {
    return cp437::kCapitalAfterC3[c - 0x80];
  }
  return c;
}

// Whether two texts are the same when folded, and their order then (byte
// by byte), without copying them; the order of texts whose first `from`
// bytes are known to be the same folded.
bool SameFoldedGlyphs(std::string_view a, std::string_view b);
bool FoldedGlyphsBefore(std::string_view a, std::string_view b, std::size_t from = 0);

// A text in the glyphs' UTF-8 (as the log, the settings and
// Cp437GlyphsToUtf8 write a name) with each small letter of
// kCp437CasePairs and ASCII as its capital, in place; every other byte as it
// is, also bytes that are no UTF-8. The text keeps its length: each pair's
// letters are two bytes of UTF-8 each.
void FoldCaseOfGlyphs(char* utf8, std::size_t size);
std::string CaseFoldedGlyphs(std::string_view utf8);

}  // namespace quorl

#endif  // QUORL_DISPLAY_CP437_H_
