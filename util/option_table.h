// A program's options as a table: each option by its name, the values it
// takes, whether it may come where it stands, and what it does with its
// values. ReadOptions reads the arguments once against the table, so that a
// program's parser is its table and the checks that join its options.
#ifndef QUORL_UTIL_OPTION_TABLE_H_
#define QUORL_UTIL_OPTION_TABLE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// What is wrong with the arguments, as the bad usage says it; nothing when
// all is well.
using OptionFault = std::optional<std::string>;

struct Option {
  std::string_view name;  // as typed: "--png", "-h", "/?"
  size_t values = 0;      // the arguments it takes after it
  // What it does with its values (`values` of them).
  std::function<OptionFault(std::span<const std::string> values)> take;
  // The fault when fewer values follow; empty: "NAME needs a value".
  std::string missing = {};
  // Whether it may come where it stands, given the options before it (one
  // that excludes another, say); asked before its values are looked for.
  std::function<OptionFault()> allowed = {};
  // An answer such as --help: the arguments after it are not read, nor a
  // value after "=" ("--help=x" is --help).
  bool answers = false;
};

struct OptionTable {
  std::vector<Option> options;
  // Whether the program takes operands: then an argument that is no option
  // ("", "-", or one that does not start with "-") is one, and so is every
  // argument after "--". Without them such an argument is unknown.
  bool operands = true;
  // Whether "--name=value" gives an option its one value too; an option of
  // no value given one is then "NAME takes no value".
  bool valueAfterEquals = false;
  // The fault of an argument that the table does not know.
  std::function<std::string(const std::string& arg)> unknown;
  // Which argument is written as an option, and so unknown when no row
  // names it; empty: one that starts with "-", but "-" itself.
  std::function<bool(std::string_view arg)> isOption = {};
  // Whether "--" ends the options (every argument after it an operand);
  // else it is an option the table does not know.
  bool endOfOptions = true;
  // What an operand does, in the arguments' order (it is in
  // OptionsRead::operands as well); its fault stops the reading.
  std::function<OptionFault(const std::string& operand)> operand = {};
  // The fault of a value after "=" given to an option of none (the whole
  // argument); empty: "NAME takes no value".
  std::function<std::string(const std::string& arg)> valueRefused = {};
};

struct OptionsRead {
  std::vector<std::string> operands;  // in their order
  bool answered = false;              // an answer stopped the reading
  OptionFault fault;                  // the first fault, which stopped it
};

// Reads `args` against `table`, each option's action in the arguments'
// order; stops at the first fault or answer.
OptionsRead ReadOptions(const OptionTable& table, std::span<const std::string> args);

}  // namespace quorl

#endif  // QUORL_UTIL_OPTION_TABLE_H_
