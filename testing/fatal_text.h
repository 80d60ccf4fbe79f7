// The fatal error an operation ends with, for the tests of every layer.
#ifndef QUORL_TESTING_FATAL_TEXT_H_
#define QUORL_TESTING_FATAL_TEXT_H_

#include <optional>
#include <string>

#include "util/fatal_error.h"

namespace quorl::testing {

// The fatal error that `operation` ends with, if it ends with one.
template <typename Operation>
std::optional<FatalError> CaughtFatal(Operation&& operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

// The error text that `operation` ends with, or "(no error)".
template <typename Operation>
std::string FatalText(Operation&& operation) {
  std::optional<FatalError> error = CaughtFatal(operation);
  return error ? error->text() : "(no error)";
}

// The operator's detail of the fatal error that `operation` ends with, or
// "(no error)".
template <typename Operation>
std::string FatalDetail(Operation&& operation) {
  std::optional<FatalError> error = CaughtFatal(operation);
  return error ? error->detail() : "(no error)";
}

}  // namespace quorl::testing

#endif  // QUORL_TESTING_FATAL_TEXT_H_
