#include "board/quorl_notes.h"

#include <cstddef>
#include <cstdio>
#include <memory>

#include "util/operator_text.h"

namespace quorl {
namespace {

// A note as the file holds it, and as it is shown: one line, inert, cut.
std::string InertLine(std::string_view text) {
  std::string line = OnOneLine(text.substr(0, kNoteLength));
  if (line.size() > kNoteLength) line.resize(kNoteLength);
  return line;
}

// The node a note names: QUORL_NODE as it is set (made inert, cut short),
// "-" when it is not.
std::string NodeText(Host& host) {
  const std::optional<std::string> node = host.GetEnv("QUORL_NODE");
  if (!node || node->empty()) return "-";
  return InertLine(std::string_view(*node).substr(0, 8));
}

// The last kNotesFileSize bytes of `path`, from the start of a line.
std::string TailOf(Host& host, const std::string& path) {
  std::unique_ptr<ReadableFile> file;
  if (host.OpenFile(path, &file) != 0) return {};
  const size_t size = file->Size();
  const size_t from = size > kNotesFileSize ? size - kNotesFileSize : 0;
  if (from > 0 && file->Seek(from) != 0) return {};
  std::string bytes;
  char buffer[8192];
  for (;;) {
    size_t got = 0;
    if (file->Read(buffer, sizeof buffer, &got) != 0 || got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() >= kNotesFileSize) break;
  }
  if (from > 0) {
    const size_t lf = bytes.find('\n');
    bytes.erase(0, lf == std::string::npos ? bytes.size() : lf + 1);
  }
  return bytes;
}

}  // namespace

void WriteNote(Host& host, std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const LocalTime now = host.Now();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.date.year, now.date.month,
                now.date.day, now.hour, now.minute, now.second);
  const std::string line =
      std::string(time) + " node " + NodeText(host) + ": " + InertLine(text) + "\n";
  std::unique_ptr<AppendableFile> file;
  bool created = false;
  if (host.OpenToAppend(kNotesFile, &file, &created) != 0) return;
  std::uint64_t size = 0;
  if (!created && file->Size(&size) == 0 && size >= kNotesFileSize) {
    file->Close();
    file.reset();
    host.Rename(kNotesFile, kOldNotesFile);
    if (host.OpenToAppend(kNotesFile, &file, &created) != 0) return;
  }
  file->Append(line);
  file->Close();
}

std::vector<std::string> RecentNotes(Host& host, size_t count) {
  std::vector<std::string> notes;
  for (const char* path : {kOldNotesFile, kNotesFile}) {
    const std::string bytes = TailOf(host, path);
    for (size_t start = 0; start < bytes.size();) {
      size_t lf = bytes.find('\n', start);
      if (lf == std::string::npos) lf = bytes.size();
      std::string_view line = std::string_view(bytes).substr(start, lf - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!line.empty()) notes.push_back(InertLine(line));
      start = lf + 1;
    }
  }
  if (notes.size() > count) notes.erase(notes.begin(), notes.end() - static_cast<std::ptrdiff_t>(count));
  return notes;
}

std::string RecentNotesText(Host& host, std::string_view program) {
  const std::vector<std::string> notes = RecentNotes(host, kNotesShown);
  if (notes.empty()) return {};
  std::string text = std::string(program) + ": quorl's last notes (" + kNotesFile +
                     ", the newest last):\n";
  for (const std::string& note : notes) text += "  " + note + "\n";
  return text;
}

bool NotesOnStandardError(Host& host) {
  if (!host.ErrorMayReachCaller()) return true;
  const std::optional<std::string> asked = host.GetEnv(kNotesOnStandardError);
  return asked && !asked->empty();
}

NotesSink::NotesSink(Host& host, ByteSink& standard_error, std::string_view prefix)
    : host_(host),
      standard_error_(standard_error),
      prefix_(prefix),
      on_standard_error_(NotesOnStandardError(host)) {}

void NotesSink::Append(std::string_view bytes) {
  for (size_t start = 0; start < bytes.size();) {
    size_t lf = bytes.find('\n', start);
    lf = lf == std::string_view::npos ? bytes.size() : lf;
    const std::string_view line = bytes.substr(start, lf - start);
    if (line.starts_with(prefix_)) WriteNote(host_, line);
    start = lf + 1;
  }
  if (on_standard_error_) standard_error_.Append(bytes);
}

}  // namespace quorl
