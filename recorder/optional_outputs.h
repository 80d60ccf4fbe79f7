// The files of the settings that a door run writes after the board's own
// (the history log, the door list's forms, the bulletins): one that cannot
// be written stops no door. Each is tried, a failure told to the operator
// on standard error, never on the caller's screen.
#ifndef QUORL_RECORDER_OPTIONAL_OUTPUTS_H_
#define QUORL_RECORDER_OPTIONAL_OUTPUTS_H_

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "util/byte_sink.h"
#include "util/fatal_error.h"

namespace quorl {

class OptionalOutputs {
 public:
  explicit OptionalOutputs(ByteSink& report) : report_(report) {}

  // Runs `write`; a fatal error in it is told on the report stream, one
  // line naming the file and the reason (one Append, the whole line), and
  // the run goes on.
  void Try(const std::function<void()>& write);
  // Tells `error`, an output's failure, so.
  void Tell(const FatalError& error);

  // Runs `write_all`; when it fails, `write_one` for each of the `count`
  // parts alone, so that every part that can be written is, and each that
  // cannot is told once.
  void TryEach(size_t count, const std::function<void()>& write_all,
               const std::function<void(size_t)>& write_one);

  // Whether any output failed.
  bool failed() const { return failed_; }

 private:
  ByteSink& report_;
  std::set<std::string> told_;
  bool failed_ = false;
};

}  // namespace quorl

#endif  // QUORL_RECORDER_OPTIONAL_OUTPUTS_H_
