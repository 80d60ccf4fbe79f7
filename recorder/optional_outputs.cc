#include "recorder/optional_outputs.h"

#include "util/fatal_error.h"
#include "util/fatal_report.h"

namespace quorl {

void OptionalOutputs::Try(const std::function<void()>& write) {
  try {
    write();
  } catch (const FatalError& error) {
    Tell(error);
  }
}

void OptionalOutputs::Tell(const FatalError& error) {
  failed_ = true;
  const std::string line =
      "quorl: not written, the door's use is counted: " + OperatorLine(error) +
      (error.text() == std::string_view(error_text::kPathNotFound)
           ? " (a directory on its path is missing: make it)"
           : "") +
      " (quorlset --check checks the whole set-up)\n";
  if (told_.insert(line).second) report_.Append(line);
}

void OptionalOutputs::TryEach(size_t count, const std::function<void()>& write_all,
                              const std::function<void(size_t)>& write_one) {
  try {
    // A failure here is not told itself: the parts are retried singly, and those already written
    // are written again.
    write_all();
  } catch (const FatalError&) {
    for (size_t i = 0; i < count; ++i) Try([&] { write_one(i); });
  }
}

}  // namespace quorl
