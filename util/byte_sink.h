#ifndef QUORL_UTIL_BYTE_SINK_H_
#define QUORL_UTIL_BYTE_SINK_H_

#include <string>
#include <string_view>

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

}  // namespace quorl

#endif  // QUORL_UTIL_BYTE_SINK_H_
