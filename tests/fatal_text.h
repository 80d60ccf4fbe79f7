#ifndef QUORL_TESTS_FATAL_TEXT_H_
#define QUORL_TESTS_FATAL_TEXT_H_

#include <string>

#include "util/fatal_error.h"

namespace quorl::testing {

// The error text that `operation` ends with, or "(no error)".
template <typename Operation>
std::string FatalText(Operation&& operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error.text();
  }
  return "(no error)";
}

// The operator's detail of the fatal error that `operation` ends with, or
// "(no error)".
template <typename Operation>
std::string FatalDetail(Operation&& operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error.detail();
  }
  return "(no error)";
}

}  // namespace quorl::testing

#endif  // QUORL_TESTS_FATAL_TEXT_H_
