// A system host with file faults on demand, for the tests of every layer
// that replace files on the real file system: a status check that fails, an
// owner that may not be given, a directory sync that fails. Every other call
// goes to the host below.
#ifndef QUORL_TESTING_FAULT_HOST_H_
#define QUORL_TESTING_FAULT_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/forwarding_host.h"

namespace quorl::testing {

class FaultHost : public ForwardingHost {
 public:
  explicit FaultHost(std::unique_ptr<Host> target) : ForwardingHost(std::move(target)) {}

  // Checking the status of a path (as the host sees it) fails with an errno.
  std::map<std::string, int> inspectFault;
  // Setting an owner (not just a group) fails with this errno value when set.
  int ownerFault = 0;
  // The directory sync after every rename fails with this errno value.
  int syncFault = 0;

  EntryInfo Inspect(const std::string& path) override {
    if (auto it = inspectFault.find(path); it != inspectFault.end()) {
      EntryInfo failed;
      failed.error = it->second;
      return failed;
    }
    return target().Inspect(path);
  }
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    int err = ForwardingHost::FollowLinks(path, target, info);
    if (auto it = inspectFault.find(*target); err == 0 && it != inspectFault.end()) {
      *info = EntryInfo{};
      info->error = it->second;
    }
    return err;
  }
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override {
    int err = target().CreateTempFile(dir, prefix, suffix, path, file);
    if (err == 0 && ownerFault != 0) {
      *file = std::make_unique<OwnerFaultFile>(std::move(*file), ownerFault);
    }
    return err;
  }
  int Rename(const std::string& from, const std::string& to) override {
    int err = target().Rename(from, to);
    return err == 0 ? syncFault : err;
  }

 private:
  // Setting an owner (not just a group) fails with a fault.
  class OwnerFaultFile : public WritableFile {
   public:
    OwnerFaultFile(std::unique_ptr<WritableFile> real, int fault)
        : real_(std::move(real)), fault_(fault) {}
    int Append(std::string_view bytes) override { return real_->Append(bytes); }
    int SetMode(unsigned mode) override { return real_->SetMode(mode); }
    int SetOwner(long owner, long group) override {
      return owner != -1 ? fault_ : real_->SetOwner(owner, group);
    }
    int Sync() override { return real_->Sync(); }
    int Close() override { return real_->Close(); }

   private:
    std::unique_ptr<WritableFile> real_;
    int fault_;
  };
};

}  // namespace quorl::testing

#endif  // QUORL_TESTING_FAULT_HOST_H_
