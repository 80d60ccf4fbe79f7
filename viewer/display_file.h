// Reading the board's display files (DOORS.BBS, DOORS.RIP) into runs of
// coloured text, ready for any of the output forms.
#ifndef QUORL_VIEWER_DISPLAY_FILE_H_
#define QUORL_VIEWER_DISPLAY_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlview {

// A text attribute from a colour code @BF@: background B and foreground F,
// each 0-15 in the PC text palette.
struct Colour {
  int background = 0;
  int foreground = 7;
  bool operator==(const Colour&) const = default;
};

// Text in one colour, or a clear of the caller's screen (@CLS@).
struct Segment {
  enum class Kind { kText, kClearScreen };
  Kind kind = Kind::kText;
  // The colour in force; empty until the file sets one.
  std::optional<Colour> colour;
  // CP437 bytes as shown, display codes taken out.
  std::string text;
  bool operator==(const Segment&) const = default;
};

struct Line {
  std::vector<Segment> segments;
  // False for a last line that the file does not end with a line break.
  bool endsWithBreak = true;
  bool operator==(const Line&) const = default;
};

struct Screen {
  std::vector<Line> lines;
  bool operator==(const Screen&) const = default;
};

// True for a RIP screen, which opens with a RIPscrip command line ("!|").
bool IsRipFile(std::string_view bytes);

// Colour codes and @CLS@ become segment attributes; unknown @...@ codes stay
// as text. Lines end at CR LF (or a bare LF); a bare CR is dropped, and the
// screen ends at a 0x1A (DOS's end-of-file mark), if there is one. In a RIP
// screen the command line and the 0x14 door number markers are left out.
Screen ParseDisplayFile(std::string_view bytes);

// The screen's title, for the .ANS file's SAUCE record and the web page: the
// text of the first line that holds a letter or a digit (in a door list, the
// title box), with box characters and other bytes outside printable ASCII
// taken as blanks, runs of blanks as one, and the ends trimmed. Empty when
// no line holds a letter or digit.
std::string ScreenTitle(const Screen& screen);

}  // namespace quorlview

#endif  // QUORL_VIEWER_DISPLAY_FILE_H_
