#include "host/memory_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorl {
namespace {

// Takes an absolute key: "/board/a" gives "/board" and "/board" gives "/". The root is its own
// parent, so ".." at the root stays there.
std::string ParentOf(const std::string& key) {
  size_t slash = key.rfind('/');
  return slash == 0 ? "/" : key.substr(0, slash);
}

// The root already ends in a slash; adding another would make "//name", a key that matches no
// entry.
std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// A file being written into the tree: its bytes land when it is closed.
class MemoryFile : public WritableFile {
 public:
  // `target` points into the map, whose entries stay in place while others are added. Erasing the
  // entry ends the pointer's life.
  MemoryFile(MemoryHost::Entry* target, int fault) : target_(target), fault_(fault) {}

  int Append(std::string_view bytes) override {
    // With a fault, an append of 5 bytes keeps 2 and fails. The fault is not cleared, so later
    // appends and Sync fail as well.
    if (fault_ != 0) {
      pending_.append(bytes.substr(0, bytes.size() / 2));
      return fault_;
    }
    pending_.append(bytes);
    return 0;
  }
  int SetMode(unsigned mode) override {
    target_->mode = mode;
    return 0;
  }
  int SetOwner(long, long) override { return 0; }
  int Sync() override { return fault_; }
  // Until this runs the entry has none of the appended bytes, so a Rename before it would move an
  // empty file. It succeeds after a fault too, leaving the half-written bytes in the tree.
  int Close() override {
    target_->bytes = pending_;
    return 0;
  }

 private:
  MemoryHost::Entry* target_;
  int fault_;
  std::string pending_;
};

// A file read from the tree: a copy of its bytes, taken when it was opened.
class MemoryReadableFile : public ReadableFile {
 public:
  MemoryReadableFile(MemoryHost& host, std::string key, std::string bytes, Date changed,
                     std::size_t piece)
      : host_(host),
        key_(std::move(key)),
        bytes_(std::move(bytes)),
        changed_(changed),
        piece_(piece) {}

  // At most `piece` bytes a read, so that readers meet every way a file can
  // be cut into pieces.
  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    *count = bytes_.copy(buffer, std::min(size, piece_), at_);
    at_ += *count;
    host_.bytesRead += *count;
    return 0;
  }
  std::size_t Size() const override { return bytes_.size(); }
  int Seek(std::size_t offset) override {
    // Keeps `at_` within the file, since string::copy in Read throws for a start past the end. At
    // the end itself it copies 0 bytes, which tells the reader the file is over.
    at_ = std::min(offset, bytes_.size());
    return 0;
  }
  std::optional<Date> LastChanged() override { return changed_; }
  // Compares keys, so "a" and "/board/./a" are the same file. A path that cannot be resolved gives
  // "", which equals no opened file's key.
  bool SameFileAs(const std::string& path) override { return host_.KeyOf(path) == key_; }

 private:
  MemoryHost& host_;
  std::string key_;
  std::string bytes_;
  Date changed_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// A file in the tree added to at its end; a planted fault fails its first
// append after half of the bytes.
class MemoryAppendableFile : public AppendableFile {
 public:
  // `bytes_read` is the host's own counter, so the host must outlive this object.
  MemoryAppendableFile(MemoryHost::Entry* target, int fault, std::size_t* bytes_read)
      : target_(target), fault_(fault), bytes_read_(bytes_read) {}

  int Size(std::uint64_t* size) override {
    *size = target_->bytes.size();
    return 0;
  }
  // The offset is checked first because string::copy throws for one past the end; the cast then
  // loses nothing, as the offset is below the size.
  int ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t* count) override {
    *count = offset >= target_->bytes.size()
                 ? 0
                 : target_->bytes.copy(buffer, size, static_cast<std::size_t>(offset));
    *bytes_read_ += *count;
    return 0;
  }
  int Truncate(std::uint64_t size) override {
    // Only ever shortens: resize with a larger size would pad the file with NUL bytes.
    if (size < target_->bytes.size()) target_->bytes.resize(static_cast<std::size_t>(size));
    return 0;
  }
  // Unlike MemoryFile, this changes the entry at once, so the bytes show in the tree before Close.
  int Append(std::string_view bytes) override {
    if (fault_ != 0) {
      target_->bytes.append(bytes.substr(0, bytes.size() / 2));
      return fault_;
    }
    target_->bytes.append(bytes);
    return 0;
  }
  int Sync() override { return fault_; }
  int Close() override { return 0; }

 private:
  MemoryHost::Entry* target_;
  int fault_;
  std::size_t* bytes_read_;
};

}  // namespace

MemoryHost::MemoryHost() {
  // Resolve starts each walk at "/", so this entry must exist before any path can be resolved.
  tree_["/"] = Entry{true, "", 0755};
  AddDirectory("/board");
}

void MemoryHost::AddDirectory(const std::string& path) {
  std::string key = path[0] == '/' ? path : "/board/" + path;
  // Adds each ancestor in turn: "/a/b" gives "/a", then "/a/b" when no slash is left. try_emplace
  // leaves entries that already exist as they are. The path is not normalised, so "." or ".." in
  // it would become part of a key that Resolve never produces.
  for (size_t slash = key.find('/', 1);; slash = key.find('/', slash + 1)) {
    tree_.try_emplace(key.substr(0, slash), Entry{true, "", 0755});
    if (slash == std::string::npos) break;
  }
}

void MemoryHost::AddFile(const std::string& path, const std::string& bytes, unsigned mode) {
  std::string key = path[0] == '/' ? path : "/board/" + path;
  AddDirectory(ParentOf(key));
  // Replaces a file already there, mode included, without counting as a write for `failWrite`.
  tree_[key] = Entry{false, bytes, mode};
}

std::optional<std::string> MemoryHost::FileAt(const std::string& path) const {
  std::string key;
  if (Resolve(path, &key) != 0) return std::nullopt;
  auto it = tree_.find(key);
  if (it == tree_.end() || it->second.directory) return std::nullopt;
  return it->second.bytes;
}

// Walks the path part by part, checking that the directory reached so far exists before each step.
// For "log/../x" it goes to "/board", "/board/log", back to "/board", then "/board/x", and fails
// if "log" is missing. The last name itself need not exist, so callers can resolve a file they are
// about to create.
int MemoryHost::Resolve(const std::string& path, std::string* key) const {
  if (path.empty()) return ENOENT;
  std::vector<std::string> parts;
  std::string walked = path[0] == '/' ? "" : "/board/";
  walked += path;
  std::string current = "/";
  size_t start = 1;
  for (;;) {
    size_t slash = walked.find('/', start);
    std::string part = walked.substr(start, slash - start);
    const bool last = slash == std::string::npos;
    auto here = tree_.find(current);
    if (here == tree_.end()) return ENOENT;
    if (!here->second.directory) return ENOTDIR;
    if (part == "..") {
      current = ParentOf(current);
    } else if (!part.empty() && part != ".") {
      current = Join(current, part);
    }
    if (last) break;
    start = slash + 1;
  }
  if (path.back() == '/') {
    auto it = tree_.find(current);
    if (it == tree_.end()) return ENOENT;
    if (!it->second.directory) return ENOTDIR;
  }
  *key = current;
  return 0;
}

MemoryHost::Entry* MemoryHost::Find(const std::string& key) {
  auto it = tree_.find(key);
  return it == tree_.end() ? nullptr : &it->second;
}

int MemoryHost::ReadFile(const std::string& path, std::string* contents) {
  std::string key;
  if (int err = Resolve(path, &key)) return err;
  Entry* entry = Find(key);
  if (entry == nullptr) return ENOENT;
  if (entry->directory) return EISDIR;
  // Any one read bit is enough, as there is no user to match against owner or group.
  if ((entry->mode & 0444) == 0) return EACCES;
  *contents = entry->bytes;
  return 0;
}

int MemoryHost::OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) {
  std::string bytes;
  if (int err = ReadFile(path, &bytes)) return err;
  *file =
      std::make_unique<MemoryReadableFile>(*this, KeyOf(path), std::move(bytes), today, readPiece);
  return 0;
}

std::string MemoryHost::KeyOf(const std::string& path) const {
  std::string key;
  return Resolve(path, &key) == 0 ? key : "";
}

EntryInfo MemoryHost::Inspect(const std::string& path) {
  std::string key;
  // An unresolvable path is reported like an absent entry: kNone with `error` 0.
  if (Resolve(path, &key) != 0) return {};
  Entry* entry = Find(key);
  if (entry == nullptr) return {};
  EntryInfo info;
  info.kind = entry->directory ? EntryInfo::kDirectory : EntryInfo::kFile;
  info.mode = entry->mode;
  return info;
}

int MemoryHost::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  std::string key;
  if (int err = Resolve(dir, &key)) return err;
  Entry* entry = Find(key);
  if (entry == nullptr) return ENOENT;
  if (!entry->directory) return ENOTDIR;
  std::string prefix = key == "/" ? "/" : key + "/";
  names->clear();
  // Keys under one directory lie together in the map, so the scan stops at the first without the
  // prefix. With "/board/", "/board/a" gives "a", while "/board/a/b" is passed over for its
  // further slash. Names come out sorted.
  for (auto it = tree_.upper_bound(prefix); it != tree_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    if (it->first.find('/', prefix.size()) == std::string::npos) {
      names->push_back(it->first.substr(prefix.size()));
    }
  }
  return 0;
}

int MemoryHost::CreateTempFile(const std::string& dir, const std::string& prefix,
                               std::string_view suffix, std::string* path,
                               std::unique_ptr<WritableFile>* file) {
  std::string key;
  if (int err = Resolve(dir, &key)) return err;
  Entry* entry = Find(key);
  if (entry == nullptr) return ENOENT;
  if (!entry->directory) return ENOTDIR;
  std::string name;
  if (!suffix.empty()) {
    name = Join(key, prefix + std::string(suffix));
    if (Find(name) != nullptr) return EEXIST;
  } else {
    std::string number = std::to_string(++next_scratch_);
    // Pads to six digits: 7 becomes "000007". The min keeps the subtraction from wrapping once the
    // number is longer than six digits.
    name = Join(key, prefix + std::string(6 - std::min<size_t>(6, number.size()), '0') + number);
  }
  Entry& created = tree_[name] = Entry{false, "", 0600};
  scratch_[name] = true;
  *path = name;
  *file = std::make_unique<MemoryFile>(&created, ++writes_ == failWrite ? fault : 0);
  return 0;
}

int MemoryHost::OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                             bool* created) {
  std::string key;
  if (int err = Resolve(path, &key)) return err;
  Entry* parent = Find(ParentOf(key));
  if (parent == nullptr) return ENOENT;
  if (!parent->directory) return ENOTDIR;
  Entry* entry = Find(key);
  *created = entry == nullptr;
  if (entry == nullptr) entry = &(tree_[key] = Entry{false, "", NewFileMode()});
  if (entry->directory) return EISDIR;
  if ((entry->mode & 0222) == 0) return EACCES;
  *file =
      std::make_unique<MemoryAppendableFile>(entry, ++writes_ == failWrite ? fault : 0, &bytesRead);
  return 0;
}

int MemoryHost::Rename(const std::string& from, const std::string& to) {
  std::string from_key, to_key;
  if (int err = Resolve(from, &from_key)) return err;
  if (int err = Resolve(to, &to_key)) return err;
  Entry* source = Find(from_key);
  if (source == nullptr) return ENOENT;
  if (Find(ParentOf(to_key)) == nullptr) return ENOENT;
  if (Entry* target = Find(to_key); target != nullptr && target->directory) return EISDIR;
  // Renaming a file to itself must skip the erase, which would delete it. Otherwise the whole
  // entry is copied, so the mode moves with the bytes.
  if (from_key != to_key) {
    tree_[to_key] = *source;
    tree_.erase(from_key);
  }
  // Under its new name the file no longer counts as scratch.
  scratch_.erase(from_key);
  ++renames_;
  return 0;
}

int MemoryHost::Remove(const std::string& path) {
  std::string key;
  if (int err = Resolve(path, &key)) return err;
  Entry* entry = Find(key);
  if (entry == nullptr) return ENOENT;
  if (entry->directory) return EISDIR;
  tree_.erase(key);
  scratch_.erase(key);
  return 0;
}

int MemoryHost::RemoveScratchFile(const std::string& path) {
  std::string key;
  if (int err = Resolve(path, &key)) return err;
  // Only names made by CreateTempFile are listed here, so a leftover planted with AddFile can be
  // removed.
  if (scratch_.count(key) != 0) return EBUSY;
  return Remove(path);
}

std::optional<std::string> MemoryHost::GetEnv(const std::string& name) {
  // Uses find because operator[] would add the missing name to `env`. A variable set to "" is
  // still returned as present.
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

int MemoryHost::CheckAccess(const std::string& path, int) {
  if (const auto fault = accessFaults.find(path); fault != accessFaults.end()) {
    return fault->second;
  }
  const EntryInfo info = Inspect(path);
  return info.error != 0 ? info.error : info.kind == EntryInfo::kNone ? ENOENT : 0;
}

}  // namespace quorl
