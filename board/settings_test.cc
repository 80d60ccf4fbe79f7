#include "board/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "host/memory_host.h"
#include "testing/fatal_text.h"

namespace quorl {
namespace {

using testing::CaughtFatal;

// Builds the nestings too deep to write out in the cases below; zero times gives an empty string.
std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The raw string passes its backslashes to the parser untouched, and TOML's single quotes keep
// them too, so the Windows path needs no doubling here. [history] is left empty on purpose: the
// bare header must be enough to turn the log on.
TEST(SettingsTest, ReadsEveryTable) {
  const Settings settings = ParseSettings(R"(
[lists]
ansi = '/srv/bbs/text/doors.ans'
pipe = 'C:\MYSTIC\TEXT\DOORS.ASC'
pipe_clear = '|CL'
sauce = false

[dropfile]
path = '/srv/bbs/node{node}/door32.sys'
name = 'alias'

[history]

[count]
exclude = ['SYSOP', 'TEST USER']

[[bulletin]]
title = 'Top doors this week'
kind = 'top'
period = '7d'
top = 15
bbs = 'BULL1.BBS'
ansi = 'bull1.ans'

[[bulletin]]
title = 'Last plays'
kind = 'recent'
count = 6
json = 'recent.json'
)",
                                          "quorl.toml");
  // The name passed in is kept even though no file was read; later errors are told with it.
  EXPECT_EQ(settings.path, "quorl.toml");
  // The lists in the order of their forms.
  ASSERT_EQ(settings.lists.size(), 2u);
  EXPECT_EQ(settings.lists[0].form, DisplayForm::kAnsi);
  EXPECT_EQ(settings.lists[0].path, "/srv/bbs/text/doors.ans");
  EXPECT_EQ(settings.lists[1].form, DisplayForm::kPipe);
  // Doubled for C++ only: the value holds single backslashes.
  EXPECT_EQ(settings.lists[1].path, "C:\\MYSTIC\\TEXT\\DOORS.ASC");
  EXPECT_EQ(settings.pipeClear, "|CL");
  EXPECT_FALSE(settings.sauce);
  EXPECT_EQ(settings.dropFile.path, "/srv/bbs/node{node}/door32.sys");
  EXPECT_EQ(settings.dropFile.name, CallerNameField::kAlias);
  // ASSERT rather than EXPECT, since the next line dereferences the optional.
  ASSERT_TRUE(settings.history.has_value());
  EXPECT_EQ(settings.history->file, "QUORL.LOG");
  EXPECT_EQ(settings.exclude, (std::vector<std::string>{"SYSOP", "TEST USER"}));
  ASSERT_EQ(settings.bulletins.size(), 2u);
  const Bulletin& top = settings.bulletins[0];
  EXPECT_EQ(top.kind, Bulletin::Kind::kTop);
  EXPECT_EQ(top.title, "Top doors this week");
  EXPECT_EQ(top.period, Period::kSevenDays);
  EXPECT_EQ(top.top, 15);
  ASSERT_EQ(top.outputs.size(), 2u);
  // Outputs are told apart by path, so the test does not depend on the order in which a bulletin's
  // output keys are gathered.
  for (const BulletinOutput& output : top.outputs) {
    if (output.path == "BULL1.BBS") {
      EXPECT_EQ(output.kind, BulletinOutput::Kind::kBoardCodes);
    } else {
      EXPECT_EQ(output.path, "bull1.ans");
      EXPECT_EQ(output.kind, BulletinOutput::Kind::kForm);
      EXPECT_EQ(output.form, DisplayForm::kAnsi);
    }
  }
  const Bulletin& recent = settings.bulletins[1];
  EXPECT_EQ(recent.kind, Bulletin::Kind::kRecent);
  EXPECT_EQ(recent.count, 6);
  ASSERT_EQ(recent.outputs.size(), 1u);
  EXPECT_EQ(recent.outputs[0].kind, BulletinOutput::Kind::kJson);
}

// Any character in quotes and comments, as TOML allows.
TEST(SettingsTest, TextsBeyondAsciiInQuotesAndComments) {
  // After C++ has read it, the title holds \" inside double quotes, which TOML turns into a plain
  // quote mark. The path uses the triple single quotes, where nothing is escaped.
  const Settings settings = ParseSettings(
      "# Caf\xC3\xA9 du Nord\n[[bulletin]] # \xE2\x96\x88\n"
      "title = \"Caf\xC3\xA9 \\\" \xC3\xA9\"\nkind = 'top'\n"
      "bbs = '''\xC3\xA9\xC3\xA9.bbs'''\n",
      "quorl.toml");
  ASSERT_EQ(settings.bulletins.size(), 1u);
  EXPECT_EQ(settings.bulletins[0].title, "Caf\xC3\xA9 \" \xC3\xA9");
  EXPECT_EQ(settings.bulletins[0].outputs[0].path, "\xC3\xA9\xC3\xA9.bbs");
}

TEST(SettingsTest, EmptyFileKeepsEveryDefault) {
  const Settings settings = ParseSettings("# nothing yet\n", "quorl.toml");
  EXPECT_TRUE(settings.lists.empty());
  // Written out rather than compared with kDefaultPipeClear, so that a change to the constant
  // shows up here: ESC [2J clears the screen and ESC [H sends the cursor home.
  EXPECT_EQ(settings.pipeClear, "\x1b[2J\x1b[H");
  EXPECT_TRUE(settings.sauce);
  EXPECT_EQ(settings.dropFile.path, "");
  EXPECT_EQ(settings.dropFile.name, CallerNameField::kReal);
  EXPECT_FALSE(settings.history.has_value());
  EXPECT_TRUE(settings.exclude.empty());
  EXPECT_TRUE(settings.bulletins.empty());
}

// Every mistake stops the run with the file, line and column and what is wrong.
TEST(SettingsTest, BadSettingsNameLineAndColumn) {
  // Columns count characters from 1. An unknown key is told at the key and a wrong value at the
  // value: in "ansi = 3" the 3 stands in column 8. In the dotted name of the nesting cases part n
  // stands in column 2n, so part 256 is in column 512 and the dot leading past the limit in 513.
  // The last nesting case has exactly 256 parts and must get as far as the unknown table error.
  const struct {
    // A std::string, because the UTF-16 cases hold NUL bytes and give their length (6 and 4); a
    // plain C string would end at the first NUL.
    std::string text;
    std::string detail;
  } cases[] = {
      {"[lists\nansi = 'x'\n", "'quorl.toml': line 1, column 7: not readable as TOML"},
      {"[lists]\nansi = /x\n", "'quorl.toml': line 2, column 8: not readable as TOML"},
      {"[list]\n", "'quorl.toml': line 1, column 2: unknown table or key 'list'"},
      {"[lists]\nansii = 'x'\n", "'quorl.toml': line 2, column 1: unknown key 'ansii' in [lists]"},
      {"[lists]\nansi = 3\n", "'quorl.toml': line 2, column 8: 'ansi' must be a string"},
      {"[lists]\nsauce = 'no'\n", "'quorl.toml': line 2, column 9: 'sauce' must be true or false"},
      {"[lists]\nascii = ''\n", "'quorl.toml': line 2, column 9: 'ascii' is an empty path"},
      {"lists = 'x'\n", "'quorl.toml': line 1, column 1: 'lists' must be a table"},
      {"[dropfile]\nname = 'handle'\n",
       "'quorl.toml': line 2, column 8: 'name' must be 'real' or 'alias'"},
      {"[history]\nfile = ''\n", "'quorl.toml': line 2, column 8: 'file' is an empty path"},
      {"[count]\nexclude = 'SYSOP'\n",
       "'quorl.toml': line 2, column 11: 'exclude' must be a list of names"},
      {"[count]\nexclude = ['A', 2]\n",
       "'quorl.toml': line 2, column 17: 'exclude' must be a list of names"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'top'\n",
       "'quorl.toml': line 1, column 1: a [[bulletin]] needs an output"},
      {"[[bulletin]]\ntitle = 'T'\nbbs = 'B'\n",
       "'quorl.toml': line 1, column 1: a [[bulletin]] needs a 'kind'"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'top'\ntop = 0\nbbs = 'B'\n",
       "'quorl.toml': line 4, column 7: 'top' must be a whole number from 1 to 1000"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'top'\nperiod = 'week'\nbbs = 'B'\n",
       "'quorl.toml': line 4, column 10: 'period' must be one of"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'recent'\nperiod = '7d'\nbbs = 'B'\n",
       "'quorl.toml': line 4, column 1: 'period' is for kind = 'top' or 'callers'"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'top'\nbbs = 'B'\ncolour = 'red'\n",
       "'quorl.toml': line 5, column 1: unknown key 'colour' in [[bulletin]]"},
      {"bulletin = 3\n", "'quorl.toml': line 1, column 1: 'bulletin' must be tables"},
      // Characters the TOML reader breaks on, even in a comment or a string.
      {"# fine\n# not \xEF\xB9\xBF\n",
       "'quorl.toml': line 2, column 7: the character U+FE7F, which these settings cannot hold"},
      {"[[bulletin]]\ntitle = '\xEF\xB0\x86'\n",
       "'quorl.toml': line 2, column 10: the character U+FC06"},
      {"[lists]\nascii\xC3\xA9 = 'x'\n",
       "'quorl.toml': line 2, column 6: the character U+00E9, which only a quoted text or a "
       "comment may hold"},
      // Saved as UTF-16, with its mark or without.
      {std::string("\xFF\xFE[\0l\0", 6), "'quorl.toml': the file is saved as UTF-16"},
      {std::string("[\0l\0", 4), "'quorl.toml': the file is saved as UTF-16"},
      // A Windows path in double quotes.
      {"[lists]\nansi = \"C:\\BBS\\x\"\n",
       "'quorl.toml': line 2, column 12: not readable as TOML: Error while parsing string: "
       "unknown escape sequence '\\B'; write a Windows path in single quotes"},
      // Nesting the TOML library would recurse into until the stack runs out.
      {"[a" + Repeated(".a", 300000) + "]\n",
       "'quorl.toml': line 1, column 513: keys or tables nested more than 256 deep"},
      {"x = " + Repeated("{a.a = ", 200) + "1" + Repeated("}", 200) + "\n",
       "'quorl.toml': line 1, column 901: keys or tables nested more than 256 deep"},
      {"[a" + Repeated(".a", kMaxKeyDepth - 1) + "]\n",
       "'quorl.toml': line 1, column 2: unknown table or key 'a'"},
      // A drop file path quorl would stop on.
      {"[dropfile]\npath = '/srv/bbs/node{node}/door.txt'\n",
       "'quorl.toml': line 2, column 8: the drop file path's file name 'door.txt' is no drop "
       "file"},
  };
  for (const auto& c : cases) {
    // Only the call itself is wrapped, so the error caught can come from nothing else in the loop.
    const auto error = CaughtFatal([&] { ParseSettings(c.text, "quorl.toml"); });
    // Leaves the whole test at the first text that raises no error, as the lines below
    // dereferences the result; the text is printed to tell which case it was.
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_STREQ(error->text(), "Illegal function call") << c.text;
    // Compares only as much as the case spells out, so hints and library wording at the end of a
    // message may change. A detail shorter than expected still fails, as substr then returns less.
    EXPECT_EQ(error->detail().substr(0, c.detail.size()), c.detail) << error->detail();
  }
}

// The statistics door's section: its defaults, each key, and the values refused.
TEST(SettingsTest, DoorSection) {
  EXPECT_EQ(ParseSettings("", "quorl.toml").door.idleSeconds, 180);
  EXPECT_FALSE(ParseSettings("", "quorl.toml").door.utf8);
  const struct {
    std::string_view idle;
    int seconds;
  } times[] = {{"90s", 90}, {"3m", 180}, {"1h", 3600}, {"24h", 86400}, {"1s", 1}};
  for (const auto& t : times) {
    const Settings settings =
        ParseSettings("[door]\nidle = '" + std::string(t.idle) + "'\nutf8 = true\n", "quorl.toml");
    EXPECT_EQ(settings.door.idleSeconds, t.seconds) << t.idle;
    EXPECT_TRUE(settings.door.utf8);
  }
  for (std::string_view bad : {"0s", "25h", "3", "m", "3 m", "-3m", "3d", "1000000s"}) {
    const auto error = CaughtFatal(
        [&] { ParseSettings("[door]\nidle = '" + std::string(bad) + "'\n", "quorl.toml"); });
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->detail().find("'idle' must be a time from '1s' to '24h'"), std::string::npos)
        << error->detail();
  }
  const auto unknown = CaughtFatal([&] { ParseSettings("[door]\nwait = '3m'\n", "quorl.toml"); });
  ASSERT_TRUE(unknown.has_value());
  EXPECT_NE(unknown->detail().find("unknown key 'wait' in [door] (known: idle, utf8)"),
            std::string::npos);
}

// As a sysop's editor saves it: with a byte-order mark; a drop file named
// with its node.
TEST(SettingsTest, ReadsWhatEditorsSave) {
  // The first three bytes are the UTF-8 byte-order mark. The file name must pass the drop file
  // check with "{node}" still in it, and is stored unexpanded.
  const Settings settings =
      ParseSettings("\xEF\xBB\xBF[dropfile]\npath = 'C:\\BBS\\DORINFO{node}.DEF'\n", "quorl.toml");
  EXPECT_EQ(settings.dropFile.path, "C:\\BBS\\DORINFO{node}.DEF");
  // The mark adds no line: the path is on the second line of the text.
  EXPECT_EQ(settings.dropFile.place.line, 2u);
}

// Every node field is read where the file name is: the ':' of {node:X} is
// no drive's.
TEST(SettingsTest, ReadsNodeFieldsInDropFilePaths) {
  for (const char* path : {"/sbbs/node{node}/DORINFO{node:X}.DEF", "/sbbs/n{node:x}/door32.sys",
                           "C:\\SBBS\\DORINFO{node:x}.DEF"}) {
    const Settings settings =
        ParseSettings(std::string("[dropfile]\npath = '") + path + "'\n", "quorl.toml");
    EXPECT_EQ(settings.dropFile.path, path);
  }
  const auto error = CaughtFatal(
      [] { ParseSettings("[dropfile]\npath = '/sbbs/DOOR{node:X}.TXT'\n", "quorl.toml"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->detail().find("file name 'DOOR{node:X}.TXT' is no drop file"), std::string::npos)
      << error->detail();
}

TEST(SettingsTest, FoundInAnyCaseOrAbsent) {
  MemoryHost host;
  // Nothing has been added to the host yet, so these are the defaults, recognised by the empty
  // path.
  EXPECT_EQ(ReadSettings(host).path, "");
  // In capitals, while kSettingsFile is in small letters. The same host is used again, so the
  // second call has to look for the file afresh.
  host.AddFile("QUORL.TOML", "[history]\nfile = 'uses.log'\n");
  const Settings settings = ReadSettings(host);
  ASSERT_TRUE(settings.history.has_value());
  EXPECT_EQ(settings.history->file, "uses.log");
}

TEST(SettingsTest, RefusesAFileNoSysopWrites) {
  MemoryHost host;
  // One comment of 2 << 20 (2,097,152) characters: valid TOML, so nothing but its size can be the
  // reason for refusing it.
  host.AddFile("quorl.toml", "# " + std::string(2 << 20, 'x') + "\n");
  const auto error = CaughtFatal([&] { ReadSettings(host); });
  ASSERT_TRUE(error.has_value());
  EXPECT_STREQ(error->text(), "Illegal function call");
  // Looked for anywhere in the detail, so the test does not fix the limit itself.
  EXPECT_NE(error->detail().find("more than any such file can"), std::string::npos);
}

// [web]: the page quorlstat --bulletins rewrites.
TEST(SettingsTest, WebPage) {
  Settings settings = ParseSettings("[web]\nhtml = '/srv/www/doors.html'\n", "quorl.toml");
  ASSERT_TRUE(settings.web.has_value());
  EXPECT_EQ(settings.web->html, "/srv/www/doors.html");
  EXPECT_EQ(settings.web->period, Period::kAll);
  EXPECT_EQ(settings.web->title, "");
  settings =
      ParseSettings("[web]\nperiod = '30d'\ntitle = 'Night Owl <BBS>'\nhtml = 'x'\n", "quorl.toml");
  EXPECT_EQ(settings.web->period, Period::kThirtyDays);
  EXPECT_EQ(settings.web->title, "Night Owl <BBS>");
  EXPECT_FALSE(ParseSettings("", "quorl.toml").web.has_value());
  const struct {
    std::string text;
    std::string detail;
  } cases[] = {
      {"[web]\ntitle = 'T'\n", "'quorl.toml': line 1, column 1: [web] needs 'html'"},
      {"[web]\nhtml = ''\n", "'quorl.toml': line 2, column 8: 'html' is an empty path"},
      {"[web]\nhtml = 'x'\nperiod = 'week'\n",
       "'quorl.toml': line 3, column 10: 'period' must be one of"},
      {"[web]\nhtml = 'x'\ntop = 5\n",
       "'quorl.toml': line 3, column 1: unknown key 'top' in [web] (known: html, period, title, per_day)"},
      {"web = 'x'\n", "'quorl.toml': line 1, column 1: 'web' must be a table"},
  };
  for (const auto& c : cases) {
    const auto error = CaughtFatal([&] { ParseSettings(c.text, "quorl.toml"); });
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->detail().substr(0, c.detail.size()), c.detail) << error->detail();
  }
}

// [count] repeat: a time in seconds, minutes or hours, only with [history].
TEST(SettingsTest, RepeatIsATimeThatNeedsTheHistory) {
  const struct {
    std::string repeat;
    long seconds;
  } times[] = {{"'10m'", 600}, {"'90s'", 90}, {"'1h'", 3600}, {"'1s'", 1}, {"'24h'", 86400}};
  for (const auto& t : times) {
    const Settings settings =
        ParseSettings("[count]\nrepeat = " + t.repeat + "\n[history]\n", "quorl.toml");
    EXPECT_EQ(settings.repeatSeconds, t.seconds) << t.repeat;
  }
  EXPECT_EQ(ParseSettings("[history]\n", "quorl.toml").repeatSeconds, 0);

  const std::string bad =
      "must be a time such as '10m': a whole number and s, m or h, from 1s to 24h";
  const struct {
    std::string text;
    std::string detail;
  } cases[] = {
      {"[history]\n[count]\nrepeat = 10\n",
       "'quorl.toml': line 3, column 10: 'repeat' must be a string"},
      {"[history]\n[count]\nrepeat = '10'\n", "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeat = '10 m'\n", "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeat = '0m'\n", "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeat = '25h'\n", "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeat = '10M'\n", "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeat = '9999999s'\n",
       "'quorl.toml': line 3, column 10: 'repeat' " + bad},
      {"[history]\n[count]\nrepeats = '10m'\n",
       "'quorl.toml': line 3, column 1: unknown key 'repeats' in [count] (known: exclude, repeat)"},
      {"[count]\nexclude = []\nrepeat = '10m'\n",
       "'quorl.toml': line 3, column 10: 'repeat' needs [history]: the log's times tell a repeat "
       "use"},
  };
  for (const auto& c : cases) {
    const auto error = CaughtFatal([&] { ParseSettings(c.text, "quorl.toml"); });
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_STREQ(error->text(), "Illegal function call") << c.text;
    EXPECT_EQ(error->detail().substr(0, c.detail.size()), c.detail) << error->detail();
  }
}

}  // namespace
}  // namespace quorl
