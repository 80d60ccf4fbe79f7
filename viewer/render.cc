#include "viewer/render.h"

#include <optional>

#include "viewer/cp437.h"

namespace quorlview {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// The PC palette orders red and blue the other way round from ANSI.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Form {
  std::string (*sgr)(Colour);
  std::string (*text)(std::string_view);
  std::string_view line_break;
};

std::string Render(const Screen& screen, const Form& form) {
  std::string out;
  for (const Line& line : screen.lines) {
    std::optional<Colour> shown;  // what the terminal has after a reset
    for (const Segment& segment : line.segments) {
      if (segment.kind == Segment::Kind::kClearScreen) {
        out += kClearScreen;
        continue;
      }
      if (segment.colour != shown) {
        out += segment.colour ? form.sgr(*segment.colour) : std::string(kReset);
        shown = segment.colour;
      }
      out += form.text(segment.text);
    }
    out += kReset;
    if (line.endsWithBreak) out += form.line_break;
  }
  return out;
}

// Every colour starts from a reset, so nothing of the previous one (a bold
// that a terminal took for "bright", say) carries over.
std::string TerminalSgr(Colour colour) {
  const int fg = kAnsiColour[colour.foreground % 8] + (colour.foreground < 8 ? 30 : 90);
  const int bg = kAnsiColour[colour.background % 8] + (colour.background < 8 ? 40 : 100);
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

std::string AnsSgr(Colour colour) {
  std::string sgr = "\x1b[0;";
  if (colour.foreground >= 8) sgr += "1;";
  if (colour.background >= 8) sgr += "5;";
  sgr += std::to_string(30 + kAnsiColour[colour.foreground % 8]) + ";" +
         std::to_string(40 + kAnsiColour[colour.background % 8]) + "m";
  return sgr;
}

std::string KeepBytes(std::string_view text) {
  return std::string(text);
}

}  // namespace

std::string RenderForTerminal(const Screen& screen) {
  return Render(screen, {TerminalSgr, Cp437ToUtf8, "\n"});
}

std::string RenderAnsFile(const Screen& screen) {
  return Render(screen, {AnsSgr, KeepBytes, "\r\n"});
}

}  // namespace quorlview
