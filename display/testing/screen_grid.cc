/*
 * Reads the output forms back into grids of coloured characters, so that two forms can be compared
 * by what they show and not by their bytes. A reader walks the bytes once and drives a
 * GridBuilder, which keeps the cursor, gives each character the current colour and records faults
 * in the grid instead of throwing. The display text itself goes through ParseBoardCodes and a
 * GridWriter into the same kind of grid. The With functions then level out what a form cannot
 * carry, and GridDifference describes the first mismatch.
 */
#include "display/testing/screen_grid.h"

#include <cstdio>

#include "display/board_code_parser.h"

namespace quorl::testing {
namespace {

// The width at which GridBuilder wraps text that has no line end of its own.
constexpr std::size_t kColumns = 80;

// Code page 437 as the VGA font draws it, by byte.
constexpr char32_t kCodePage437[256] = {
    // 0x00-0x1F: the font's pictures (0x00 is a blank)
    0x0020,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 0x20-0x7F: ASCII, then the house for DEL
    0x20,
    0x21,
    0x22,
    0x23,
    0x24,
    0x25,
    0x26,
    0x27,
    0x28,
    0x29,
    0x2A,
    0x2B,
    0x2C,
    0x2D,
    0x2E,
    0x2F,
    0x30,
    0x31,
    0x32,
    0x33,
    0x34,
    0x35,
    0x36,
    0x37,
    0x38,
    0x39,
    0x3A,
    0x3B,
    0x3C,
    0x3D,
    0x3E,
    0x3F,
    0x40,
    0x41,
    0x42,
    0x43,
    0x44,
    0x45,
    0x46,
    0x47,
    0x48,
    0x49,
    0x4A,
    0x4B,
    0x4C,
    0x4D,
    0x4E,
    0x4F,
    0x50,
    0x51,
    0x52,
    0x53,
    0x54,
    0x55,
    0x56,
    0x57,
    0x58,
    0x59,
    0x5A,
    0x5B,
    0x5C,
    0x5D,
    0x5E,
    0x5F,
    0x60,
    0x61,
    0x62,
    0x63,
    0x64,
    0x65,
    0x66,
    0x67,
    0x68,
    0x69,
    0x6A,
    0x6B,
    0x6C,
    0x6D,
    0x6E,
    0x6F,
    0x70,
    0x71,
    0x72,
    0x73,
    0x74,
    0x75,
    0x76,
    0x77,
    0x78,
    0x79,
    0x7A,
    0x7B,
    0x7C,
    0x7D,
    0x7E,
    0x2302,
    // 0x80-0xFF
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// SGR colour numbers (30-37, 40-47) to the PC palette's, and back: red and
// blue change places, and so do cyan and brown.
constexpr std::uint8_t kPcOfSgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Capitals only: a lower-case hex digit gives -1, so the readers do not take it as part of a
// colour code.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// The codes that boards read in the text of a display file besides the
// form's own, by their published tables; what starts at `rest` is named, or
// nothing when it starts none.
// - Pipe codes: |00-|23 colours (Mystic, Renegade, ENiGMA, WWIV; Synchronet
//   when set to), WWIV's |N, |#N user colours, |@X macros and |[ cursor
//   codes, Mystic's and ENiGMA's |CL, |UN and the like; any other | is
//   taken for one too.
// - @-codes: PCBoard's @X colours, @CLS@ and @USER@-style macros (PCBoard,
//   Wildcat, Synchronet); any other @ too.
// - ENiGMA's MCI codes: % and two capital letters.
// - Control bytes: Synchronet's Ctrl-A, WWIV's Ctrl-C (heart) and Ctrl-P
//   codes, ESC.
std::string BoardCodeAt(std::string_view rest) {
  // Past the end this gives NUL, which is neither a digit nor a capital, so a code cut short by
  // the end of the text needs no length checks. `rest` itself must not be empty.
  const auto at = [&](std::size_t i) { return i < rest.size() ? rest[i] : '\0'; };
  switch (rest.front()) {
    case '|':
      if (IsDigit(at(1))) return "pipe colour code";
      if (at(1) == '#') return "WWIV user colour code |#";
      if (at(1) == '@') return "WWIV macro |@";
      if (at(1) == '[') return "WWIV cursor code |[";
      if (IsCapital(at(1)) && IsCapital(at(2))) return "pipe MCI code (Mystic, ENiGMA)";
      return "a | that boards read as a pipe code";
    case '@':
      if (at(1) == 'X' && HexValue(at(2)) >= 0 && HexValue(at(3)) >= 0) return "PCBoard @X code";
      // Looks for a closing @ among the next 16 characters. Either way the result is a fault; only
      // the wording differs.
      if (rest.substr(1, 16).find('@') != std::string_view::npos) return "@-code";
      return "an @ that boards read as an @-code";
    case '%':
      // A % counts only with two capitals right behind it, so "50% OFF" passes: a space follows
      // the %.
      if (IsCapital(at(1)) && IsCapital(at(2))) return "ENiGMA MCI code";
      return "";
    case '\x01':
      return "Synchronet Ctrl-A code";
    case '\x03':
      return "WWIV heart code";
    case '\x10':
      return "WWIV Ctrl-P code";
  }
  // ESC has no case above: ReadAnsi takes it as the start of a sequence before asking here, and
  // for the other readers PutCp437 reports it as a control byte.
  return "";
}

// Where a reader puts what it reads.
class GridBuilder {
 public:
  void Put(char32_t character) {
    // The wrap waits for the next character. A line of exactly 80 characters followed by a line
    // end therefore takes one row, not a full row and an empty one; an 81st character goes to
    // column 0 of the next row.
    if (column_ == kColumns) NextRow();
    std::vector<Cell>& row = grid_.rows[row_];
    // Rows grow only as far as they are written, so their length is part of what is compared.
    // After Home the cell may exist already and is overwritten.
    if (row.size() <= column_) row.resize(column_ + 1);
    row[column_++] = Cell{character, colour};
  }
  void PutCp437(unsigned char byte) {
    // A raw control byte would act on the screen instead of being drawn, so it is a fault here and
    // takes no cell.
    if (byte < 0x20 || byte == 0x7F) {
      Fault("control byte " + std::to_string(byte));
    } else {
      Put(kCodePage437[byte]);
    }
  }
  // The byte at `at` of a form a board shows, as text: a fault where a
  // board would read a code there.
  void PutShownCp437(std::string_view bytes, std::size_t at) {
    if (const std::string code = BoardCodeAt(bytes.substr(at)); !code.empty()) {
      Fault("text read as a code: " + code);
    }
    // A printable byte is placed even after a fault, so later columns stay where they belong. A
    // control byte such as 3 gets a second fault from PutCp437 and no cell.
    PutCp437(static_cast<unsigned char>(bytes[at]));
  }
  void LineEnd() { NextRow(); }
  // Leaves one empty row, so that Put finds the row it writes to. The colour stays as it was.
  void Clear() {
    grid_.rows.assign(1, {});
    row_ = column_ = 0;
  }
  void Home() { row_ = column_ = 0; }
  void Fault(const std::string& what) {
    // The position is where the next character would go, counted from 0; a column of 80 means that
    // the row is full and the wrap is still due.
    grid_.faults.push_back(what + " after row " + std::to_string(row_) + " column " +
                           std::to_string(column_));
  }
  // Moves the grid out, so it is the last call on a builder.
  ScreenGrid Take() { return std::move(grid_); }

  // Set by the readers, and copied into each cell as it is put; changing it leaves the cells
  // already written alone.
  Colour colour = kDefaultColour;

 private:
  void NextRow() {
    ++row_;
    column_ = 0;
    if (grid_.rows.size() <= row_) grid_.rows.resize(row_ + 1);
  }

  ScreenGrid grid_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

// The display model's tokens into a grid.
class GridWriter final : public DisplayWriter {
 public:
  explicit GridWriter(GridBuilder& grid) : grid_(grid) {}
  void Text(std::string_view cp437) override {
    // Goes straight to the table, not through PutCp437: in the display text a control byte is a
    // picture, so 0x1B becomes U+2190 without a fault.
    for (char c : cp437) grid_.Put(kCodePage437[static_cast<unsigned char>(c)]);
  }
  void SetColour(Colour colour) override { grid_.colour = colour; }
  void ClearScreen() override { grid_.Clear(); }
  void LineEnd() override { grid_.LineEnd(); }

 private:
  GridBuilder& grid_;
};

// The next character of UTF-8 text at `at`, which it moves past; U+FFFD for
// a byte that does not start one.
char32_t DecodeUtf8(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
  // more bytes. For E2 94 80 that is 2, then 2 * 64 + 0x14 = 0x94, then 0x94 * 64 + 0 = U+2500.
  char32_t character = more == 0 ? lead : lead & (0x3F >> more);
  for (; more > 0; --more) {
    // A sequence that breaks off gives one U+FFFD and leaves the byte that broke it unread, so the
    // next call starts there.
    if (at >= bytes.size() || (static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) return 0xFFFD;
    character = (character << 6) | (static_cast<unsigned char>(bytes[at++]) & 0x3F);
  }
  return character;
}

// CR LF; any other CR or LF is a fault. Returns the bytes it took (0 when
// `at` is not at a line end).
std::size_t ReadLineEnd(std::string_view bytes, std::size_t at, GridBuilder& grid) {
  if (bytes.substr(at).starts_with("\r\n")) {
    grid.LineEnd();
    return 2;
  }
  // A lone CR or LF is consumed but starts no new row. The callers' loops guarantee that `at` is
  // inside the text.
  if (bytes[at] == '\r' || bytes[at] == '\n') {
    grid.Fault("a line end that is not CR LF");
    return 1;
  }
  return 0;
}

// An ANSI art file, its characters in code page 437 (up to the 0x1A before
// its SAUCE record) or in UTF-8.
ScreenGrid ReadAnsi(std::string_view bytes, bool utf8) {
  GridBuilder grid;
  // Bold and blink are kept apart from the colour numbers because they may come before or after
  // them in a sequence; they are added as the bright bit once the whole sequence is read.
  bool bold = false;
  bool blink = false;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (std::size_t taken = ReadLineEnd(bytes, at, grid)) {
      at += taken;
      continue;
    }
    if (bytes[at] == '\x1a') {
      if (utf8) grid.Fault("0x1A in a UTF-8 file");
      break;
    }
    if (bytes[at] != '\x1b') {
      // Works on the raw bytes, before any decoding. In UTF-8 that holds too, since every byte of
      // a multi-byte character is 0x80 or above and matches none of the codes.
      if (const std::string code = BoardCodeAt(bytes.substr(at)); !code.empty()) {
        grid.Fault("text read as a code: " + code);
      }
      if (utf8) {
        const char32_t c = DecodeUtf8(bytes, at);
        if (c < 0x20 || c == 0x7F) grid.Fault("control character");
        grid.Put(c);
      } else {
        grid.PutCp437(static_cast<unsigned char>(bytes[at++]));
      }
      continue;
    }
    // ESC [ numbers separated by ; and a final letter
    std::size_t end = at + 1;
    if (end >= bytes.size() || bytes[end] != '[') {
      grid.Fault("ESC without [");
      // Skips the ESC alone; what follows it is read as text.
      ++at;
      continue;
    }
    // Starts with one 0, so a sequence without numbers reads as 0: a bare H is cursor home and a
    // bare m a reset. For "1;37" the list becomes 1, then 1 and 0, then 1 and 37.
    std::vector<int> numbers{0};
    for (++end; end < bytes.size() && (IsDigit(bytes[end]) || bytes[end] == ';'); ++end) {
      if (bytes[end] == ';') {
        numbers.push_back(0);
      } else {
        numbers.back() = numbers.back() * 10 + (bytes[end] - '0');
      }
    }
    // A sequence cut off by the end of the file gets NUL here, which ends in the fault branch
    // below, and `at` is then past the end, so the loop stops.
    const char final = end < bytes.size() ? bytes[end] : '\0';
    at = end + 1;
    if (final == 'J' && numbers == std::vector<int>{2}) {
      grid.Clear();
    } else if (final == 'H' && numbers == std::vector<int>{0}) {
      grid.Home();
    } else if (final == 'm') {
      for (int n : numbers) {
        if (n == 0) {
          bold = blink = false;
          foreground = 7;
          background = 0;
        } else if (n == 1) {
          bold = true;
        } else if (n == 5) {
          blink = true;
        } else if (n >= 30 && n <= 37) {
          foreground = kPcOfSgr[n - 30];
        } else if (n >= 40 && n <= 47) {
          background = kPcOfSgr[n - 40];
        } else {
          // Bright colours written as 90-97 or 100-107 end up here: in these files brightness
          // comes from 1 and 5 only.
          grid.Fault("SGR " + std::to_string(n));
        }
      }
      // Applied after the last number. "0;1;5;33;44" gives foreground 6 + 8 = 14 and background 1
      // + 8 = 9, the colour that @9E@ sets.
      grid.colour = Colour{static_cast<std::uint8_t>(background + (blink ? 8 : 0)),
                           static_cast<std::uint8_t>(foreground + (bold ? 8 : 0))};
    } else {
      grid.Fault(std::string("escape sequence ending in ") + final);
    }
  }
  return grid.Take();
}

}  // namespace

// Returns an empty string when the grids match. Faults come first, those of `actual` before those
// of `expected`, because a grid read with faults may differ anywhere and a cell mismatch would
// hide the cause.
std::string GridDifference(const ScreenGrid& expected, const ScreenGrid& actual) {
  if (!actual.faults.empty()) return "fault: " + actual.faults.front();
  if (!expected.faults.empty()) return "fault in the expected grid: " + expected.faults.front();
  const auto cell_text = [](const Cell& cell) {
    char text[64];
    // Foreground before background, in hex: a white A on red reads "U+0041 in F on 4", while the
    // display code for that colour is @4F@.
    std::snprintf(text, sizeof text, "U+%04X in %X on %X", static_cast<unsigned>(cell.character),
                  cell.colour.foreground, cell.colour.background);
    return std::string(text);
  };
  for (std::size_t row = 0; row < expected.rows.size() && row < actual.rows.size(); ++row) {
    const std::vector<Cell>& want = expected.rows[row];
    const std::vector<Cell>& got = actual.rows[row];
    for (std::size_t column = 0; column < want.size() && column < got.size(); ++column) {
      if (want[column] != got[column]) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
               cell_text(got[column]) + ", not " + cell_text(want[column]);
      }
    }
    // Checked after the cells both rows have, so a wrong character is reported before a wrong
    // length, and a short row before anything in the rows below it.
    if (want.size() != got.size()) {
      return "row " + std::to_string(row) + " has " + std::to_string(got.size()) +
             " columns, not " + std::to_string(want.size());
    }
  }
  if (expected.rows.size() != actual.rows.size()) {
    return std::to_string(actual.rows.size()) + " rows, not " +
           std::to_string(expected.rows.size());
  }
  return "";
}

// Levels a grid for comparison with a form that carries no colour. The grid is taken by value, so
// the caller's own stays as it was unless it is moved in.
ScreenGrid WithoutColours(ScreenGrid grid) {
  for (auto& row : grid.rows) {
    for (Cell& cell : row) cell.colour = kDefaultColour;
  }
  return grid;
}

// Drops the bright bit of each background: 12 becomes 4, and 0-7 stay. Foregrounds keep theirs.
ScreenGrid WithDarkBackgrounds(ScreenGrid grid) {
  for (auto& row : grid.rows) {
    for (Cell& cell : row) cell.colour.background %= 8;
  }
  return grid;
}

// Replaces the characters that boards would take for the start of a code: | becomes !, while @ and
// the pictures of control bytes become ?. Of "%AB" only the A changes, giving "%?B", which is
// enough because a % code needs two capitals.
ScreenGrid WithCodesAsText(ScreenGrid grid) {
  const auto is_control = [](char32_t c) {
    if (c == kCodePage437[0x7F]) return true;
    // Starts at 1 because the picture of byte 0 is a space, and counting it would turn every blank
    // into a question mark.
    for (int byte = 1; byte < 0x20; ++byte) {
      if (c == kCodePage437[byte]) return true;
    }
    return false;
  };
  // Declared outside the loops, so a % in the last column still affects a letter that wrapped to
  // the next row.
  bool after_percent = false;
  for (auto& row : grid.rows) {
    for (Cell& cell : row) {
      char32_t& c = cell.character;
      // Noted before the character is replaced; the flag is updated at the end of the round, so it
      // speaks of the previous cell only.
      const bool percent = c == U'%';
      if (c == U'|') {
        c = U'!';
      } else if (c == U'@' || is_control(c) || (after_percent && c >= U'A' && c <= U'Z')) {
        c = U'?';
      }
      after_percent = percent;
    }
  }
  return grid;
}

// Uses the same parser that feeds the writers, and does not check for foreign board codes: a | or
// @ that the parser passes on as text is just a character here.
ScreenGrid ReadBoardCodeGrid(std::string_view bytes) {
  GridBuilder grid;
  GridWriter writer(grid);
  ParseBoardCodes(bytes, writer);
  return grid.Take();
}

ScreenGrid ReadAnsiGrid(std::string_view bytes) {
  return ReadAnsi(bytes, false);
}

ScreenGrid ReadUtf8AnsiGrid(std::string_view bytes) {
  return ReadAnsi(bytes, true);
}

// Nothing here sets a colour, so every cell has the default one.
ScreenGrid ReadAsciiGrid(std::string_view bytes) {
  GridBuilder grid;
  for (std::size_t at = 0; at < bytes.size();) {
    if (std::size_t taken = ReadLineEnd(bytes, at, grid)) {
      at += taken;
    } else {
      grid.PutShownCp437(bytes, at++);
    }
  }
  return grid.Take();
}

ScreenGrid ReadHtmlGrid(std::string_view bytes) {
  GridBuilder grid;
  const std::size_t start = bytes.find("<pre>\n");
  const std::size_t end = bytes.find("</pre>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
    grid.Fault("no <pre> block");
    return grid.Take();
  }
  // 6 is the length of the opening tag and its newline. That first newline is not part of the
  // text, as in HTML, so it makes no empty row.
  const std::string_view pre = bytes.substr(start + 6, end - start - 6);
  for (std::size_t at = 0; at < pre.size();) {
    const char c = pre[at];
    if (c == '\n') {
      grid.LineEnd();
      ++at;
    } else if (c == '<') {
      const std::size_t close = pre.find('>', at);
      const std::string_view tag = pre.substr(at, close - at + 1);
      // A tag that is never closed is a fault and ends the loop.
      at = close == std::string_view::npos ? pre.size() : close + 1;
      if (tag == "</span>") {
        // Spans are not nested: closing one goes back to the default colour, not to an enclosing
        // span's.
        grid.colour = kDefaultColour;
      } else if (tag.size() == 20 && tag.starts_with("<span class=\"f") &&
                 tag.substr(15, 2) == " b" && tag.ends_with("\">") && HexValue(tag[14]) >= 0 &&
                 HexValue(tag[17]) >= 0) {
        // Only the exact 20-character form passes, with the hex digits at offsets 14 and 17. Class
        // names "fF b4" give foreground 15 on background 4.
        grid.colour = Colour{static_cast<std::uint8_t>(HexValue(tag[17])),
                             static_cast<std::uint8_t>(HexValue(tag[14]))};
      } else {
        grid.Fault("tag " + std::string(tag));
      }
    } else if (c == '&') {
      static const struct {
        std::string_view entity;
        char32_t character;
      } kEntities[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}};
      bool known = false;
      for (const auto& e : kEntities) {
        if (pre.substr(at).starts_with(e.entity)) {
          grid.Put(e.character);
          at += e.entity.size();
          known = true;
          break;
        }
      }
      if (!known) {
        // Only the & is skipped, so the rest of the entity lands in the grid as text.
        grid.Fault("unknown entity");
        ++at;
      }
    } else {
      // DecodeUtf8 moves `at` itself. There is no check for board codes, because | and @ are plain
      // text in a page.
      grid.Put(DecodeUtf8(pre, at));
    }
  }
  return grid.Take();
}

ScreenGrid ReadCtrlAGrid(std::string_view bytes) {
  // Foreground letters and background digits, by the PC palette's numbers.
  constexpr std::string_view kLetters = "KBGCRMYW";
  // Digits follow the SGR order while letters stand at their palette index, so the digit 1 and the
  // letter R both mean palette colour 4, red.
  constexpr std::uint8_t kPcOfDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  GridBuilder grid;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool high = false;
  for (std::size_t at = 0; at < bytes.size();) {
    if (std::size_t taken = ReadLineEnd(bytes, at, grid)) {
      at += taken;
      continue;
    }
    if (bytes[at] != '\x01') {
      grid.PutShownCp437(bytes, at++);
      continue;
    }
    // A Ctrl-A as the last byte gets NUL, which matches no code and becomes a fault.
    const char code = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
    at += 2;
    if (code == 'N') {
      foreground = 7;
      background = 0;
      high = false;
    } else if (code == 'H') {
      // Stays on through later colour letters until N: H and then W gives 7 + 8 = 15, and a
      // following B gives 9.
      high = true;
    } else if (code == 'L') {
      grid.Clear();
    } else if (kLetters.find(code) != std::string_view::npos) {
      foreground = static_cast<std::uint8_t>(kLetters.find(code));
    } else if (code >= '0' && code <= '7') {
      background = kPcOfDigit[code - '0'];
    } else {
      grid.Fault(std::string("Ctrl-A ") + code);
    }
    grid.colour = Colour{background, static_cast<std::uint8_t>(foreground + (high ? 8 : 0))};
  }
  return grid.Take();
}

// `clear_screen` must not be empty: an empty one would match at every position without moving on.
// It is tried before the colour codes and before the text, where a | or control byte in it would
// be a fault.
ScreenGrid ReadPipeGrid(std::string_view bytes, std::string_view clear_screen) {
  GridBuilder grid;
  for (std::size_t at = 0; at < bytes.size();) {
    if (std::size_t taken = ReadLineEnd(bytes, at, grid)) {
      at += taken;
    } else if (bytes.substr(at).starts_with(clear_screen)) {
      grid.Clear();
      at += clear_screen.size();
    } else if (bytes[at] == '|' && at + 2 < bytes.size() && IsDigit(bytes[at + 1]) &&
               IsDigit(bytes[at + 2])) {
      // Two decimal digits: 15 sets foreground 15, and 20 sets background 20 - 16 = 4. Each code
      // changes one half of the colour and keeps the other. A | without two digits goes to the
      // text branch and is a fault there.
      const int code = (bytes[at + 1] - '0') * 10 + (bytes[at + 2] - '0');
      at += 3;
      if (code < 16) {
        grid.colour.foreground = static_cast<std::uint8_t>(code);
      } else if (code < 24) {
        grid.colour.background = static_cast<std::uint8_t>(code - 16);
      } else {
        grid.Fault("pipe code " + std::to_string(code));
      }
    } else {
      grid.PutShownCp437(bytes, at++);
    }
  }
  return grid.Take();
}

ScreenGrid ReadPcboardGrid(std::string_view bytes) {
  GridBuilder grid;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view rest = bytes.substr(at);
    if (std::size_t taken = ReadLineEnd(bytes, at, grid)) {
      at += taken;
    } else if (rest.starts_with("@CLS@")) {
      grid.Clear();
      at += 5;
    } else if (rest.size() >= 4 && rest.starts_with("@X") && HexValue(rest[2]) >= 0 &&
               HexValue(rest[3]) >= 0) {
      // These two are looked at as text, not as colours, since both would otherwise pass as valid
      // hex pairs. The colour is still set afterwards, so reading goes on as for any other pair.
      if (rest.substr(0, 4) == "@X00" || rest.substr(0, 4) == "@XFF") {
        grid.Fault("save or restore code " + std::string(rest.substr(0, 4)));
      }
      // Background digit first: @X4F is foreground 15 on background 4. Both digits may go up to F,
      // so bright backgrounds need no levelling here.
      grid.colour = Colour{static_cast<std::uint8_t>(HexValue(rest[2])),
                           static_cast<std::uint8_t>(HexValue(rest[3]))};
      at += 4;
    } else {
      grid.PutShownCp437(bytes, at++);
    }
  }
  return grid.Take();
}

}  // namespace quorl::testing
