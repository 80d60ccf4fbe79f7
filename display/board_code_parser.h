// Reading a display file in the board's own codes (DOORS.BBS, DOORS.RIP)
// back into display tokens, a piece at a time.
#ifndef QUORL_DISPLAY_BOARD_CODE_PARSER_H_
#define QUORL_DISPLAY_BOARD_CODE_PARSER_H_

#include <string>
#include <string_view>

#include "display/display_writer.h"

namespace quorl {

// The RIP list's marker byte (control-T) around a door's number and name.
inline constexpr char kRipDoorMarker = '\x14';

// True for a RIP screen, which opens with a RIPscrip command line ("!|").
bool IsRipFile(std::string_view bytes);

// Colour codes @BF@ (hex digits in either case) become SetColour and @CLS@
// ClearScreen; unknown @...@ codes stay text. Lines end at CR LF or a bare
// LF; a bare CR is dropped, and the screen ends at a 0x1A (DOS's end-of-file
// mark), if there is one. In a RIP screen the command line (with its line
// end) and the 0x14 door number markers are Hidden tokens, so that the menu
// reads as the board shows it.
//
// The file may come in pieces of any size, split anywhere: the parser holds
// back only the few bytes that may start a code, so its memory does not grow
// with the file. Text and the command line may then come as several tokens
// in a row; codes, markers and line ends never split.
class BoardCodeParser {
 public:
  explicit BoardCodeParser(DisplayWriter& writer) : writer_(writer) {}
  BoardCodeParser(const BoardCodeParser&) = delete;
  BoardCodeParser& operator=(const BoardCodeParser&) = delete;

  // The next bytes of the file. False once the screen has ended (at 0x1A):
  // nothing after it is read.
  bool Feed(std::string_view bytes);
  // The end of the file: the bytes held back are read, then the writer's
  // Finish is called.
  void Finish();

 private:
  enum class State { kStart, kRipCommandLine, kScreen, kEnded };

  void Parse(bool at_end);
  // Each reads at `at` and returns the bytes it took, or 0 when it needs
  // more than the buffer holds and the file goes on.
  std::size_t ParseStart(std::string_view rest, bool at_end);
  std::size_t ParseCommandLine(std::string_view rest);
  std::size_t ParseScreen(std::string_view rest, bool at_end);

  DisplayWriter& writer_;
  State state_ = State::kStart;
  bool rip_ = false;
  bool in_marker_ = false;  // between a door number marker and its closing 0x14
  std::string pending_;     // bytes not yet read
};

// A whole display file at once.
void ParseBoardCodes(std::string_view bytes, DisplayWriter& writer);

}  // namespace quorl

#endif  // QUORL_DISPLAY_BOARD_CODE_PARSER_H_
