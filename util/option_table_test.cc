#include "util/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorl {
namespace {

// What a table's actions saw, as one text: each option taken, its values.
struct Seen {
  std::string taken;
  OptionTable Table(bool operands, bool equals) {
    const auto note = [this](std::string name) {
      return [this, name](std::span<const std::string> values) -> OptionFault {
        taken += name;
        for (const std::string& value : values) taken += " " + value;
        taken += ";";
        if (!values.empty() && values[0] == "bad") return "bad value for " + name;
        return std::nullopt;
      };
    };
    return OptionTable{
        .options =
            {
                {.name = "--help", .take = note("help"), .answers = true},
                {.name = "--flag", .take = note("flag")},
                {.name = "--one", .values = 1, .take = note("one")},
                {.name = "--two",
                 .values = 2,
                 .take = note("two"),
                 .missing = "--two needs two values"},
                {.name = "--late",
                 .values = 1,
                 .take = note("late"),
                 .allowed = [this]() -> OptionFault {
                   if (taken.empty()) return std::nullopt;
                   return "--late comes first";
                 }},
            },
        .operands = operands,
        .valueAfterEquals = equals,
        .unknown = [](const std::string& arg) { return "unknown " + arg; },
    };
  }
};

TEST(OptionTableTest, ReadsArgumentsAgainstTheTable) {
  const struct {
    std::vector<std::string> args;
    bool operands, equals;
    std::string taken;
    std::vector<std::string> operands_read;
    bool answered;
    OptionFault fault;
  } cases[] = {
      {{}, true, false, "", {}, false, std::nullopt},
      {{"A", "--flag", "-", ""}, true, false, "flag;", {"A", "-", ""}, false, std::nullopt},
      {{"--one", "x", "--two", "y", "z", "B"},
       true,
       false,
       "one x;two y z;",
       {"B"},
       false,
       std::nullopt},
      {{"--", "--flag", "--"}, true, false, "", {"--flag", "--"}, false, std::nullopt},
      {{"A", "--help", "--bogus"}, true, false, "help;", {"A"}, true, std::nullopt},
      {{"--bogus", "A"}, true, false, "", {}, false, "unknown --bogus"},
      {{"-x"}, true, false, "", {}, false, "unknown -x"},
      {{"--one"}, true, false, "", {}, false, "--one needs a value"},
      {{"--two", "y"}, true, false, "", {}, false, "--two needs two values"},
      {{"--one", "bad", "--flag"}, true, false, "one bad;", {}, false, "bad value for one"},
      {{"--late", "x"}, true, false, "late x;", {}, false, std::nullopt},
      {{"--flag", "--late"}, true, false, "flag;", {}, false, "--late comes first"},
      // "--name=value", and a program without operands.
      {{"--one=x", "--one="}, false, true, "one x;one ;", {}, false, std::nullopt},
      {{"--flag=x"}, false, true, "", {}, false, "--flag takes no value"},
      {{"--two=x"}, false, true, "", {}, false, "--two needs two values"},
      {{"--bogus=1"}, false, true, "", {}, false, "unknown --bogus=1"},
      {{"A"}, false, true, "", {}, false, "unknown A"},
      {{"--"}, false, true, "", {}, false, "unknown --"},
      {{"--one=x"}, true, false, "", {}, false, "unknown --one=x"},
  };
  for (const auto& c : cases) {
    Seen seen;
    const OptionsRead read = ReadOptions(seen.Table(c.operands, c.equals), c.args);
    const std::string args = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(seen.taken, c.taken) << args;
    EXPECT_EQ(read.operands, c.operands_read) << args;
    EXPECT_EQ(read.answered, c.answered) << args;
    EXPECT_EQ(read.fault, c.fault) << args;
  }
}

// The table's own words: which argument is an option, no "--", each operand
// taken in its place, a value refused in the program's words, and an answer
// that passes over its value.
TEST(OptionTableTest, ReadsByTheProgramsOwnRules) {
  const struct {
    std::vector<std::string> args;
    std::string taken;
    bool answered;
    OptionFault fault;
  } cases[] = {
      {{"-1", "--flag"}, "operand -1;flag;", false, std::nullopt},
      {{"--"}, "", false, "unknown --"},
      {{"-x"}, "", false, "unknown -x"},
      {{"A", "B", "--bogus"}, "operand A;operand B;", false, "second B"},
      {{"--flag=x"}, "", false, "refused --flag=x"},
      {{"--help=x", "--bogus"}, "help;", true, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string taken;
    const auto note = [&taken](std::string name) {
      return [&taken, name](std::span<const std::string>) -> OptionFault {
        taken += name + ";";
        return std::nullopt;
      };
    };
    const OptionTable table{
        .options = {{.name = "--help", .take = note("help"), .answers = true},
                    {.name = "--flag", .take = note("flag")}},
        .valueAfterEquals = true,
        .unknown = [](const std::string& arg) { return "unknown " + arg; },
        .isOption = [](std::string_view arg) { return arg.size() >= 2 && arg[1] != '1'; },
        .endOfOptions = false,
        .operand = [&taken](const std::string& operand) -> OptionFault {
          const bool second = taken.find("operand") != std::string::npos;
          taken += "operand " + operand + ";";
          if (second) return "second " + operand;
          return std::nullopt;
        },
        .valueRefused = [](const std::string& arg) { return "refused " + arg; },
    };
    const OptionsRead read = ReadOptions(table, c.args);
    const std::string args = c.args[0];
    EXPECT_EQ(taken, c.taken) << args;
    EXPECT_EQ(read.answered, c.answered) << args;
    EXPECT_EQ(read.fault, c.fault) << args;
  }
}

}  // namespace
}  // namespace quorl
