#include "util/files.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/ascii.h"
#include "util/fatal_error.h"
#include "util/operator_text.h"

namespace quorl {
namespace {


// Gives the scratch file the old file's owner and group, or what of them the
// running user may set.
int KeepOwner(WritableFile& file, const EntryInfo& old) {
  int err = file.SetOwner(old.owner, old.group);
  if (err == EPERM) err = file.SetOwner(-1, old.group);
  return err == EPERM ? 0 : err;
}

}  // namespace

void FailOnFile(int err, FileOp op, Location where, std::string_view name,
                const std::string& path) {
  throw FatalError(ErrorTextForErrno(err, op), where, FileDetail(name, path, ErrnoReason(err)));
}

void FailToRead(Host& host, int err, std::string_view name, const std::string& path) {
  if (err == ENOENT && path.find_first_of("/\\") == std::string::npos) {
    // A file of the working directory: the operator may have started the
    // program in another one.
    throw FatalError(ErrorTextForErrno(err, FileOp::kRead), site::kOpenForReading,
                     FileDetail(name, path,
                                ErrnoReason(err) + " (in the working directory " +
                                    Quoted(ShownPath(host.WorkingDirectory())) + ")"));
  }
  FailOnFile(err, FileOp::kRead, site::kOpenForReading, name, path);
}

int ReadFileAtMost(Host& host, const std::string& path, size_t limit, std::string* bytes,
                   size_t* size) {
  std::unique_ptr<ReadableFile> file;
  if (int err = host.OpenFile(path, &file)) return err;
  *size = file->Size();
  if (*size > limit) return EFBIG;
  bytes->clear();
  bytes->resize(*size + 1);  // room to see the end without growing
  size_t filled = 0;
  for (;;) {
    if (filled == bytes->size()) bytes->resize(filled + std::max<size_t>(filled / 2, 4096));
    size_t count = 0;
    if (int err = file->Read(bytes->data() + filled, bytes->size() - filled, &count)) return err;
    if (count == 0) break;
    filled += count;
    // A file that grows while it is read is still held to the limit.
    if (filled > limit) {
      *size = filled;
      return EFBIG;
    }
  }
  bytes->resize(filled);
  return 0;
}

FatalError TooLargeError(std::string_view name, const std::string& path, size_t size,
                         size_t limit) {
  return FatalError(error_text::kIllegalFunctionCall, site::kOpenForReading,
                    FileDetail(name, path,
                               "the file holds " + std::to_string(size) +
                                   " bytes, more than any such file can (" + std::to_string(limit) +
                                   " at most)"));
}

void FailTooLarge(std::string_view name, const std::string& path, size_t size, size_t limit) {
  throw TooLargeError(name, path, size, limit);
}

TextReader OpenForReading(Host& host, std::string_view name, const std::string& path,
                          size_t limit) {
  std::string bytes;
  size_t size = 0;
  const int err = ReadFileAtMost(host, path, limit, &bytes, &size);
  if (err == EFBIG) FailTooLarge(name, path, size, limit);
  if (err != 0) FailToRead(host, err, name, path);
  return TextReader(std::move(bytes), std::string(name), path);
}

ReplaceTarget FindReplaceTarget(Host& host, std::string_view name, const std::string& path) {
  ReplaceTarget target;
  if (int err = host.FollowLinks(path, &target.path, &target.old)) {
    FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, name, path);
  }
  return target;
}

ReplacementFile::ReplacementFile(Host& host, std::string_view name, const std::string& path,
                                 ReplaceFailureDetail detail)
    : host_(host), name_(name), path_(path), detail_(std::move(detail)) {
  ReplaceTarget target;
  if (int err = host.FollowLinks(path, &target.path, &target.old)) {
    FailOnFile(err, site::kCreateForWriting);
  }
  Open(target);
}

ReplacementFile::ReplacementFile(Host& host, std::string_view name, const ReplaceTarget& target,
                                 ReplaceFailureDetail detail)
    : host_(host), name_(name), detail_(std::move(detail)) {
  Open(target);
}

void ReplacementFile::Open(const ReplaceTarget& target) {
  path_ = target.path;
  old_ = target.old;
  const EntryInfo& old = old_;
  if (old.error != 0) FailOnFile(old.error, site::kCreateForWriting);
  // A directory, a device or a read-only file is not replaced.
  if (old.kind == EntryInfo::kDirectory) {
    Fail(EISDIR, error_text::kPathFileAccess, site::kCreateForWriting, ErrnoReason(EISDIR));
  }
  if (old.kind == EntryInfo::kOther) {
    Fail(0, error_text::kPathFileAccess, site::kCreateForWriting, "not a regular file");
  }
  if (old.kind == EntryInfo::kFile && (old.mode & 0222) == 0) {
    Fail(EACCES, error_text::kPathFileAccess, site::kCreateForWriting,
         std::string(kReadOnlyFile) + "; it is never replaced");
  }

  const std::string dir = DirectoryOf(path_);
  const std::string own = ScratchSuffixFor(LastPartOf(path_));
  int created = host_.CreateTempFile(dir, kScratchPrefix, own, &scratch_, &file_);
  if (created == EEXIST) {
    // The file's own scratch name is taken: a run that replaced it crashed
    // (or one is replacing it now). The litter of every crashed run in the
    // directory goes, and a name of its own, if it is still taken.
    RemoveScratchFiles(host_, dir);
    created = host_.CreateTempFile(dir, kScratchPrefix, own, &scratch_, &file_);
    if (created == EEXIST)
      created = host_.CreateTempFile(dir, kScratchPrefix, "", &scratch_, &file_);
  }
  if (created != 0) FailOnFile(created, site::kCreateForWriting);
  writer_.emplace(*file_);
}

void ReplacementFile::Fail(int err, const char* text, Location where,
                           std::string_view reason) const {
  throw FatalError(text, where, detail_ ? detail_(err, reason) : FileDetail(name_, path_, reason));
}

void ReplacementFile::FailOnFile(int err, Location where) const {
  Fail(err, ErrorTextForErrno(err, FileOp::kWrite), where, ErrnoReason(err));
}

ReplacementFile::~ReplacementFile() {
  if (file_ == nullptr) return;  // committed, or never created
  writer_.reset();
  file_->Close();
  host_.Remove(scratch_);
}

void ReplacementFile::Commit() {
  assert(file_ != nullptr);
  const EntryInfo& old = old_;
  int err = writer_->Flush();
  writer_.reset();
  if (err == 0 && old.kind == EntryInfo::kFile) err = KeepOwner(*file_, old);
  if (err == 0) err = file_->SetMode(old.kind == EntryInfo::kFile ? old.mode : host_.NewFileMode());
  if (err == 0) err = file_->Sync();
  if (int close_err = file_->Close(); err == 0) err = close_err;
  file_.reset();
  if (err == 0) err = host_.Rename(scratch_, path_);
  if (err != 0) {
    host_.Remove(scratch_);
    FailOnFile(err, site::kWriteFile);
  }
}

void ReplaceFile(Host& host, std::string_view name, const std::string& path,
                 const WriteBytes& write) {
  ReplaceFile(host, name, FindReplaceTarget(host, name, path), write);
}

void ReplaceFile(Host& host, std::string_view name, const ReplaceTarget& target,
                 const WriteBytes& write) {
  ReplacementFile file(host, name, target);
  write(file.writer());
  file.Commit();
}

std::string ScratchSuffixFor(std::string_view file_name) {
  // FNV-1a of the name as the board spells it in any case; in lower-case
  // letters and digits, which are one name on every file system.
  std::uint32_t hash = 2166136261u;
  for (char c : file_name) {
    c = AsciiUpper(c);
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i, hash /= 36) suffix += kDigits[hash % 36];
  return suffix;
}

bool IsScratchName(std::string_view name) {
  std::string_view prefix = kScratchPrefix;
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

void RemoveScratchFiles(Host& host, const std::string& dir) {
  std::vector<std::string> names;
  if (host.ListDirectory(dir, &names) != 0) return;  // creating the scratch file will say why
  for (const std::string& name : names) {
    // One that a live run is still writing stays; so does one that cannot be
    // removed: it is litter, not a reason to lose this use.
    if (IsScratchName(name)) host.RemoveScratchFile(dir + "/" + name);
  }
}

}  // namespace quorl
