// quorl's notes: the lines it has for the sysop (a fatal error's detail, a
// file of the settings not written, a use left in the queue) kept in a file
// of quorl's own in its directory, QUORL.NOT, where the sysop reads them and
// the caller never does. Standard error gets them as well only when it is
// no terminal (a board's log, a pipe, a file) or when QUORL_NOTES_ON_STDERR
// asks for it: on a board that gives its doors a terminal, standard error is
// the caller's screen.
//
// A note is one line: the local time ("2027-01-04 21:07:33"), the node
// ("node 3": QUORL_NODE as set, "-" when it is not), ": " and the text, every control byte written out (operator_text.h)
// and cut to kNoteLength bytes. The file is bounded: once it holds
// kNotesFileSize bytes it becomes QUORL.NOT.OLD (replacing the one before)
// and a new QUORL.NOT is begun, so the two keep the last notes and never
// more than about twice that size. Two nodes that note at once each append
// a whole line; a note is never worth stopping a run for, so a notes file
// that cannot be written costs the note alone.
#ifndef QUORL_BOARD_QUORL_NOTES_H_
#define QUORL_BOARD_QUORL_NOTES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

inline constexpr char kNotesFile[] = "QUORL.NOT";
inline constexpr char kOldNotesFile[] = "QUORL.NOT.OLD";
inline constexpr char kNotesOnStandardError[] = "QUORL_NOTES_ON_STDERR";
inline constexpr std::size_t kNotesFileSize = 64 * 1024;
inline constexpr std::size_t kNoteLength = 2000;

// Appends `text` (one line; a line end at its end is dropped) as a note,
// with the time and node now. Never throws; a file that cannot be written
// loses the note.
void WriteNote(Host& host, std::string_view text);

// The last `count` notes, oldest first, from QUORL.NOT.OLD and QUORL.NOT,
// each made inert again as it is read (the file may have been edited):
// every control byte written out, cut to kNoteLength bytes. Only the last
// kNotesFileSize bytes of each file are read. Empty when there are none.
std::vector<std::string> RecentNotes(Host& host, std::size_t count);

// The last kNotesShown notes for a sysop's report: "PROGRAM: quorl's last
// notes (QUORL.NOT, the newest last):", then each note indented by two
// blanks, each line ending in LF; empty when there are none.
inline constexpr std::size_t kNotesShown = 10;
std::string RecentNotesText(Host& host, std::string_view program);

// Whether a note goes to standard error too: when standard error is no
// terminal, or QUORL_NOTES_ON_STDERR is set to a value that is not empty.
bool NotesOnStandardError(Host& host);

// quorl's lines for the operator: each line that begins with `prefix`
// ("quorl: ") is a note (WriteNote); every line goes on to `standard_error`
// when NotesOnStandardError says so, as it was given. (A line without the
// prefix, such as the usage text after bad usage, is for standard error
// alone.)
class NotesSink final : public ByteSink {
 public:
  NotesSink(Host& host, ByteSink& standard_error, std::string_view prefix);
  void Append(std::string_view bytes) override;

 private:
  Host& host_;
  ByteSink& standard_error_;
  std::string prefix_;
  bool on_standard_error_;
};

}  // namespace quorl

#endif  // QUORL_BOARD_QUORL_NOTES_H_
