// The host that quorlset --check runs quorl's own run on: every step that
// would change a file is asked of the system instead of taken (may this user
// make a file in that directory, replace one there, append to that file; is
// there room), and the run goes on as if it had been taken, so that one
// check meets every step that would fail. Reads see the system's files and
// those the run has written so far; nothing reaches the disk.
#ifndef QUORL_INITIALISER_DRY_RUN_HOST_H_
#define QUORL_INITIALISER_DRY_RUN_HOST_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/host.h"

namespace quorl {

// A step that the system would refuse, as the dry run met it.
struct Refusal {
  enum class Step {
    kCreate,  // a new file in directory `path` (a replacement, a log begun)
    kRename,  // a file replaced in directory `path`
    kRemove,  // a file removed from directory `path`
    kAppend,  // the file `path` added to
    kRoom,    // the bytes written on the file system of directory `path`
  } step;
  std::string path;
  int error;  // the errno value the step would meet
  bool operator<(const Refusal& other) const {
    return std::tie(step, path, error) < std::tie(other.step, other.path, other.error);
  }
};

class DryRunHost : public Host {
 public:
  explicit DryRunHost(Host& system) : system_(system) {}

  // The refusals met so far, each once, in the order met.
  const std::vector<Refusal>& refusals() const { return refusals_; }
  // Makes `path` read as `bytes`, as a file that another program (the board)
  // writes before the run.
  void Plant(const std::string& path, std::string bytes);
  // Environment variables as the run should see them.
  std::map<std::string, std::string> env;

  // The lock is the system's, taken without waiting; when another run holds
  // it the check goes on as if it were free.
  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override;
  int ReadFile(const std::string& path, std::string* contents) override;
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  EntryInfo Inspect(const std::string& path) override;
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override;
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int RemoveScratchFile(const std::string& path) override { return Remove(path); }
  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override;
  int SyncDirectory(const std::string&) override { return 0; }
  unsigned NewFileMode() override { return system_.NewFileMode(); }
  std::string WorkingDirectory() override { return system_.WorkingDirectory(); }
  Date Today() override { return system_.Today(); }
  LocalTime Now() override { return system_.Now(); }
  std::optional<std::string> GetEnv(const std::string& name) override;
  std::optional<std::string> SystemDrive(char letter) override {
    return system_.SystemDrive(letter);
  }
  bool ConsoleAttached() override { return false; }
  bool OutputIsTerminal() override { return false; }
  void WaitForKey() override {}
  int RunChild(const std::vector<std::string>&, ChildEnd*) override { return ENOENT; }
  int CheckAccess(const std::string& path, int mode) override {
    return system_.CheckAccess(path, mode);
  }
  int FreeSpace(const std::string& path, std::uint64_t* bytes) override {
    return system_.FreeSpace(path, bytes);
  }
  long RunningUser() override { return system_.RunningUser(); }
  std::string UserName(long id) override { return system_.UserName(id); }
  bool ErrorMayReachCaller() override { return system_.ErrorMayReachCaller(); }

  // For the files of the dry run: a file's bytes as written so far, and the
  // step that puts `bytes` more on the file system of `dir`.
  struct Written {
    std::string bytes;
    unsigned mode = 0644;
  };
  void Refuse(Refusal::Step step, const std::string& path, int error);
  void Store(const std::string& path, Written written);
  void Spend(const std::string& dir, size_t bytes);
  // A path as one key (util/path_key.h), without a last "/", so that two
  // spellings of one path are one.
  std::string Key(const std::string& path);

 private:
  // What the dry run has made of `path`: nothing (the system's file), a
  // file's bytes, or (empty) removed.
  const std::optional<Written>* Changed(const std::string& path);
  bool Exists(const std::string& path);
  // Whether this user may add names to `dir` and remove them: 0 or why not.
  int MayChange(const std::string& dir);

  Host& system_;
  std::string cwd_;
  std::map<std::string, std::optional<Written>> changed_;
  std::vector<Refusal> refusals_;
  std::set<Refusal> told_;
  std::map<std::string, std::uint64_t> spent_;  // by directory
  int scratch_ = 0;
};

}  // namespace quorl

#endif  // QUORL_INITIALISER_DRY_RUN_HOST_H_
