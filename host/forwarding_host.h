#ifndef QUORL_HOST_FORWARDING_HOST_H_
#define QUORL_HOST_FORWARDING_HOST_H_

#include <cassert>
#include <memory>
#include <utility>

#include "host/host.h"

namespace quorl {

// A host that passes every call on to another one, for fakes that differ
// from a real host in a few calls only: a fake derives from it and overrides
// just those.
class ForwardingHost : public Host {
 public:
  // Takes ownership of `target`, which must not be null: the forwarded calls dereference it
  // without a check.
  explicit ForwardingHost(std::unique_ptr<Host> target) : target_(std::move(target)) {
    assert(target_ != nullptr);
  }

  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override {
    return target_->LockFile(path, wait, lock);
  }
  int ReadFile(const std::string& path, std::string* contents) override {
    return target_->ReadFile(path, contents);
  }
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    return target_->OpenFile(path, file);
  }
  EntryInfo Inspect(const std::string& path) override { return target_->Inspect(path); }
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    return target_->ListDirectory(dir, names);
  }
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    return target_->FollowLinks(path, target, info);
  }
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override {
    return target_->CreateTempFile(dir, prefix, suffix, path, file);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return target_->Rename(from, to);
  }
  int Remove(const std::string& path) override { return target_->Remove(path); }
  int RemoveScratchFile(const std::string& path) override {
    return target_->RemoveScratchFile(path);
  }
  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override {
    return target_->OpenToAppend(path, file, created);
  }
  int SyncDirectory(const std::string& dir) override { return target_->SyncDirectory(dir); }
  unsigned NewFileMode() override { return target_->NewFileMode(); }
  std::string WorkingDirectory() override { return target_->WorkingDirectory(); }
  Date Today() override { return target_->Today(); }
  LocalTime Now() override { return target_->Now(); }
  std::optional<std::string> GetEnv(const std::string& name) override {
    return target_->GetEnv(name);
  }
  std::optional<std::string> SystemDrive(char letter) override {
    return target_->SystemDrive(letter);
  }
  bool ConsoleAttached() override { return target_->ConsoleAttached(); }
  bool OutputIsTerminal() override { return target_->OutputIsTerminal(); }
  std::string_view ConsoleLineEnd() override { return target_->ConsoleLineEnd(); }
  void WaitForKey() override { target_->WaitForKey(); }
  int RunChild(const std::vector<std::string>& argv, ChildEnd* end) override {
    return target_->RunChild(argv, end);
  }
  int CheckAccess(const std::string& path, int mode) override {
    return target_->CheckAccess(path, mode);
  }
  int FreeSpace(const std::string& path, std::uint64_t* bytes) override {
    return target_->FreeSpace(path, bytes);
  }
  long RunningUser() override { return target_->RunningUser(); }
  std::string UserName(long id) override { return target_->UserName(id); }
  bool ErrorMayReachCaller() override { return target_->ErrorMayReachCaller(); }

 protected:
  // Lets an override add to a call, for instance count it and then return target().Rename(from,
  // to). The reference is good only as long as this object lives.
  Host& target() { return *target_; }

 private:
  std::unique_ptr<Host> target_;
};

}  // namespace quorl

#endif  // QUORL_HOST_FORWARDING_HOST_H_
