#include "initialiser/dry_run_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>

#include "util/path_key.h"

namespace quorl {
namespace {

class DryNoLock : public FileLock {};

// A file the dry run reads: bytes in memory.
class DryReadFile : public ReadableFile {
 public:
  DryReadFile(std::string bytes, std::function<bool(const std::string&)> same)
      : bytes_(std::move(bytes)), same_(std::move(same)) {}
  int Read(char* buffer, size_t size, size_t* count) override {
    *count = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, *count);
    at_ += *count;
    return 0;
  }
  size_t Size() const override { return bytes_.size(); }
  int Seek(size_t offset) override {
    at_ = std::min(offset, bytes_.size());
    return 0;
  }
  std::optional<Date> LastChanged() override { return std::nullopt; }
  bool SameFileAs(const std::string& path) override { return same_(path); }

 private:
  std::string bytes_;
  size_t at_ = 0;
  std::function<bool(const std::string&)> same_;
};

// A new file of the dry run, stored when it is closed.
class DryWrittenFile : public WritableFile {
 public:
  DryWrittenFile(DryRunHost& host, std::string path) : host_(host), path_(std::move(path)) {}
  int Append(std::string_view bytes) override {
    host_.Spend(DirectoryOf(path_), bytes.size());
    written_.bytes += bytes;
    return 0;
  }
  int SetMode(unsigned mode) override {
    written_.mode = mode;
    return 0;
  }
  // As the system answers: only the superuser gives a file away.
  int SetOwner(long owner, long group) override {
    const long user = host_.RunningUser();
    return user == 0 || ((owner == -1 || owner == user) && group == -1) ? 0 : EPERM;
  }
  int Sync() override { return 0; }
  int Close() override {
    if (!closed_) host_.Store(path_, written_);
    closed_ = true;
    return 0;
  }

 private:
  DryRunHost& host_;
  std::string path_;
  DryRunHost::Written written_;
  bool closed_ = false;
};

// A file of the dry run added to, stored at each change.
class DryAppendedFile : public AppendableFile {
 public:
  DryAppendedFile(DryRunHost& host, std::string path, DryRunHost::Written written)
      : host_(host), path_(std::move(path)), written_(std::move(written)) {
    host_.Store(path_, written_);
  }
  int Size(std::uint64_t* size) override {
    *size = written_.bytes.size();
    return 0;
  }
  int ReadAt(std::uint64_t offset, char* buffer, size_t size, size_t* count) override {
    const size_t at = std::min<std::uint64_t>(offset, written_.bytes.size());
    *count = std::min(size, written_.bytes.size() - at);
    std::memcpy(buffer, written_.bytes.data() + at, *count);
    return 0;
  }
  int Truncate(std::uint64_t size) override {
    written_.bytes.resize(std::min<std::uint64_t>(size, written_.bytes.size()));
    host_.Store(path_, written_);
    return 0;
  }
  int Append(std::string_view bytes) override {
    host_.Spend(DirectoryOf(path_), bytes.size());
    written_.bytes += bytes;
    host_.Store(path_, written_);
    return 0;
  }
  int Sync() override { return 0; }
  int Close() override { return 0; }

 private:
  DryRunHost& host_;
  std::string path_;
  DryRunHost::Written written_;
};

constexpr int kDryChange = Host::kMayWrite | Host::kMaySearch;

}  // namespace

std::string DryRunHost::Key(const std::string& path) {
  if (cwd_.empty()) cwd_ = system_.WorkingDirectory();
  std::string key = PathKey(cwd_, path);
  while (key.size() > 1 && key.ends_with('/')) key.pop_back();  // a directory, however named
  return key;
}

const std::optional<DryRunHost::Written>* DryRunHost::Changed(const std::string& path) {
  const auto found = changed_.find(Key(path));
  return found == changed_.end() ? nullptr : &found->second;
}

bool DryRunHost::Exists(const std::string& path) {
  if (const auto* changed = Changed(path)) return changed->has_value();
  return system_.Inspect(path).kind != EntryInfo::kNone;
}

void DryRunHost::Plant(const std::string& path, std::string bytes) {
  changed_[Key(path)] = Written{std::move(bytes), 0644};
}

void DryRunHost::Store(const std::string& path, Written written) {
  changed_[Key(path)] = std::move(written);
}

void DryRunHost::Refuse(Refusal::Step step, const std::string& path, int error) {
  // Making, replacing and removing a file in a directory are one change of
  // the directory: told once.
  const bool in_directory = step == Refusal::Step::kCreate || step == Refusal::Step::kRename ||
                            step == Refusal::Step::kRemove;
  if (!told_.insert({in_directory ? Refusal::Step::kCreate : step, Key(path), error}).second)
    return;
  refusals_.push_back({step, path, error});
}

void DryRunHost::Spend(const std::string& dir, size_t bytes) {
  std::uint64_t& spent = spent_[Key(dir)];
  spent += bytes;
  std::uint64_t free = 0;
  if (system_.FreeSpace(dir, &free) == 0 && spent > free) Refuse(Refusal::Step::kRoom, dir, ENOSPC);
}

int DryRunHost::MayChange(const std::string& dir) {
  const EntryInfo info = system_.Inspect(dir);
  if (info.error != 0) return info.error;
  if (info.kind == EntryInfo::kNone) return ENOENT;
  if (info.kind != EntryInfo::kDirectory) return ENOTDIR;
  return system_.CheckAccess(dir, kDryChange);
}

int DryRunHost::LockFile(const std::string& path, std::chrono::milliseconds,
                         std::unique_ptr<FileLock>* lock) {
  const int err = system_.LockFile(path, std::chrono::milliseconds(0), lock);
  if (err == EAGAIN) *lock = std::make_unique<DryNoLock>();
  return err == EAGAIN ? 0 : err;
}

int DryRunHost::ReadFile(const std::string& path, std::string* contents) {
  if (const auto* changed = Changed(path)) {
    if (!changed->has_value()) return ENOENT;
    *contents = (*changed)->bytes;
    return 0;
  }
  return system_.ReadFile(path, contents);
}

int DryRunHost::OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) {
  if (const auto* changed = Changed(path)) {
    if (!changed->has_value()) return ENOENT;
    const std::string key = Key(path);
    *file = std::make_unique<DryReadFile>(
        (*changed)->bytes, [this, key](const std::string& other) { return Key(other) == key; });
    return 0;
  }
  return system_.OpenFile(path, file);
}

EntryInfo DryRunHost::Inspect(const std::string& path) {
  if (const auto* changed = Changed(path)) {
    EntryInfo info;
    if (!changed->has_value()) return info;
    info.kind = EntryInfo::kFile;
    info.mode = (*changed)->mode;
    info.owner = system_.RunningUser();
    return info;
  }
  return system_.Inspect(path);
}

int DryRunHost::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  std::vector<std::string> listed;
  const int err = system_.ListDirectory(dir, &listed);
  const std::string key = Key(dir);
  bool any = false;
  for (const auto& [path, written] : changed_) {
    if (DirectoryOf(path) != key) continue;
    any = true;
    const std::string name(LastPartOf(path));
    const auto at = std::find(listed.begin(), listed.end(), name);
    if (written && at == listed.end()) listed.push_back(name);
    if (!written && at != listed.end()) listed.erase(at);
  }
  if (err != 0 && !any) return err;
  *names = std::move(listed);
  return 0;
}

int DryRunHost::FollowLinks(const std::string& path, std::string* target, EntryInfo* info) {
  if (Changed(path) != nullptr) {
    *target = path;
    *info = Inspect(path);
    return 0;
  }
  return system_.FollowLinks(path, target, info);
}

int DryRunHost::CreateTempFile(const std::string& dir, const std::string& prefix,
                               std::string_view suffix, std::string* path,
                               std::unique_ptr<WritableFile>* file) {
  std::string name = dir + "/" + prefix;
  if (suffix.empty()) {
    do {
      name = dir + "/" + prefix + "dry" + std::to_string(100 + scratch_++ % 900);
    } while (Exists(name));
  } else {
    name += suffix;
    if (Exists(name)) return EEXIST;
  }
  if (const int err = MayChange(dir)) Refuse(Refusal::Step::kCreate, dir, err);
  *path = name;
  *file = std::make_unique<DryWrittenFile>(*this, name);
  return 0;
}

int DryRunHost::Rename(const std::string& from, const std::string& to) {
  const auto* changed = Changed(from);
  Written moved;
  if (changed != nullptr) {
    if (!changed->has_value()) return ENOENT;
    moved = **changed;
  } else if (int err = system_.ReadFile(from, &moved.bytes)) {
    return err;
  }
  if (Changed(to) == nullptr && system_.Inspect(to).kind == EntryInfo::kDirectory) return EISDIR;
  if (const int err = MayChange(DirectoryOf(to))) {
    // Made there first, where the refusal is told.
    if (err != ENOENT && err != ENOTDIR) Refuse(Refusal::Step::kRename, DirectoryOf(to), err);
  }
  changed_[Key(from)] = std::nullopt;
  changed_[Key(to)] = std::move(moved);
  return 0;
}

int DryRunHost::Remove(const std::string& path) {
  const auto* changed = Changed(path);
  if (changed != nullptr && !changed->has_value()) return ENOENT;
  if (changed == nullptr) {
    const EntryInfo info = system_.Inspect(path);
    if (info.kind == EntryInfo::kNone) return info.error != 0 ? info.error : ENOENT;
    if (info.kind == EntryInfo::kDirectory) return EISDIR;
    if (const int err = MayChange(DirectoryOf(path))) {
      Refuse(Refusal::Step::kRemove, DirectoryOf(path), err);
    }
  }
  changed_[Key(path)] = std::nullopt;
  return 0;
}

int DryRunHost::OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                             bool* created) {
  Written written;
  *created = false;
  if (const auto* changed = Changed(path); changed != nullptr && changed->has_value()) {
    written = **changed;
  } else if (changed != nullptr) {
    *created = true;
  } else {
    const EntryInfo info = system_.Inspect(path);
    if (info.error != 0) return info.error;
    if (info.kind == EntryInfo::kDirectory) return EISDIR;
    if (info.kind == EntryInfo::kOther) return EACCES;
    if (info.kind == EntryInfo::kFile) {
      if (int err = system_.ReadFile(path, &written.bytes)) return err;
      written.mode = info.mode;
      if (const int err = system_.CheckAccess(path, kMayRead | kMayWrite)) {
        Refuse(Refusal::Step::kAppend, path, err);
      }
    } else {
      *created = true;
    }
  }
  if (*created) {
    written.mode = NewFileMode();
    if (const int err = MayChange(DirectoryOf(path))) {
      Refuse(Refusal::Step::kCreate, DirectoryOf(path), err);
    }
  }
  *file = std::make_unique<DryAppendedFile>(*this, path, std::move(written));
  return 0;
}

std::optional<std::string> DryRunHost::GetEnv(const std::string& name) {
  if (const auto value = env.find(name); value != env.end()) return value->second;
  return system_.GetEnv(name);
}

}  // namespace quorl
