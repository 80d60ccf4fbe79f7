#include "util/option_table.h"

namespace quorl {
namespace {

const Option* OptionNamed(const OptionTable& table, std::string_view name) {
  for (const Option& option : table.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string MissingValues(const Option& option) {
  return option.missing.empty() ? std::string(option.name) + " needs a value" : option.missing;
}

bool IsOperandWord(std::string_view arg) {
  return arg.empty() || arg[0] != '-' || arg == "-";
}

}  // namespace

OptionsRead ReadOptions(const OptionTable& table, std::span<const std::string> args) {
  OptionsRead read;
  bool only_operands = false;
  for (size_t i = 0; i < args.size() && !read.fault && !read.answered; ++i) {
    std::string arg = args[i];
    if (only_operands) {
      read.operands.push_back(arg);
      if (table.operand) read.fault = table.operand(arg);
      continue;
    }
    std::optional<std::string> joined;  // the value after "=" of "--name=value"
    if (const size_t equals = arg.find('=');
        table.valueAfterEquals && arg.starts_with("--") && equals != std::string::npos) {
      joined = arg.substr(equals + 1);
      arg.resize(equals);
    }
    const Option* option = OptionNamed(table, arg);
    if (option == nullptr) {
      const bool is_option = table.isOption ? table.isOption(arg) : !IsOperandWord(arg);
      if (!table.operands || joined) {
        read.fault = table.unknown(args[i]);
      } else if (table.endOfOptions && arg == "--") {
        only_operands = true;
      } else if (is_option) {
        read.fault = table.unknown(args[i]);
      } else {
        read.operands.push_back(arg);
        if (table.operand) read.fault = table.operand(arg);
      }
      continue;
    }
    if (option->allowed) {
      if ((read.fault = option->allowed())) break;
    }
    std::vector<std::string> values;
    if (joined && option->values == 0 && option->answers) {
      // an answer's value is passed over
    } else if (joined) {
      if (option->values != 1) {
        read.fault = option->values != 0  ? MissingValues(*option)
                     : table.valueRefused ? table.valueRefused(args[i])
                                          : std::string(option->name) + " takes no value";
        break;
      }
      values.push_back(*joined);
    } else {
      if (args.size() - i - 1 < option->values) {
        read.fault = MissingValues(*option);
        break;
      }
      values.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    args.begin() + static_cast<std::ptrdiff_t>(i + 1 + option->values));
      i += option->values;
    }
    if (option->take) read.fault = option->take(values);
    read.answered = option->answers;
  }
  return read;
}

}  // namespace quorl
