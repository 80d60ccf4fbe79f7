#include "board/caller_name.h"

#include "board/board_files.h"

namespace quorl {

std::string ShownCallerName(std::string name) {
  if (name.size() > kCallerNameLength) name.resize(kCallerNameLength);
  ReplaceUnsafeBytes(name);
  return name;
}

namespace {

constexpr int kNameLine = 10;
// The most bytes the first ten lines can take: a longer line fails anyway.
constexpr size_t kMostDropFileBytes = kNameLine * (kMaxTextLength + 2) + 1;

// Whether `bytes` hold the first ten lines, the tenth ended before the end.
bool HoldsTheNameLine(const std::string& bytes) {
  TextReader reader(bytes);
  try {
    for (int line = 1; line <= kNameLine; ++line) reader.ReadLine();
  } catch (const FatalError&) {
    return false;
  }
  return !reader.AtEnd();
}

}  // namespace

std::string ReadCallerName(Host& host, const std::string& board_root,
                           const DropFileChoice& drop_file) {
  // The drop file is read a piece at a time only as far as its name line:
  // the rest of it is the board's business, however large it is.
  std::string name = drop_file.path;
  std::string path = drop_file.path;
  std::unique_ptr<ReadableFile> file;
  if (drop_file.path.empty()) {
    name = board_root + drop_file.boardPath;
    file = OpenBoardFileToRead(host, name, &path);
  } else if (int err = host.OpenFile(path, &file)) {
    FailToRead(host, err, name, path);
  }
  std::string bytes;
  for (;;) {
    const size_t old_size = bytes.size();
    bytes.resize(std::min(old_size + 65536, kMostDropFileBytes));
    size_t got = 0;
    if (int err = file->Read(bytes.data() + old_size, bytes.size() - old_size, &got)) {
      FailToRead(host, err, name, path);
    }
    bytes.resize(old_size + got);
    if (got == 0 || bytes.size() == kMostDropFileBytes || HoldsTheNameLine(bytes)) break;
  }
  TextReader lines(std::move(bytes), name, path);
  for (int line = 1; line < kNameLine; ++line) lines.ReadLine();
  return ShownCallerName(std::string(lines.ReadLine()));
}

}  // namespace quorl
