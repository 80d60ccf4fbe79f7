#include "viewer/options.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

using Action = ViewerOptions::Action;

TEST(ViewerOptions, Accepted) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string file;
    std::string outputPath;
  } cases[] = {
      {{"DOORS.BBS"}, Action::kShow, "DOORS.BBS", ""},
      {{"--ansi", "DOORS.RIP"}, Action::kAnsi, "DOORS.RIP", ""},
      {{"DOORS.BBS", "--ansi"}, Action::kAnsi, "DOORS.BBS", ""},
      {{"--png", "out.png", "DOORS.BBS"}, Action::kPng, "DOORS.BBS", "out.png"},
      {{"--html", "-", "DOORS.BBS"}, Action::kHtml, "DOORS.BBS", "-"},
      {{"DOORS.RIP", "--html", "doors.html"}, Action::kHtml, "DOORS.RIP", "doors.html"},
      {{"--", "--odd-name"}, Action::kShow, "--odd-name", ""},
      {{"--help"}, Action::kHelp, "", ""},
      {{"-h", "--bogus"}, Action::kHelp, "", ""},
      {{"/?"}, Action::kHelp, "", ""},
      {{"--", "/?"}, Action::kShow, "/?", ""},
      {{"--version"}, Action::kVersion, "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<ViewerOptions> options = ParseViewerOptions(c.args, error);
    ASSERT_TRUE(options) << c.args[0] << ": " << error;
    EXPECT_EQ(options->action, c.action) << c.args[0];
    EXPECT_EQ(options->file, c.file) << c.args[0];
    EXPECT_EQ(options->outputPath, c.outputPath) << c.args[0];
  }
}

TEST(ViewerOptions, Refused) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{}, "no file to show"},
      {{"A.BBS", "B.BBS"}, "only one file can be shown at a time"},
      {{"--bogus", "A.BBS"}, "unknown option --bogus"},
      {{"A.BBS", "--png"}, "--png needs the name of the PNG file to write"},
      {{"A.BBS", "--html"},
       "--html needs the name of the HTML file to write (- for standard output)"},
      {{"--ansi", "--png", "x.png", "A.BBS"}, "choose one of --ansi, --png and --html"},
      {{"--html", "-", "--ansi", "A.BBS"}, "choose one of --ansi, --png and --html"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseViewerOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace quorl
