#ifndef QUORL_UTIL_FILES_H_
#define QUORL_UTIL_FILES_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/fatal_error.h"
#include "util/text_reader.h"
#include "util/text_writer.h"

namespace quorl {

// Files by their path on this machine. `name` is the file as the system or
// the board names it, for the operator's detail when something fails.

// Reads the whole regular file at `path` into `bytes`, as Host::ReadFile
// does, unless it holds more than `limit` bytes: then EFBIG, its size in
// `size`, and nothing is read.
int ReadFileAtMost(Host& host, const std::string& path, size_t limit, std::string* bytes,
                   size_t* size);

// The fatal error of a file larger than any file of its kind can be, and
// the stop with it.
FatalError TooLargeError(std::string_view name, const std::string& path, size_t size, size_t limit);
[[noreturn]] void FailTooLarge(std::string_view name, const std::string& path, size_t size,
                               size_t limit);

// Opens an existing file for reading. When a file of the working directory
// (a path without a directory part) is not there, the operator's detail
// names that directory.
// A file larger than `limit` bytes is refused (FailTooLarge).
TextReader OpenForReading(Host& host, std::string_view name, const std::string& path,
                          size_t limit = static_cast<size_t>(-1));

// The fatal error of reading a file that failed with the errno value `err`;
// a missing file of the working directory names that directory.
[[noreturn]] void FailToRead(Host& host, int err, std::string_view name, const std::string& path);

// The fatal error of a file operation that failed with the errno value `err`.
[[noreturn]] void FailOnFile(int err, FileOp op, Location where, std::string_view name,
                             const std::string& path);

// Writes a file's bytes into a TextWriter; they stream to the file as the
// writer's buffer fills.
using WriteBytes = std::function<void(TextWriter& file)>;

// Replaces the file at `path` with the bytes that `write` writes, or creates
// it (a ReplacementFile, written and committed). The bytes go to a scratch file in the same
// directory, which is synced and then renamed over the old one, keeping its permissions and, as far
// as the running user may set them, its owner and group: a reader sees either the old file or the
// new one, never a part of either. A symbolic link stays; the file it names is replaced, in that
// file's own directory. When anything fails the old file stays whole, the scratch file is removed,
// and the failure is fatal.
void ReplaceFile(Host& host, std::string_view name, const std::string& path,
                 const WriteBytes& write);

// The same in two steps, for a caller that looks at what is there first:
// the entry that `path` finally names (links followed) and its status, then
// its replacement.
struct ReplaceTarget {
  std::string path;
  EntryInfo old;
};
ReplaceTarget FindReplaceTarget(Host& host, std::string_view name, const std::string& path);
void ReplaceFile(Host& host, std::string_view name, const ReplaceTarget& target,
                 const WriteBytes& write);

// The operator's detail of a failure to replace a file, from the errno value
// (0 for a refusal that has none: not a regular file) and the reason. Without
// one the detail is FileDetail's "'NAME' ('PATH'): REASON".
using ReplaceFailureDetail = std::function<std::string(int err, std::string_view reason)>;

// A file being replaced as ReplaceFile replaces it, for a writer that
// streams into several files at once: the bytes go through writer() (or
// Append, as a sink) into the scratch file, and Commit puts it in place.
// Destroyed without Commit (a failure on the way) it removes the scratch
// file, and the old file stays whole.
class ReplacementFile final : public ByteSink {
 public:
  ReplacementFile(Host& host, std::string_view name, const std::string& path,
                  ReplaceFailureDetail detail = {});
  ReplacementFile(Host& host, std::string_view name, const ReplaceTarget& target,
                  ReplaceFailureDetail detail = {});
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() override;

  TextWriter& writer() { return *writer_; }
  void Append(std::string_view bytes) override { writer_->Write(bytes); }
  void Commit();

 private:
  void Open(const ReplaceTarget& target);
  [[noreturn]] void Fail(int err, const char* text, Location where, std::string_view reason) const;
  [[noreturn]] void FailOnFile(int err, Location where) const;

  Host& host_;
  std::string name_;
  std::string path_;
  ReplaceFailureDetail detail_;
  EntryInfo old_;
  std::string scratch_;
  std::unique_ptr<WritableFile> file_;
  std::optional<TextWriter> writer_;
};

// Scratch files are named ".quorl-" and six letters or digits. A file is
// written under a scratch name of its own (ScratchSuffixFor its name), so a
// crashed run leaves at most one scratch file per file, and the next
// replacement of that file finds its name taken and removes every crashed
// run's scratch file in the directory (RemoveScratchFiles): a replacement
// reads no directory unless a run crashed. Nothing else in a directory is
// ever touched.
inline constexpr char kScratchPrefix[] = ".quorl-";
std::string ScratchSuffixFor(std::string_view file_name);
bool IsScratchName(std::string_view name);
void RemoveScratchFiles(Host& host, const std::string& dir);

}  // namespace quorl

#endif  // QUORL_UTIL_FILES_H_
