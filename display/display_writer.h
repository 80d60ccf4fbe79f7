// The display model shared by every program: a display file is a sequence of
// display tokens (text in code page 437, a colour, a clear screen, a line end,
// and bytes for the board's terminal software that show nothing). The door
// lists are rendered as tokens; each output form is a writer of tokens; the
// board-code parser reads a file back into the same tokens.
#ifndef QUORL_DISPLAY_DISPLAY_WRITER_H_
#define QUORL_DISPLAY_DISPLAY_WRITER_H_

#include <cstdint>
#include <string_view>

namespace quorl {

// A text attribute: background and foreground, 0 to 15 each, in the PC text
// palette (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8-15 their bright forms).
struct Colour {
  std::uint8_t background = 0;
  std::uint8_t foreground = 7;
  bool operator==(const Colour&) const = default;
};

// The colour a screen starts in, before any code sets one.
inline constexpr Colour kDefaultColour{0, 7};

// Receives a display file's tokens in order and writes them in its form.
// Writers keep every token: a colour that repeats the one in force is still a
// token, so the board's own codes come back byte for byte.
class DisplayWriter {
 public:
  virtual ~DisplayWriter() = default;
  // Characters in code page 437, one column each; never a line end.
  virtual void Text(std::string_view cp437) = 0;
  // The same text, with every kind that a byte of it is of (ByteKind bits,
  // display/byte_runs.h: KindsOf; more kinds than it holds may be given),
  // so that a form that hands several writers one text looks at its bytes
  // once for all of them. A writer that copies plain text as it is skips
  // the bytes' checks when the kinds allow it.
  virtual void TextOfKinds(std::string_view cp437, std::uint8_t /*kinds*/) { Text(cp437); }
  virtual void SetColour(Colour colour) = 0;
  // A colour and then a text (of `kinds`, as TextOfKinds): the two tokens in
  // one call, as FanOutWriter hands them on. A form overrides it to make the
  // two direct calls of its own.
  virtual void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
    SetColour(colour);
    TextOfKinds(cp437, kinds);
  }
  virtual void ClearScreen() = 0;
  virtual void LineEnd() = 0;
  // Bytes that only the board's terminal software acts on and that take no
  // place on the screen (a RIPscrip command line, the RIP list's door number
  // markers). Forms other than the board's own leave them out.
  virtual void Hidden(std::string_view /*bytes*/) {}
  // The end of the file: a form with a trailer (SAUCE) writes it here.
  virtual void Finish() {}
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_DISPLAY_WRITER_H_
