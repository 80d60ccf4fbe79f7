// A scratch directory on the real file system for the tests of every layer,
// removed with everything in it (read-only files too).
#ifndef QUORL_TESTING_SCRATCH_DIR_H_
#define QUORL_TESTING_SCRATCH_DIR_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quorl::testing {

class ScratchDir {
 public:
  ScratchDir() {
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
      dir_ = fs::temp_directory_path() / ("quorl-scratch-" + std::to_string(random()));
      if (fs::create_directory(dir_) || attempt == 100) break;
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(dir_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir_, ignored);
  }

  std::string dir() const { return dir_.string(); }
  std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }
  // Writes a file, creating the directories on its way.
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  // The names in the directory itself, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace quorl::testing

#endif  // QUORL_TESTING_SCRATCH_DIR_H_
