#include "history/log_writer.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "display/cp437.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

// A field as RFC 4180 writes it: in quotes, its quotes doubled, when it
// holds a comma, a quote or a line end.
void AppendField(std::string_view text, std::string& line) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

// The length the log keeps of its `size` bytes: up to and with its last LF.
// Only the tail is read, a piece at a time from the end.
std::uint64_t WholeLinesLength(AppendableFile& log, std::uint64_t size, const std::string& path) {
  char piece[4096];
  for (std::uint64_t end = size; end > 0;) {
    const size_t length = static_cast<size_t>(std::min<std::uint64_t>(sizeof piece, end));
    const std::uint64_t from = end - length;
    size_t have = 0;
    while (have < length) {
      size_t got = 0;
      if (int err = log.ReadAt(from + have, piece + have, length - have, &got)) {
        FailOnFile(err, FileOp::kRead, site::kWriteFile, path, path);
      }
      if (got == 0) break;  // cut shorter meanwhile: only the bytes there count
      have += got;
    }
    for (size_t i = have; i > 0; --i) {
      if (piece[i - 1] == '\n') return from + i;
    }
    end = from;
  }
  return 0;
}

// True when the log's first line is the five-column header: a log begun
// before sessions were logged keeps its columns.
bool HasFiveColumns(AppendableFile& log, const std::string& path) {
  constexpr std::string_view kOld = "time,node,door,name,caller\r\n";
  char head[kOld.size()];
  size_t have = 0;
  while (have < sizeof head) {
    size_t got = 0;
    if (int err = log.ReadAt(have, head + have, sizeof head - have, &got)) {
      FailOnFile(err, FileOp::kRead, site::kWriteFile, path, path);
    }
    if (got == 0) break;
    have += got;
  }
  return std::string_view(head, have) == kOld;
}

// Appends the line `line_for(seven_columns)` gives, as AppendToLog says;
// nothing when it gives an empty line.
template <typename LineFor>
bool AppendLine(Host& host, const std::string& path, LineFor line_for) {
  const auto fail = [&](int err) { FailOnFile(err, FileOp::kWrite, site::kWriteFile, path, path); };
  std::unique_ptr<AppendableFile> log;
  bool created = false;
  if (int err = host.OpenToAppend(path, &log, &created)) {
    FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, path, path);
  }
  std::uint64_t size = 0;
  if (int err = log->Size(&size)) fail(err);
  const std::uint64_t kept = WholeLinesLength(*log, size, path);
  const bool five_columns = kept > 0 && HasFiveColumns(*log, path);
  std::string line = line_for(!five_columns);
  if (line.empty()) {
    if (int err = log->Close()) fail(err);
    return false;
  }
  if (kept < size) {
    if (int err = log->Truncate(kept)) fail(err);
  }
  std::string bytes = kept == 0 ? std::string(kLogHeaderLine) : std::string();
  bytes += line;
  if (int err = log->Append(bytes)) fail(err);
  if (int err = log->Sync()) fail(err);
  if (int err = log->Close()) fail(err);
  if (created) {
    if (int err = host.SyncDirectory(DirectoryOf(path))) fail(err);
  }
  return true;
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
  AppendField(Cp437GlyphsToUtf8(use.doorName), line);
  line += ',';
  AppendField(Cp437GlyphsToUtf8(use.caller), line);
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

void AppendToLog(Host& host, const std::string& path, const LoggedUse& use) {
  AppendLine(host, path, [&](bool seven_columns) {
    return seven_columns ? SevenColumnLogLine(use) : LogLine(use);
  });
}

bool AppendSessionToLog(Host& host, const std::string& path, const LoggedUse& use,
                        const SessionEnd& end) {
  return AppendLine(host, path, [&](bool seven_columns) {
    return seven_columns ? SessionEndLine(use, end) : std::string();
  });
}

}  // namespace quorl
