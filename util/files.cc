#include "util/files.h"

#include <cerrno>
#include <memory>
#include <string>

#include "util/fatal_error.h"
#include "util/file_names.h"

namespace quorl {
namespace {

[[noreturn]] void Fail(int err, FileOp op, Location where, std::string_view name,
                       const std::string& path) {
  throw FatalError(ErrorTextForErrno(err, op), where, FileDetail(name, path, ErrnoReason(err)));
}

}  // namespace

TextReader OpenForReading(Host& host, std::string_view name) {
  std::string path = HostPath(host, name, site::kOpenForReading);
  std::string bytes;
  if (int err = host.ReadFile(path, &bytes)) {
    Fail(err, FileOp::kRead, site::kOpenForReading, name, path);
  }
  return TextReader(std::move(bytes), std::string(name), path);
}

void ReplaceFile(Host& host, std::string_view name, std::string_view bytes) {
  std::string path = HostPath(host, name, site::kCreateForWriting);
  EntryInfo old = host.Inspect(path);
  // A directory, a device or a read-only file is not replaced.
  if (old.kind == EntryInfo::kDirectory || old.kind == EntryInfo::kOther ||
      (old.kind == EntryInfo::kFile && (old.mode & 0222) == 0)) {
    std::string reason = old.kind == EntryInfo::kDirectory ? ErrnoReason(EISDIR)
                         : old.kind == EntryInfo::kOther
                             ? "not a regular file"
                             : "read-only file (no write permission); it is never replaced";
    throw FatalError(error_text::kPathFileAccess, site::kCreateForWriting,
                     FileDetail(name, path, reason));
  }

  std::string temp;
  std::unique_ptr<WritableFile> file;
  if (int err = host.CreateTempFile(DirectoryOf(path), &temp, &file)) {
    Fail(err, FileOp::kWrite, site::kCreateForWriting, name, path);
  }
  unsigned mode = old.kind == EntryInfo::kFile ? old.mode : host.NewFileMode();
  int err = file->Append(bytes);
  if (err == 0) err = file->Sync();
  if (int close_err = file->Close(); err == 0) err = close_err;
  if (err == 0) err = host.SetMode(temp, mode);
  if (err == 0) err = host.Rename(temp, path);
  if (err != 0) {
    host.Remove(temp);
    Fail(err, FileOp::kWrite, site::kWriteFile, name, path);
  }
}

}  // namespace quorl
