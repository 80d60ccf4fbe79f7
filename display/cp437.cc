#include "display/cp437.h"

namespace quorl {
namespace {

// The VGA font's pictures for 0x00-0x1F.
constexpr std::string_view kControlPictures[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// 0x20-0x7E.
constexpr char kAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof kAscii - 1 == 0x7F - 0x20);

constexpr std::string_view kDeletePicture = "⌂";

// 0x80-0xFF.
constexpr std::string_view kUpperHalf[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};

}  // namespace

std::string_view Cp437Glyph(unsigned char byte) {
  if (byte < 0x20) return kControlPictures[byte];
  if (byte < 0x7F) return std::string_view(&kAscii[byte - 0x20], 1);
  if (byte == 0x7F) return kDeletePicture;
  return kUpperHalf[byte - 0x80];
}

void AppendCp437Glyphs(std::string_view cp437, std::string& utf8) {
  size_t i = 0;
  while (i < cp437.size()) {
    // Printable ASCII stands for itself: a run of it is copied at once.
    size_t run = i;
    while (run < cp437.size() && cp437[run] >= 0x20 && cp437[run] < 0x7F) ++run;
    utf8.append(cp437.substr(i, run - i));
    if (run == cp437.size()) break;
    utf8.append(Cp437Glyph(static_cast<unsigned char>(cp437[run])));
    i = run + 1;
  }
}

std::string Cp437GlyphsToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  AppendCp437Glyphs(cp437, utf8);
  return utf8;
}

}  // namespace quorl
