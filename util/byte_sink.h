#ifndef QUORL_UTIL_BYTE_SINK_H_
#define QUORL_UTIL_BYTE_SINK_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// Where a writer's bytes go, in order. A sink that cannot take them throws.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Append(std::string_view bytes) = 0;
};

// Standard error, for the operator's lines: each piece written at once.
ByteSink& StandardErrorSink();

// A sink that keeps every byte in a string.
class StringSink final : public ByteSink {
 public:
  void Append(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A sink that keeps each piece as one line, its line end cut off: for a
// writer that tells whole lines, one line a piece (a run's report of the
// files it did not write), so that its reader takes them as values.
class LinesSink final : public ByteSink {
 public:
  void Append(std::string_view bytes) override {
    if (bytes.ends_with('\n')) bytes.remove_suffix(1);
    lines_.emplace_back(bytes);
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace quorl

#endif  // QUORL_UTIL_BYTE_SINK_H_
