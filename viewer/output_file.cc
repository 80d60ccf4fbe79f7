/*
 * Gathers appended bytes in memory, spills them to a scratch file in the target's own directory,
 * and renames that file over the target on Commit. The constructor checks the old file first, so a
 * refused path throws before anything is created. A non-empty scratch_ marks work not yet in
 * place, and the destructor acts on it.
 */
#include "viewer/output_file.h"

#include <cerrno>
#include <utility>

#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

// Bytes held before they go to the scratch file.
constexpr std::size_t kHeldBytes = 1 << 16;

}  // namespace

OutputFile::OutputFile(Host& host, std::string path) : host_(host), path_(std::move(path)) {
  EntryInfo old;
  if (int err = host_.FollowLinks(path_, &target_, &old)) Fail(err);
  if (old.error != 0) Fail(old.error);
  if (old.kind == EntryInfo::kDirectory) Fail(EISDIR);
  if (old.kind == EntryInfo::kOther) Fail(EACCES, "not a regular file");
  if (old.kind == EntryInfo::kFile && (old.mode & 0222) == 0) Fail(EACCES);
  mode_ = old.kind == EntryInfo::kFile ? old.mode : host_.NewFileMode();
  if (int err = host_.CreateTempFile(DirectoryOf(target_), kScratchPrefix, "", &scratch_, &file_)) {
    scratch_.clear();
    Fail(err);
  }
  held_.reserve(kHeldBytes);
}

OutputFile::~OutputFile() {
  if (scratch_.empty()) return;
  file_->Close();
  host_.Remove(scratch_);
}

void OutputFile::Append(std::string_view bytes) {
  held_.append(bytes);
  if (held_.size() >= kHeldBytes) WriteHeld();
}

void OutputFile::Commit() {
  WriteHeld();
  int err = file_->SetMode(mode_);
  // Synced before the rename, so that the name does not come to point at bytes not yet on disk.
  if (err == 0) err = file_->Sync();
  // The file is closed even after an earlier error, and the first error is the one reported.
  if (int close_err = file_->Close(); err == 0) err = close_err;
  if (err == 0) err = host_.Rename(scratch_, target_);
  if (err != 0) Fail(err);
  scratch_.clear();
}

void OutputFile::WriteHeld() {
  if (int err = file_->Append(held_)) Fail(err);
  held_.clear();
}

void OutputFile::Fail(int err, std::string_view reason) {
  throw FatalError(
      ErrorTextForErrno(err, FileOp::kWrite), site::kWriteFile,
      "cannot write " + path_ + ": " + (reason.empty() ? ErrnoReason(err) : std::string(reason)));
}

}  // namespace quorl
