#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "util/text_reader.h"

namespace quorl::testing {

namespace fs = std::filesystem;

std::string DataDir() {
  return QUORL_TEST_DATA_DIR;
}
std::string Fixture(const std::string& name) {
  return DataDir() + "/" + name;
}

std::vector<std::string> DoorNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Door number " + std::to_string(i));
  return names;
}

std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // The generic form uses forward slashes on Windows too, so one set of expected names serves
    // both systems.
    if (!entry.is_directory()) names.insert(fs::relative(entry.path(), dir).generic_string());
  }
  return names;
}

// Each line is followed by a bar, the fourth included, so the lines a, b, c, d become "a|b|c|d|".
// The end of the file is tested only between records, never inside one.
std::vector<std::string> Records(const std::string& statistics) {
  TextReader file(statistics);
  std::vector<std::string> records;
  while (!file.AtEnd()) {
    std::string record;
    for (int line = 0; line < 4; ++line) (record += file.ReadLine()) += "|";
    records.push_back(record);
  }
  return records;
}

std::string QuorlProgram() {
  return QUORL_PROGRAM;
}
std::string QuorlsetProgram() {
  return QUORLSET_PROGRAM;
}
std::string QuorlstatProgram() {
  return QUORLSTAT_PROGRAM;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  // For an empty file this inserts nothing and sets the fail bit of `bytes`, but str() still
  // returns the empty string, so no check belongs here.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) {
  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // existing.
  return fs::exists(fs::symlink_status(path));
}

std::vector<std::string> ListNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).generic_string()] = ReadBytes(entry.path().string());
    }
  }
  return files;
}

// The golden directory decides what is compared: a file found only below `dir` goes unnoticed, and
// update mode rewrites the golden files that are already there but adds none. A missing file is a
// failure in both modes, and the loop goes on to report the rest.
void ExpectGoldenFiles(const std::string& golden_dir, const std::string& dir) {
  const char* update = std::getenv("QUORL_UPDATE_GOLDEN");
  for (const auto& [name, expected] : Snapshot(golden_dir)) {
    std::string actual_path = dir + "/" + name;
    if (!Exists(actual_path)) {
      ADD_FAILURE() << name << " was not written";
    } else if (update != nullptr && std::string(update) == "1") {
      WriteBytes(golden_dir + "/" + name, ReadBytes(actual_path));
    } else {
      // Comparing inside EXPECT_TRUE keeps the contents of both files out of the failure message;
      // only the names are printed.
      EXPECT_TRUE(ReadBytes(actual_path) == expected)
          << name << " differs from " << golden_dir << "/" << name;
    }
  }
}

// Codes are skipped by moving `i` to their last character, and the loop's own increment then steps
// past it. In "@0F@Hi" `i` goes from 0 to 3 and then 4, leaving "Hi". Hex letters count in upper
// case only, and an "@" that starts no code is kept as text.
std::string Visible(const std::string& line) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  std::string visible;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 5, "@CLS@") == 0) {
      i += 4;
    } else if (line[i] == '@' && i + 3 < line.size() && hex(line[i + 1]) && hex(line[i + 2]) &&
               line[i + 3] == '@') {
      i += 3;
    } else {
      visible += line[i];
    }
  }
  return visible;
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string DropFile(const std::string& caller) {
  // The caller is the tenth entry; the lines before it have to keep their number for the name to
  // stay in its place.
  return CrLf({"COM1:", "38400", "8", "1", "38400", "Y", "Y", "Y", "Y", caller, "Springfield, IL"});
}

TempBoard::TempBoard() : dir_(MakeScratchDir()) {}

TempBoard::~TempBoard() {
  // The error_code overloads are used throughout because an exception leaving a destructor would
  // end the whole test program.
  std::error_code ignored;
  // Give back write permission that a test may have taken away.
  for (auto it = fs::recursive_directory_iterator(dir_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // A directory is visited before the iterator descends into it, so it gets its permissions back
    // in time to be opened.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(dir_, ignored);
}

void TempBoard::Write(const std::string& relative, const std::string& bytes) const {
  // The directories must exist first, since opening an output stream does not create them.
  // Existing ones are left as they are.
  fs::create_directories(fs::path(Path(relative)).parent_path());
  WriteBytes(Path(relative), bytes);
}

void TempBoard::MakeDir(const std::string& relative) const {
  fs::create_directories(Path(relative));
}

void TempBoard::CopyFrom(const std::string& fixture_dir) const {
  // Entry by entry rather than fs::copy: MinGW's fs::copy takes two
  // directories on one drive for the same one (its stat has no inode).
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fixture_dir)) {
    // The iterator yields a directory before its contents, so the parent of each copied file is
    // already there.
    fs::path to = fs::path(dir_) / fs::relative(entry.path(), fixture_dir);
    if (entry.is_directory()) {
      fs::create_directories(to);
    } else {
      // Overwriting lets a fixture be copied over a board that already holds files of the same
      // names.
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
    }
  }
}

void TempBoard::SetUp(const std::vector<std::string>& door_names, const std::string& caller) {
  // The door count is taken from the list, so it agrees with the names that follow. Two doors give
  // five lines: title, board root, "2" and the two names.
  std::vector<std::string> lines = {"quorl test board", "BBS", std::to_string(door_names.size())};
  lines.insert(lines.end(), door_names.begin(), door_names.end());
  Write("QUORL.CFG", CrLf(lines));
  MakeDir("BBS/DISP");
  SetCaller(caller);
}

void TempBoard::SetCaller(const std::string& caller) const {
  Write("BBS/WCWORK/NODE1/DOOR.SYS", DropFile(caller));
}

namespace {

// Writes half of the bytes it is given, then fails.
class FailingFile : public WritableFile {
 public:
  FailingFile(std::unique_ptr<WritableFile> real, int fault)
      : real_(std::move(real)), fault_(fault) {}
  // Of nine bytes, four reach the real file (9 / 2 rounds down). The fault is returned whatever
  // the real append answered, so it must be non-zero for the caller to see a failure.
  int Append(std::string_view bytes) override {
    real_->Append(bytes.substr(0, bytes.size() / 2));
    return fault_;
  }
  int SetMode(unsigned mode) override { return real_->SetMode(mode); }
  int SetOwner(long owner, long group) override { return real_->SetOwner(owner, group); }
  int Sync() override { return real_->Sync(); }
  int Close() override { return real_->Close(); }

 private:
  std::unique_ptr<WritableFile> real_;
  int fault_;
};

}  // namespace

TestHost::TestHost(const std::string& board_dir) : FaultHost(NewSystemHost(board_dir)) {}

int TestHost::LockFile(const std::string& path, std::chrono::milliseconds wait,
                       std::unique_ptr<FileLock>* lock) {
  if (lockHeldElsewhere) return EAGAIN;
  return target().LockFile(path, wait, lock);
}
int TestHost::ReadFile(const std::string& path, std::string* contents) {
  if (readFault != 0) return readFault;
  return target().ReadFile(path, contents);
}
int TestHost::OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) {
  if (readFault != 0) return readFault;
  return target().OpenFile(path, file);
}
int TestHost::CreateTempFile(const std::string& dir, const std::string& prefix,
                             std::string_view suffix, std::string* path,
                             std::unique_ptr<WritableFile>* file) {
  int err = FaultHost::CreateTempFile(dir, prefix, suffix, path, file);
  if (err == 0 && ++writes_ == failWrite) {
    *file = std::make_unique<FailingFile>(std::move(*file), fault);
  }
  return err;
}
int TestHost::Rename(const std::string& from, const std::string& to) {
  if (++renames_ == crashBeforeRename) throw SimulatedCrash{};
  int err = FaultHost::Rename(from, to);
  if (renames_ == crashAfterRename) throw SimulatedCrash{};
  return err;
}
Date TestHost::Today() {
  if (onToday) onToday(today);
  return today;
}
std::optional<std::string> TestHost::GetEnv(const std::string& name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

}  // namespace quorl::testing
