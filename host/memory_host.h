#ifndef QUORL_HOST_MEMORY_HOST_H_
#define QUORL_HOST_MEMORY_HOST_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace quorl {

// A whole file system in memory, for unit tests and fuzz targets: absolute
// paths to files and directories, the current directory "/board", a fixed
// date and the environment. A fault can be planted in the nth file written,
// so that failing writes are run too.
class MemoryHost : public Host {
 public:
  struct Entry {
    bool directory = false;
    std::string bytes;
    unsigned mode = 0644;
    bool operator==(const Entry&) const = default;
  };
  using Tree = std::map<std::string, Entry>;

  MemoryHost();

  // Adds a file, creating the directories on its way; relative to "/board".
  void AddFile(const std::string& path, const std::string& bytes, unsigned mode = 0644);
  void AddDirectory(const std::string& path);

  const Tree& tree() const { return tree_; }
  // The bytes of a file, or nothing when there is no such file.
  std::optional<std::string> FileAt(const std::string& path) const;

  std::map<std::string, std::string> env;
  Date today{1994, 3, 7};
  // Now(): the time of day on `today`, and the clock's offset from UTC.
  int hour = 21, minute = 7, second = 33, utcOffsetMinutes = 60;
  // The `failWrite`th file written or opened to append (1 for the first) fails with `fault`
  // after half of its bytes; 0 for none.
  int failWrite = 0;
  int fault = 0;
  // A file opened with OpenFile gives at most this many bytes a read, so
  // that readers meet every way a file can be cut into pieces.
  size_t readPiece = SIZE_MAX;
  // The bytes read so far from files opened with OpenFile or OpenToAppend.
  size_t bytesRead = 0;

  // Scratch files made and not yet renamed or removed.
  int open_scratch_files() const { return static_cast<int>(scratch_.size()); }
  int renames() const { return renames_; }

  // One process alone uses a board in memory: every lock is free.
  int LockFile(const std::string&, std::chrono::milliseconds,
               std::unique_ptr<FileLock>* lock) override {
    *lock = std::make_unique<FileLock>();
    return 0;
  }
  int ReadFile(const std::string& path, std::string* contents) override;
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  EntryInfo Inspect(const std::string& path) override;
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  // There are no links in memory; a file is known by its absolute key.
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    *target = path;
    *info = Inspect(path);
    if (info->kind == EntryInfo::kFile) info->identity = FileIdentity{0, std::hash<std::string>{}(KeyOf(path))};
    return 0;
  }
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override;
  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override;
  // Every directory of memory is durable.
  int SyncDirectory(const std::string&) override { return 0; }
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int RemoveScratchFile(const std::string& path) override;
  unsigned NewFileMode() override { return 0644; }
  std::string WorkingDirectory() override { return "/board"; }
  Date Today() override { return today; }
  LocalTime Now() override { return {today, hour, minute, second, utcOffsetMinutes}; }
  std::optional<std::string> GetEnv(const std::string& name) override;
  // A board in memory has no drives, as on Linux.
  std::optional<std::string> SystemDrive(char) override { return std::nullopt; }
  bool ConsoleAttached() override { return false; }
  bool OutputIsTerminal() override { return false; }
  void WaitForKey() override {}
  // Runs no program: records its arguments in `children` and gives
  // `childError` or `childEnd`.
  int RunChild(const std::vector<std::string>& argv, ChildEnd* end) override {
    children.push_back(argv);
    if (childError == 0) *end = childEnd;
    return childError;
  }
  std::vector<std::vector<std::string>> children;
  int childError = 0;
  ChildEnd childEnd;
  // A file's last change is today.

  // Standard error as a terminal, or not (the default).
  bool ErrorMayReachCaller() override { return errorMayReachCaller; }
  bool errorMayReachCaller = false;

  // The absolute key of a path, or "" when it cannot be resolved.
  std::string KeyOf(const std::string& path) const;

  // What quorlset --check asks: every existing entry may be used as asked
  // but those in `accessFaults` (a path as given, its errno value); the
  // free space is `freeSpace`; the running user `user`, named in `users`.
  int CheckAccess(const std::string& path, int mode) override;
  int FreeSpace(const std::string&, std::uint64_t* bytes) override {
    *bytes = freeSpace;
    return 0;
  }
  long RunningUser() override { return user; }
  std::string UserName(long id) override {
    const auto name = users.find(id);
    return name == users.end() ? std::string() : name->second;
  }
  std::map<std::string, int> accessFaults;
  std::uint64_t freeSpace = UINT64_MAX;
  long user = 1000;
  std::map<long, std::string> users = {{1000, "bbs"}};

 private:
  // The absolute key of a path, or an errno value: every directory on the
  // way must exist, and ".." steps out of an existing directory only.
  int Resolve(const std::string& path, std::string* key) const;
  Entry* Find(const std::string& key);

  Tree tree_;
  std::map<std::string, bool> scratch_;
  int writes_ = 0;
  int next_scratch_ = 0;
  int renames_ = 0;
};

}  // namespace quorl

#endif  // QUORL_HOST_MEMORY_HOST_H_
