#include "board/statistics.h"

#include <cstring>
#include <memory>

#include "board/board_files.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

// Door `i`'s record: its stored name matched against the configured one.
// The last user and date are kept in one copy when they lie one line apart
// in the file's bytes, as they do in a plain file.
void LoadRecord(Board& board, int i, std::string_view stored_name, std::string_view last_user,
                std::string_view last_date, Number uses, KeptText reset_user,
                KeptText reset_date) {
  if (board.doors[i].name != stored_name) {
    board.SetLastUser(i, reset_user);
    board.SetLastDate(i, reset_date);
    board.doors[i].uses = 0;
    return;
  }
  if (last_date.data() == last_user.data() + last_user.size() + 2) {
    const auto at = static_cast<std::uint32_t>(board.kept.size());
    board.kept.append(last_user.data(), last_date.data() + last_date.size());
    board.SetLastUser(i, {at, static_cast<std::uint16_t>(last_user.size())});
    board.SetLastDate(i, {static_cast<std::uint32_t>(at + last_user.size() + 2),
                          static_cast<std::uint16_t>(last_date.size())});
  } else {
    board.SetLastUser(i, board.Keep(last_user));
    board.SetLastDate(i, board.Keep(last_date));
  }
  board.doors[i].uses = uses;
}

// The statistics file as quorl writes it, read through one buffer: every
// line ends in CR LF, no line holds a CR, LF, NUL or 0x1A byte or is longer
// than a text may be, and every count line is blanks, at most seven digits
// and blanks. Such a file reads the same here as through a TextReader.
class PlainStatistics {
 public:
  explicit PlainStatistics(ReadableFile& file) : file_(file) {}

  // The next `count` lines, all in the buffer at once, valid until the next
  // call; false when the file ends before them, is not plain, or a read
  // failed (then Usable() is false too).
  bool NextLines(std::string_view* lines, int count) {
    while (usable_) {
      size_t pos = pos_;
      int found = 0;
      for (; found < count; ++found) {
        // A line ends at its first CR, which a LF follows and no LF comes
        // right before (a LF elsewhere in a line is part of its text, as the
        // text file rules read it).
        const char* start = buffer_ + pos;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', end_ - pos));
        if (cr == nullptr || cr + 1 == buffer_ + end_) break;
        const size_t length = static_cast<size_t>(cr - start);
        if (cr[1] != '\n' || (length > 0 && cr[-1] == '\n') || length > kMaxTextLength) {
          usable_ = false;
          return false;
        }
        lines[found] = std::string_view(start, length);
        pos += length + 2;
      }
      if (found == count) {
        pos_ = pos;
        return true;
      }
      if (!Refill()) {
        usable_ = false;  // the file ends inside a record, or without a line end
        return false;
      }
    }
    return false;
  }

  // True at the end of the file, with nothing left unread.
  bool AtEnd() { return pos_ == end_ && !Refill() && usable_; }

  // False once the file showed that it is not plain, or a read failed.
  bool Usable() const { return usable_; }

 private:
  // Moves what is left to the front and reads more; false at the end of the
  // file, and (no longer usable) when a read fails, a line is too long for
  // a text, or the new bytes hold a NUL or 0x1A.
  bool Refill() {
    std::memmove(buffer_, buffer_ + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    size_t got = 0;
    usable_ = end_ < sizeof buffer_ && file_.Read(buffer_ + end_, sizeof buffer_ - end_, &got) == 0;
    if (!usable_ || got == 0) return false;
    const char* fresh = buffer_ + end_;
    end_ += got;
    usable_ = std::memchr(fresh, '\0', got) == nullptr && std::memchr(fresh, '\x1A', got) == nullptr;
    return usable_;
  }

  ReadableFile& file_;
  char buffer_[64 * 1024];
  size_t pos_ = 0;
  size_t end_ = 0;
  bool usable_ = true;
};

// A count line: blanks, one to seven digits, blanks.
bool PlainCount(std::string_view line, Number* count) {
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && *p == ' ') ++p;
  const char* const digits = p;
  unsigned whole = 0;
  for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p) whole = whole * 10 + (*p - '0');
  if (p == digits || p - digits > 7) return false;
  while (p != end && *p == ' ') ++p;
  *count = static_cast<Number>(whole);
  return p == end;
}

// Loads a plain statistics file; false, with the board as it was, for any
// other file.
bool LoadPlainStatistics(ReadableFile& file, std::string_view today, Board& board) {
  auto plain = std::make_unique<PlainStatistics>(file);
  const size_t kept_before = board.kept.size();
  const KeptText default_user = board.Keep(kDefaultLastUser);
  const KeptText reset_date = board.Keep(today);
  bool ok = true;
  const int last = LastDoor(board.doorCount);
  for (int i = 1; i <= last && ok; ++i) {
    if (plain->AtEnd()) break;
    ok = plain->Usable();
    if (!ok) break;
    std::string_view record[4];  // name, last user, date, count
    Number count = 0;
    ok = plain->NextLines(record, 4) && PlainCount(record[3], &count);
    if (ok) LoadRecord(board, i, record[0], record[1], record[2], count, default_user, reset_date);
  }
  if (!ok || !plain->Usable()) {
    board.kept.resize(kept_before);
    for (DoorEntry& door : board.doors) door = DoorEntry{door.name};
    return false;
  }
  return true;
}

// Any statistics file, read whole by the text file rules.
void LoadAnyStatistics(Host& host, TextStore& texts, std::string_view today, Board& board) {
  TextReader& file = texts.Store(OpenBoardFile(host, kStatisticsFile));
  const KeptText default_user = board.Keep(kDefaultLastUser);
  const KeptText reset_date = board.Keep(today);
  ForEachDoor(board.doorCount, [&](int i) {
    if (file.AtEnd()) return;
    const std::string_view stored_name = file.ReadLine();
    const std::string_view last_user = file.ReadLine();
    const std::string_view last_date = file.ReadLine();
    const Number uses = file.ReadNumberItem();
    LoadRecord(board, i, stored_name, last_user, last_date, uses, default_user, reset_date);
  });
}

}  // namespace

void LoadStatistics(Host& host, TextStore& texts, std::string_view today, Board& board) {
  {
    std::unique_ptr<ReadableFile> file = OpenBoardFileToRead(host, kStatisticsFile);
    // Room for the texts kept: never more than the file holds, and a few
    // made during the run.
    board.kept.reserve(file->Size() + 256);
    if (LoadPlainStatistics(*file, today, board)) return;
  }
  LoadAnyStatistics(host, texts, today, board);
}

void FillInDefaults(std::string_view today, Board& board) {
  KeptText default_user, default_date;
  bool kept = false;
  ForEachDoor(board.doorCount, [&](int i) {
    DoorEntry& door = board.doors[i];
    if (door.lastUserLength != 0 && door.lastDateLength != 0) return;
    if (!kept) {
      default_user = board.Keep(kDefaultLastUser);
      default_date = board.Keep(today);
      kept = true;
    }
    if (door.lastUserLength == 0) board.SetLastUser(i, default_user);
    if (door.lastDateLength == 0) board.SetLastDate(i, default_date);
  });
}

void SaveStatistics(Host& host, const Board& board) {
  ReplaceBoardFile(host, kStatisticsFile, [&](TextWriter& file) {
    ForEachDoor(board.doorCount, [&](int i) {
      file.WriteLines(board.doors[i].name, board.LastUser(i), board.LastDate(i),
                      NumberItem{board.doors[i].uses});
    });
  });
}

void WriteFreshStatistics(Host& host, const Board& board, std::string_view today) {
  ReplaceBoardFile(host, kStatisticsFile, [&](TextWriter& file) {
    ForEachDoor(board.doorCount, [&](int i) {
      file.WriteLines(board.doors[i].name, kDefaultLastUser, today, "0000");
    });
  });
}

}  // namespace quorl
