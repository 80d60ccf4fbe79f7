#include "board/quorl_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory_host.h"

namespace quorl {
namespace {

// A note is one inert line with the time and the node.
TEST(QuorlNotesTest, ANoteIsOneInertLine) {
  const struct {
    const char* node;  // QUORL_NODE; nullptr: unset
    std::string text;
    std::string line;
  } cases[] = {
      {nullptr, "quorl: 'QUORL.STA': No such file or directory\n",
       "1994-03-07 21:07:33 node -: quorl: 'QUORL.STA': No such file or directory\n"},
      {"3", "quorl: a \x1b[2J\a\r\nname\x7f", "1994-03-07 21:07:33 node 3: quorl: a <1B>[2J<07><0D><0A>name<7F>\n"},
      {"1\x1b[31m23456789", "x", "1994-03-07 21:07:33 node 1<1B>[31m23: x\n"},
      {"", "x", "1994-03-07 21:07:33 node -: x\n"},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    if (c.node != nullptr) host.env["QUORL_NODE"] = c.node;
    WriteNote(host, c.text);
    EXPECT_EQ(host.FileAt(kNotesFile), c.line) << c.text;
  }
  MemoryHost host;
  WriteNote(host, std::string(3 * kNoteLength, '\x01'));
  const std::string line = *host.FileAt(kNotesFile);
  EXPECT_EQ(line.size(), std::string("1994-03-07 21:07:33 node -: ").size() + kNoteLength + 1);
}

// The file is kept to the last notes: past its size it becomes the old one,
// and the notes read back are the newest of both, oldest first.
TEST(QuorlNotesTest, TheFileIsBoundedAndReadBackNewestLast) {
  MemoryHost host;
  const std::string note(200, 'n');
  int written = 0;
  while (!host.FileAt(kOldNotesFile)) WriteNote(host, note + std::to_string(++written));
  EXPECT_GE(host.FileAt(kOldNotesFile)->size(), kNotesFileSize);
  EXPECT_LT(host.FileAt(kOldNotesFile)->size(), kNotesFileSize + 300);
  EXPECT_EQ(host.FileAt(kNotesFile)->find(note + std::to_string(written) + "\n"), 28u);
  for (int i = 0; i < 500; ++i) WriteNote(host, note + std::to_string(++written));
  EXPECT_LT(host.FileAt(kOldNotesFile)->size() + host.FileAt(kNotesFile)->size(),
            2 * kNotesFileSize + 600);
  const std::vector<std::string> recent = RecentNotes(host, 3);
  ASSERT_EQ(recent.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(recent[i].ends_with(": " + note + std::to_string(written - 2 + i))) << recent[i];
  }
}

// Notes read back are made inert again, however the files were changed.
TEST(QuorlNotesTest, NotesReadBackAreInert) {
  const struct {
    std::string bytes;
    std::vector<std::string> notes;
  } cases[] = {
      {"", {}},
      {"one\r\n\r\ntwo\x1b[5m\x9b", {"one", "two<1B>[5m\x9b"}},
      {std::string(2 * kNotesFileSize, 'x') + "\nlast\n", {"last"}},
      {std::string(kNoteLength + 10, '\a') + "\n", {[] {
         std::string cut;
         while (cut.size() < kNoteLength) cut += "<07>";
         return cut.substr(0, kNoteLength);
       }()}},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    host.AddFile(kNotesFile, c.bytes);
    EXPECT_EQ(RecentNotes(host, 100), c.notes) << c.bytes.substr(0, 20);
  }
  MemoryHost host;
  host.AddDirectory(kNotesFile);  // no file: no notes, and no note can be written
  WriteNote(host, "x");
  EXPECT_TRUE(RecentNotes(host, 10).empty());
  EXPECT_EQ(RecentNotesText(host, "quorlset"), "");
}

// quorl's lines for the operator: its own lines are notes; standard error
// gets every line unless it is a terminal that nobody asked to write on.
TEST(QuorlNotesTest, TheSinkNotesQuorlsLinesAndSparesATerminal) {
  const struct {
    bool terminal;
    const char* asked;  // QUORL_NOTES_ON_STDERR
    bool shown;
  } cases[] = {{false, nullptr, true}, {true, nullptr, false}, {true, "", false},
               {true, "1", true}};
  for (const auto& c : cases) {
    MemoryHost host;
    host.errorMayReachCaller = c.terminal;
    if (c.asked != nullptr) host.env[kNotesOnStandardError] = c.asked;
    StringSink err;
    NotesSink sink(host, err, "quorl: ");
    const std::string lines = "quorl: unknown option '-v'\nUsage: quorl DOOR\nquorl: two\n";
    sink.Append(lines);
    EXPECT_EQ(err.bytes(), c.shown ? lines : "");
    EXPECT_EQ(host.FileAt(kNotesFile), "1994-03-07 21:07:33 node -: quorl: unknown option '-v'\n"
                                       "1994-03-07 21:07:33 node -: quorl: two\n");
    EXPECT_EQ(RecentNotesText(host, "quorlstat"),
              "quorlstat: quorl's last notes (QUORL.NOT, the newest last):\n"
              "  1994-03-07 21:07:33 node -: quorl: unknown option '-v'\n"
              "  1994-03-07 21:07:33 node -: quorl: two\n");
  }
}

}  // namespace
}  // namespace quorl
