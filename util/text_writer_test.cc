#include "util/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/format_number.h"

namespace quorl {
namespace {

// Keeps what each write handed it.
class RecordingFile final : public WritableFile {
 public:
  int Append(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return 0;
  }
  int SetMode(unsigned) override { return 0; }
  int SetOwner(long, long) override { return 0; }
  int Sync() override { return 0; }
  int Close() override { return 0; }

  std::vector<std::string> writes;
};

// A streaming writer gives its file whole blocks, each ending on a block of
// the file, however its lines fall, and again after a piece larger than its
// buffer; every byte arrives once, in order.
TEST(TextWriterTest, AStreamingWriterHandsItsFileWholeBlocks) {
  const std::string long_piece(TextWriter::kStreamBuffer + 777, 'L');
  for (const bool with_long_piece : {false, true}) {
    RecordingFile file;
    std::string expected;
    {
      TextWriter writer(file);
      for (int i = 0; i < 20000; ++i) {
        const std::string line(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        writer.WriteLine(line, Spaces{i % 40}, NumberText{static_cast<Number>(i)});
        expected += line + std::string(static_cast<size_t>(i % 40), ' ') +
                    FormatNumber(static_cast<Number>(i)) + "\r\n";
        if (with_long_piece && i == 5000) {
          writer.Write(long_piece);
          expected += long_piece;
        }
      }
      ASSERT_EQ(writer.Flush(), 0);
    }
    std::string written;
    size_t blocks_unaligned = 0;
    for (size_t i = 0; i < file.writes.size(); ++i) {
      written += file.writes[i];
      if (i + 1 < file.writes.size() && written.size() % TextWriter::kFileBlock != 0) {
        ++blocks_unaligned;
      }
    }
    EXPECT_EQ(written, expected);
    // The long piece is handed on as it comes; the next write ends on a
    // block again.
    EXPECT_EQ(blocks_unaligned, with_long_piece ? 1u : 0u);
    EXPECT_GT(file.writes.size(), 10u);
  }
}

}  // namespace
}  // namespace quorl
