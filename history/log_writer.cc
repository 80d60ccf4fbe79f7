#include "history/log_writer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/error_sites.h"
#include "board/statistics.h"
#include "display/cp437.h"
#include "history/log_entry.h"
#include "util/fatal_error.h"
#include "util/files.h"
#include "util/ascii.h"
#include "util/csv_field.h"

namespace quorl {
namespace {

// The bytes from `offset` on, `length` of them, into `*bytes`, through
// `read_at` (a positioned read of the file); 0, or an errno value (EIO for a
// file that ends sooner, `*bytes` then what was read). The log's head, its
// last line and the lines it ends with are all read so.
template <typename ReadAt>
int ReadBytesAt(const ReadAt& read_at, std::uint64_t offset, size_t length, std::string* bytes) {
  bytes->assign(length, '\0');
  for (size_t have = 0; have < length;) {
    size_t got = 0;
    int err = read_at(offset + have, bytes->data() + have, length - have, &got);
    if (err == 0 && got == 0) err = EIO;
    if (err != 0) {
      bytes->resize(have);
      return err;
    }
    have += got;
  }
  return 0;
}

// The same from a log open to append: it cannot shrink while the board is
// locked, so a short read is a fault.
std::string ReadLogBytes(AppendableFile& log, std::uint64_t offset, size_t length,
                         const std::string& path) {
  std::string bytes;
  if (int err = ReadBytesAt(
          [&](std::uint64_t at, char* into, size_t size, size_t* got) {
            return log.ReadAt(at, into, size, got);
          },
          offset, length, &bytes)) {
    FailOnFile(err, FileOp::kRead, site::kWriteFile, path, path);
  }
  return bytes;
}

// The same from a log open to read.
int ReadLogBytes(ReadableFile& log, std::uint64_t offset, size_t length, std::string* bytes) {
  return ReadBytesAt(
      [&](std::uint64_t at, char* into, size_t size, size_t* got) {
        if (int err = log.Seek(static_cast<size_t>(at))) return err;
        return log.Read(into, size, got);
      },
      offset, length, bytes);
}

// The log's end: its last line, from its last LF on, read from the end a
// piece at a time, at most kLogTailRead bytes.
struct LogTail {
  bool lfFound = false;
  std::uint64_t lineStart = 0;  // where the last line starts, with lfFound
  std::string bytes;            // the last line with lfFound; else all that was read
};

LogTail ReadLogTail(AppendableFile& log, std::uint64_t size, const std::string& path) {
  constexpr size_t kPiece = 4096;
  LogTail tail;
  std::uint64_t from = size;
  while (from > 0 && tail.bytes.size() < kLogTailRead) {
    const size_t length = static_cast<size_t>(
        std::min<std::uint64_t>({kPiece, from, kLogTailRead - tail.bytes.size()}));
    from -= length;
    const std::string piece = ReadLogBytes(log, from, length, path);
    tail.bytes.insert(0, piece);
    if (const size_t lf = piece.rfind('\n'); lf != std::string::npos) {
      tail.lfFound = true;
      tail.lineStart = from + lf + 1;
      tail.bytes.erase(0, lf + 1);
      break;
    }
  }
  return tail;
}

// What a log's first bytes hold (see LogHead).
LogHead::Kind HeadOf(std::string_view head) {
  using Kind = LogHead::Kind;
  const std::pair<std::string_view, Kind> headers[] = {{kLogHeader, Kind::kSevenColumns},
                                                       {kFiveColumnLogHeader, Kind::kFiveColumns}};
  for (const auto& [header, kind] : headers) {
    if (head.starts_with(header) &&
        (head.substr(header.size(), 2) == "\r\n" || head.substr(header.size(), 1) == "\n")) {
      return kind;
    }
  }
  for (const auto& [header, kind] : headers) {
    const std::string whole = std::string(header) + "\r\n";
    if (head.size() < whole.size() && std::string_view(whole).starts_with(head)) return Kind::kCut;
  }
  return Kind::kNoHeader;
}

// What a last line without its line end is made of.
struct LineText {
  bool crInside = false;      // a CR before its last byte
  bool notText = false;       // a control byte (but a CR), DEL, or bytes that are no UTF-8
  bool cutCharacter = false;  // it ends in a UTF-8 sequence cut short
};

LineText ScanLine(std::string_view line) {
  LineText text;
  for (size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\r') {
      text.crInside |= i + 1 < line.size();
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      text.notText = true;
      ++i;
      continue;
    }
    const size_t length = byte < 0x80                    ? 1
                          : byte >= 0xC2 && byte <= 0xDF ? 2
                          : byte >= 0xE0 && byte <= 0xEF ? 3
                          : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                         : 0;
    if (length == 0) {
      text.notText = true;
      ++i;
      continue;
    }
    size_t k = 1;
    while (k < length && i + k < line.size() &&
           (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80) {
      ++k;
    }
    if (k < length) {
      if (i + k == line.size()) {
        text.cutCharacter = true;
      } else {
        text.notText = true;
      }
    }
    i += k;
  }
  return text;
}

// True when `line` is the start of a line as LogLine writes them, cut short
// before its CR: a time, a node, a door, two texts, each as far as it goes.
bool IsStartOfLogLine(std::string_view line) {
  static constexpr std::string_view kTime = "0000-00-00T00:00:00+00:00";
  size_t i = 0;
  const auto at_end = [&] { return i == line.size(); };
  for (; !at_end() && i < kTime.size(); ++i) {
    const char t = kTime[i], c = line[i];
    if (t == '0' ? !IsAsciiDigit(c) : t == '+' ? c != '+' && c != '-' : c != t) return false;
  }
  if (at_end()) return true;
  // The node (digits or none), then the door (digits).
  for (int number = 0; number < 2; ++number) {
    if (line[i++] != ',') return false;
    const size_t first = i;
    while (!at_end() && IsAsciiDigit(line[i])) ++i;
    if (at_end()) return true;
    if (number == 1 && i == first) return false;
  }
  // The door's name and the caller.
  for (int field = 0; field < 2; ++field) {
    if (line[i++] != ',') return false;
    if (at_end()) return true;
    if (line[i] == '"') {
      for (++i;; ++i) {
        if (at_end()) return true;
        if (line[i] != '"') continue;
        if (++i == line.size()) return true;
        if (line[i] != '"') break;
      }
    } else {
      while (!at_end() && line[i] != ',' && line[i] != '"' && line[i] != '\r') ++i;
      if (at_end()) return true;
    }
  }
  // The seconds and the status of a session's end, or two empty fields,
  // each as far as it goes.
  for (int field = 0; field < 2; ++field) {
    if (line[i++] != ',') return false;
    if (field == 1 && !at_end() && line[i] == '-') ++i;
    while (!at_end() && IsAsciiDigit(line[i])) ++i;
    if (at_end()) return true;
  }
  return false;  // more after the status: no line of quorl's
}

// How a log's last line without its line end is repaired.
struct Repair {
  enum class Kind { kComplete, kCut, kRefuse } kind;
  std::string why;  // for kRefuse
};

Repair RepairOfLastLine(std::string_view line) {
  using Kind = Repair::Kind;
  const LineText text = ScanLine(line);
  if (text.crInside) return {Kind::kRefuse, "its lines end in CR alone"};
  if (text.notText) return {Kind::kRefuse, "its last line holds bytes that are not text"};
  if (line.size() > kMaxLogRecord) {
    return {Kind::kRefuse, "its last line is longer than any line quorl writes"};
  }
  std::string_view record = line;
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  LogFields fields;
  if (!text.cutCharacter && ParseLogRecord(record, fields)) return {Kind::kComplete, {}};
  if (line.back() != '\r' && IsStartOfLogLine(line)) return {Kind::kCut, {}};
  return {Kind::kRefuse, "its last line, without a line end, is not an entry"};
}

FatalError LogRefused(const std::string& path, std::string_view why) {
  return FatalError(error_text::kPathFileAccess, site::kLogNotQuorls,
                    FileDetail(path, path,
                               "not a history log as quorl writes it (" + std::string(why) +
                                   "): it is left as it is, and this use is counted in " +
                                   kStatisticsFile + " but not logged"));
}

}  // namespace

std::string LogTimeText(const LocalTime& time) {
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.date.year,
                time.date.month, time.date.day, time.hour, time.minute, time.second,
                time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string LogLine(const LoggedUse& use) {
  std::string line = LogTimeText(use.time);
  line += ',';
  if (use.node) line += std::to_string(*use.node);
  line += ',';
  line += std::to_string(use.door);
  line += ',';
  AppendCsvField(Cp437GlyphsToUtf8(use.doorName), line);
  line += ',';
  AppendCsvField(Cp437GlyphsToUtf8(use.caller), line);
  line += "\r\n";
  return line;
}

std::string SevenColumnLogLine(const LoggedUse& use) {
  std::string line = LogLine(use);
  line.insert(line.size() - 2, ",,");
  return line;
}

std::string SessionEndLine(const LoggedUse& use, const SessionEnd& end) {
  assert(end.seconds >= 0);
  std::string line = LogLine(use);
  line.insert(line.size() - 2,
              "," + std::to_string(end.seconds) + "," + std::to_string(end.status));
  return line;
}

LogHead ReadLogHead(Host& host, const std::string& path) {
  std::unique_ptr<ReadableFile> log;
  if (const int err = host.OpenFile(path, &log)) {
    // A new log gets seven columns; one that cannot be opened is the
    // append's to read, or to report.
    return err == ENOENT ? LogHead{LogHead::Kind::kCut, 0} : LogHead{};
  }
  std::string head;
  const size_t length = std::min(log->Size(), kLogHeaderLine.size());
  if (ReadLogBytes(*log, 0, length, &head) != 0) {
    return LogHead{HeadOf(head), std::nullopt};  // the columns of what was read
  }
  return LogHead{HeadOf(head), log->Size()};
}

std::string UseLogLine(const LoggedUse& use, bool seven_columns) {
  return seven_columns ? SevenColumnLogLine(use) : LogLine(use);
}

void AppendToLog(Host& host, const std::string& path, const LoggedUse& use) {
  const LogHead head = ReadLogHead(host, path);
  AppendLinesToLog(host, path, UseLogLine(use, head.SevenColumns()), head);
}

bool AppendSessionToLog(Host& host, const std::string& path, const LoggedUse& use,
                        const SessionEnd& end) {
  const LogHead head = ReadLogHead(host, path);
  if (!head.SevenColumns()) return false;
  AppendLinesToLog(host, path, SessionEndLine(use, end), head);
  return true;
}

bool IsLogRefusal(const FatalError& error) {
  return error.where().segment == site::kLogNotQuorls.segment &&
         error.where().offset == site::kLogNotQuorls.offset;
}

void AppendLinesToLog(Host& host, const std::string& path, std::string_view lines,
                      const LogHead& given_head) {
  const auto fail = [&](int err) { FailOnFile(err, FileOp::kWrite, site::kWriteFile, path, path); };
  std::unique_ptr<AppendableFile> log;
  bool created = false;
  if (int err = host.OpenToAppend(path, &log, &created)) {
    FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, path, path);
  }
  const auto refused = [&](std::string_view why) {
    if (int err = log->Close()) fail(err);
    return LogRefused(path, why);
  };
  std::uint64_t size = 0;
  if (int err = log->Size(&size)) fail(err);
  std::string bytes;
  const std::string_view header = kLogHeaderLine;
  const LogHead::Kind head =
      given_head.size == size
          ? given_head.kind
          : HeadOf(ReadLogBytes(
                *log, 0, static_cast<size_t>(std::min<std::uint64_t>(size, header.size())), path));
  if (head == LogHead::Kind::kCut) {
    // Empty, or a header that a crash cut short: the log starts afresh.
    if (size > 0) {
      if (int err = log->Truncate(0)) fail(err);
    }
    bytes = header;
  } else {
    if (head == LogHead::Kind::kNoHeader) {
      throw refused("its first line is not the header " + std::string(kLogHeader));
    }
    const LogTail tail = ReadLogTail(*log, size, path);
    if (!tail.lfFound) {
      throw refused(tail.bytes.find('\r') != std::string::npos
                        ? "its lines end in CR alone"
                        : "no line end in its last " + std::to_string(kLogTailRead / 1024) + " KB");
    }
    if (!tail.bytes.empty()) {
      const Repair repair = RepairOfLastLine(tail.bytes);
      if (repair.kind == Repair::Kind::kRefuse) throw refused(repair.why);
      if (repair.kind == Repair::Kind::kCut) {
        if (int err = log->Truncate(tail.lineStart)) fail(err);
      } else {
        bytes = tail.bytes.back() == '\r' ? "\n" : "\r\n";
      }
    }
  }
  bytes += lines;
  if (int err = log->Append(bytes)) fail(err);
  if (int err = log->Sync()) fail(err);
  if (int err = log->Close()) fail(err);
  if (created) {
    if (int err = host.SyncDirectory(DirectoryOf(path))) fail(err);
  }
}

std::string LogEndLines(Host& host, const std::string& path, size_t most) {
  std::unique_ptr<ReadableFile> log;
  if (host.OpenFile(path, &log) != 0) return {};
  const size_t length = std::min(log->Size(), most);
  std::string end;
  if (ReadLogBytes(*log, log->Size() - length, length, &end) != 0) return {};
  const size_t lf = end.rfind('\n');
  end.erase(lf == std::string::npos ? 0 : lf + 1);
  return end;
}

}  // namespace quorl
