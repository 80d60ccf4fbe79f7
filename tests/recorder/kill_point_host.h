// A test host that ends the run like a killed process at its Nth call
// through the host seam: every call of the host and of the files it opens
// counts as one (as each is a system call or a few), so a test can kill a
// run at each of them in turn.
#ifndef QUORL_TESTS_RECORDER_KILL_POINT_HOST_H_
#define QUORL_TESTS_RECORDER_KILL_POINT_HOST_H_

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace quorl::testing {

class KillPointHost : public TestHost {
 public:
  using TestHost::TestHost;

  LocalTime now{{1994, 3, 7}, 21, 7, 33, 60};
  // The call that kills the run (1 for the first); 0 for none.
  int killAt = 0;
  // The calls made so far.
  int calls = 0;
  // Called as the `interleaveAt`th call begins: another run goes in there.
  int interleaveAt = 0;
  std::function<void()> interleave;
  // Opening this file to append to it fails (EIO).
  std::string failToAppend;
  // What the door does and how it ends (RunChild runs nothing).
  std::function<void()> door;
  ChildEnd doorEnd{0, 0, std::chrono::milliseconds(754'000)};

  LocalTime Now() override { return now; }
  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override {
    if (Step()) return EIO;
    return TestHost::LockFile(path, wait, lock);
  }
  int ReadFile(const std::string& path, std::string* contents) override {
    if (Step()) return EIO;
    return TestHost::ReadFile(path, contents);
  }
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    if (Step()) return EIO;
    int err = TestHost::OpenFile(path, file);
    if (err == 0) *file = std::make_unique<Readable>(this, std::move(*file));
    return err;
  }
  EntryInfo Inspect(const std::string& path) override {
    if (Step()) return EntryInfo{};
    return TestHost::Inspect(path);
  }
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    if (Step()) return EIO;
    return TestHost::ListDirectory(dir, names);
  }
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    if (Step()) return EIO;
    return TestHost::FollowLinks(path, target, info);
  }
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override {
    if (Step()) return EIO;
    int err = TestHost::CreateTempFile(dir, prefix, suffix, path, file);
    if (err == 0) *file = std::make_unique<Writable>(this, std::move(*file));
    return err;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Step()) return EIO;
    return TestHost::Rename(from, to);
  }
  int Remove(const std::string& path) override {
    if (Step()) return EIO;
    return TestHost::Remove(path);
  }
  int RemoveScratchFile(const std::string& path) override {
    if (Step()) return EIO;
    return TestHost::RemoveScratchFile(path);
  }
  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override {
    if (Step() || path == failToAppend) return EIO;
    int err = TestHost::OpenToAppend(path, file, created);
    if (err == 0) *file = std::make_unique<Appendable>(this, std::move(*file));
    return err;
  }
  int SyncDirectory(const std::string& dir) override {
    if (Step()) return EIO;
    return TestHost::SyncDirectory(dir);
  }
  int RunChild(const std::vector<std::string>&, ChildEnd* end) override {
    if (Step()) return EIO;
    if (door) door();
    *end = doorEnd;
    return 0;
  }

 private:
  // Counts a call; true once the run is killed: what the unwinding does
  // then (a scratch file's removal, say) reaches no file, as after a kill.
  bool Step() {
    if (killed_) return true;
    if (++calls == interleaveAt && interleave) interleave();
    if (calls == killAt) {
      killed_ = true;
      throw SimulatedCrash{};
    }
    return false;
  }
  bool killed_ = false;

  class Writable : public WritableFile {
   public:
    Writable(KillPointHost* host, std::unique_ptr<WritableFile> real)
        : host_(host), real_(std::move(real)) {}
    int Append(std::string_view bytes) override {
      return host_->Step() ? EIO : real_->Append(bytes);
    }
    int SetMode(unsigned mode) override { return host_->Step() ? EIO : real_->SetMode(mode); }
    int SetOwner(long owner, long group) override {
      return host_->Step() ? EIO : real_->SetOwner(owner, group);
    }
    int Sync() override { return host_->Step() ? EIO : real_->Sync(); }
    int Close() override { return host_->Step() ? EIO : real_->Close(); }

   private:
    KillPointHost* host_;
    std::unique_ptr<WritableFile> real_;
  };
  class Readable : public ReadableFile {
   public:
    Readable(KillPointHost* host, std::unique_ptr<ReadableFile> real)
        : host_(host), real_(std::move(real)) {}
    int Read(char* buffer, size_t size, size_t* count) override {
      return host_->Step() ? EIO : real_->Read(buffer, size, count);
    }
    size_t Size() const override { return real_->Size(); }
    int Seek(size_t offset) override { return host_->Step() ? EIO : real_->Seek(offset); }
    std::optional<Date> LastChanged() override {
      return host_->Step() ? std::nullopt : real_->LastChanged();
    }
    bool SameFileAs(const std::string& path) override {
      return !host_->Step() && real_->SameFileAs(path);
    }

   private:
    KillPointHost* host_;
    std::unique_ptr<ReadableFile> real_;
  };
  class Appendable : public AppendableFile {
   public:
    Appendable(KillPointHost* host, std::unique_ptr<AppendableFile> real)
        : host_(host), real_(std::move(real)) {}
    int Size(std::uint64_t* size) override { return host_->Step() ? EIO : real_->Size(size); }
    int ReadAt(std::uint64_t offset, char* buffer, size_t size, size_t* count) override {
      return host_->Step() ? EIO : real_->ReadAt(offset, buffer, size, count);
    }
    int Truncate(std::uint64_t size) override {
      return host_->Step() ? EIO : real_->Truncate(size);
    }
    int Append(std::string_view bytes) override {
      return host_->Step() ? EIO : real_->Append(bytes);
    }
    int Sync() override { return host_->Step() ? EIO : real_->Sync(); }
    int Close() override { return host_->Step() ? EIO : real_->Close(); }

   private:
    KillPointHost* host_;
    std::unique_ptr<AppendableFile> real_;
  };
};

}  // namespace quorl::testing

#endif  // QUORL_TESTS_RECORDER_KILL_POINT_HOST_H_
