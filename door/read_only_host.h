// A host that reads through another and refuses every change to a file: the
// statistics door only reads, whatever the code it calls would otherwise
// write (the day totals brought up to date, say, which it then goes without).
#ifndef QUORL_DOOR_READ_ONLY_HOST_H_
#define QUORL_DOOR_READ_ONLY_HOST_H_

#include <cerrno>

#include "host/host.h"

namespace quorl {

class ReadOnlyHost final : public Host {
 public:
  explicit ReadOnlyHost(Host& target) : target_(target) {}

  int LockFile(const std::string&, std::chrono::milliseconds, std::unique_ptr<FileLock>*) override {
    return EROFS;
  }
  int ReadFile(const std::string& path, std::string* contents) override {
    return target_.ReadFile(path, contents);
  }
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    return target_.OpenFile(path, file);
  }
  EntryInfo Inspect(const std::string& path) override { return target_.Inspect(path); }
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    return target_.ListDirectory(dir, names);
  }
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    return target_.FollowLinks(path, target, info);
  }
  int CreateTempFile(const std::string&, const std::string&, std::string_view, std::string*,
                     std::unique_ptr<WritableFile>*) override {
    return EROFS;
  }
  int Rename(const std::string&, const std::string&) override { return EROFS; }
  int Remove(const std::string&) override { return EROFS; }
  int RemoveScratchFile(const std::string&) override { return EROFS; }
  int OpenToAppend(const std::string&, std::unique_ptr<AppendableFile>*, bool*) override {
    return EROFS;
  }
  int SyncDirectory(const std::string&) override { return EROFS; }
  unsigned NewFileMode() override { return target_.NewFileMode(); }
  std::string WorkingDirectory() override { return target_.WorkingDirectory(); }
  Date Today() override { return target_.Today(); }
  LocalTime Now() override { return target_.Now(); }
  std::optional<std::string> GetEnv(const std::string& name) override {
    return target_.GetEnv(name);
  }
  std::optional<std::string> SystemDrive(char letter) override {
    return target_.SystemDrive(letter);
  }
  bool ConsoleAttached() override { return target_.ConsoleAttached(); }
  bool OutputIsTerminal() override { return target_.OutputIsTerminal(); }
  std::string_view ConsoleLineEnd() override { return target_.ConsoleLineEnd(); }
  void WaitForKey() override {}
  int RunChild(const std::vector<std::string>&, ChildEnd*) override { return EACCES; }
  int CheckAccess(const std::string& path, int mode) override {
    return (mode & kMayWrite) != 0 ? EROFS : target_.CheckAccess(path, mode);
  }
  int FreeSpace(const std::string&, std::uint64_t* bytes) override {
    *bytes = 0;
    return 0;
  }
  long RunningUser() override { return target_.RunningUser(); }
  std::string UserName(long id) override { return target_.UserName(id); }
  bool ErrorMayReachCaller() override { return target_.ErrorMayReachCaller(); }
  int OpenCallerLink(std::optional<std::uint64_t> socket,
                     std::unique_ptr<CallerLink>* link) override {
    return target_.OpenCallerLink(socket, link);
  }

 private:
  Host& target_;
};

}  // namespace quorl

#endif  // QUORL_DOOR_READ_ONLY_HOST_H_
