/*
 * Runs argument lists through ParseViewerOptions and checks either the options it returns or the
 * exact words of its refusal, then checks the usage text against the build. Messages are compared
 * whole, so rewording one in the parser means changing its row here. The --png rows hold in either
 * build, since the parser does not ask PngBuiltIn; only the usage text does.
 */
#include "viewer/options.h"

#include <gtest/gtest.h>

#include "display/png_writer.h"

namespace quorl {
namespace {

using Action = ViewerOptions::Action;

TEST(ViewerOptions, Accepted) {
  // Options may stand before or after the file. The row with -h and --bogus is accepted because
  // help returns before the unknown option is reached, while -- turns what follows, even /?, into
  // file names.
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
      {{"--to", "pipe", "doors.asc", "DOORS.BBS"}, Action::kTo, "DOORS.BBS", "doors.asc"},
      {{"DOORS.RIP", "--to", "ctrl_a", "-"}, Action::kTo, "DOORS.RIP", "-"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<ViewerOptions> options = ParseViewerOptions(c.args, error);
    // Stops the test on a refusal, since the checks below dereference the result. The messages
    // print args[0], so a row here needs at least one argument.
    ASSERT_TRUE(options) << c.args[0] << ": " << error;
    EXPECT_EQ(options->action, c.action) << c.args[0];
    EXPECT_EQ(options->file, c.file) << c.args[0];
    EXPECT_EQ(options->outputPath, c.outputPath) << c.args[0];
  }
}

TEST(ViewerOptions, EveryFormByItsName) {
  // Takes each name through the parser to a DisplayForm and back, so a name added to the list is
  // covered without a change here.
  for (std::string_view name : kDisplayFormNames) {
    std::string error;
    const std::optional<ViewerOptions> options =
        ParseViewerOptions({"--to", std::string(name), "out", "DOORS.BBS"}, error);
    ASSERT_TRUE(options) << name << ": " << error;
    EXPECT_EQ(DisplayFormName(options->form), name);
  }
}

TEST(ViewerOptions, Refused) {
  // A clash is found at the second output option, before its values are read, and the message
  // names --to when either of the two is --to. The unknown form row spells out the list of names,
  // so it changes whenever that list does.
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
      {{"--to", "pipe", "-", "--ansi", "A.BBS"}, "choose one of --ansi, --png, --html and --to"},
      {{"--png", "x.png", "--to", "pipe", "-", "A.BBS"},
       "choose one of --ansi, --png, --html and --to"},
      {{"A.BBS", "--to", "pipe"},
       "--to needs a form and the name of the file to write (- for standard output)"},
      {{"--to", "rip", "-", "A.BBS"},
       "unknown form rip (ansi, ascii, utf8, html, ctrl_a, pipe, pcboard)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseViewerOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
// The help names only what this build can do: --png only with PNG output.
TEST(ViewerOptionsTest, UsageNamesPngOnlyWhenBuiltIn) {
  if (PngBuiltIn()) {
    EXPECT_EQ(ViewerUsage(), kViewerUsage);
  } else {
    // Searching for the bare option catches a leftover in the synopsis as well as in the option
    // list; the next check shows that the neighbouring --html text survived the removal.
    EXPECT_EQ(ViewerUsage().find("--png"), std::string::npos) << ViewerUsage();
    EXPECT_NE(ViewerUsage().find("--html OUT.html"), std::string::npos);
  }
}

}  // namespace quorl
