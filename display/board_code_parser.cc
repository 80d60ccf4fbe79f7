#include "display/board_code_parser.h"

#include <cassert>
#include <cstdint>

#include "util/ascii.h"

namespace quorl {
namespace {

// What a Parse step returns when the bytes held do not yet tell what comes.
constexpr std::size_t kNeedMore = std::string_view::npos;

// The most bytes one code takes: a two-digit door number marker.
constexpr std::size_t kLongestCode = 6;

constexpr char kEndOfFile = '\x1a';


// A door number marker at the start of `rest`: 0x14, a digit count n (1 or
// 2), n digits, then the same n digits again. Returns n, or 0 if there is none.
std::size_t NumberMarkerAt(std::string_view rest) {
  if (rest.size() < 2 || rest[0] != kRipDoorMarker) return 0;
  if (rest[1] != '1' && rest[1] != '2') return 0;
  const auto n = static_cast<std::size_t>(rest[1] - '0');
  if (rest.size() < 2 + 2 * n) return 0;
  const std::string_view first = rest.substr(2, n);
  const std::string_view second = rest.substr(2 + n, n);
  for (char c : first) {
    if (!IsAsciiDigit(c)) return 0;
  }
  return first == second ? n : 0;
}

}  // namespace

bool IsRipFile(std::string_view bytes) {
  return bytes.starts_with("!|");
}

bool BoardCodeParser::Feed(std::string_view bytes) {
  if (state_ == State::kEnded) return false;
  pending_.append(bytes);
  Parse(false);
  return state_ != State::kEnded;
}

void BoardCodeParser::Finish() {
  Parse(true);
  writer_.Finish();
}

void BoardCodeParser::Parse(bool at_end) {
  // A view into the buffer, so the buffer must not change until the loop is done; the bytes taken
  // are erased only afterwards.
  const std::string_view bytes = pending_;
  std::size_t at = 0;
  while (at < bytes.size() && state_ != State::kEnded) {
    const std::string_view rest = bytes.substr(at);
    std::size_t taken = 0;
    switch (state_) {
      case State::kStart:
        taken = ParseStart(rest, at_end);
        break;
      case State::kRipCommandLine:
        taken = ParseCommandLine(rest);
        break;
      case State::kScreen:
        taken = ParseScreen(rest, at_end);
        break;
      case State::kEnded:
        break;
    }
    if (taken == kNeedMore) break;
    at += taken;
  }
  // Whatever follows the end mark is thrown away, even if it came in the same piece.
  if (state_ == State::kEnded) {
    pending_.clear();
  } else {
    pending_.erase(0, at);
  }
  // Only the start of an undecided code may stay behind, which keeps the buffer small between
  // calls.
  assert(at_end ? pending_.empty() : pending_.size() < kLongestCode);
}

std::size_t BoardCodeParser::ParseStart(std::string_view rest, bool at_end) {
  // A lone ! may be the first half of the RIP opening, so it waits; at the end of the file it is
  // plain text.
  if (rest.size() < 2 && rest[0] == '!' && !at_end) return kNeedMore;
  rip_ = IsRipFile(rest);
  state_ = rip_ ? State::kRipCommandLine : State::kScreen;
  // Takes no bytes: the next pass reads the same ones in the new state.
  return 0;
}

std::size_t BoardCodeParser::ParseCommandLine(std::string_view rest) {
  const std::size_t end = rest.find_first_of(std::string_view("\n\x1a", 2));
  // A command line without its end yet is passed on at once rather than held, so its length does
  // not matter.
  if (end == std::string_view::npos) {
    writer_.Hidden(rest);
    return rest.size();
  }
  if (rest[end] == kEndOfFile) {
    if (end > 0) writer_.Hidden(rest.substr(0, end));
    state_ = State::kEnded;
  } else {
    writer_.Hidden(rest.substr(0, end + 1));
    state_ = State::kScreen;
  }
  return end + 1;
}

std::size_t BoardCodeParser::ParseScreen(std::string_view rest, bool at_end) {
  const char marker = rip_ ? kRipDoorMarker : '\n';
  std::size_t text = 0;
  while (text < rest.size()) {
    const char c = rest[text];
    if (c == '\n' || c == '\r' || c == '@' || c == kEndOfFile || c == marker) break;
    ++text;
  }
  if (text > 0) {
    writer_.Text(rest.substr(0, text));
    return text;
  }

  switch (rest[0]) {
    case kEndOfFile:
      state_ = State::kEnded;
      return 1;
    case '\n':
      writer_.LineEnd();
      in_marker_ = false;
      return 1;
    case '\r':
      if (rest.size() < 2) return at_end ? 1 : kNeedMore;
      if (rest[1] != '\n') return 1;  // a bare CR is dropped
      writer_.LineEnd();
      in_marker_ = false;
      return 2;
    case '@': {
      if (rest.size() < 5 && !at_end) return kNeedMore;
      if (rest.size() >= 4 && rest[3] == '@') {
        const int background = AsciiHexValue(rest[1]);
        const int foreground = AsciiHexValue(rest[2]);
        if (background >= 0 && foreground >= 0) {
          writer_.SetColour(
              {static_cast<std::uint8_t>(background), static_cast<std::uint8_t>(foreground)});
          return 4;
        }
      }
      if (rest.starts_with("@CLS@")) {
        writer_.ClearScreen();
        return 5;
      }
      writer_.Text(rest.substr(0, 1));
      return 1;
    }
    default: {  // a RIP door number marker, or a 0x14 that closes one or opens none
      if (!in_marker_ && rest.size() < kLongestCode && !at_end) return kNeedMore;
      const std::size_t digits = in_marker_ ? 0 : NumberMarkerAt(rest);
      if (digits == 0) {
        writer_.Hidden(rest.substr(0, 1));
        in_marker_ = false;
        return 1;
      }
      // The menu shows only the second copy of the digits.
      writer_.Hidden(rest.substr(0, 2 + digits));
      writer_.Text(rest.substr(2 + digits, digits));
      in_marker_ = true;
      return 2 + 2 * digits;
    }
  }
}

void ParseBoardCodes(std::string_view bytes, DisplayWriter& writer) {
  BoardCodeParser parser(writer);
  parser.Feed(bytes);
  parser.Finish();
}

}  // namespace quorl
