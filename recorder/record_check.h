// What lets a run tell a record that quorl wrote for itself (the pending
// record QUORL.PEN, a queued use's file) from anything else found under its
// name: a checksum over the record's bytes, and the check that each log line
// in it is one the log's writer makes for a door of the board. A record that
// fails is believed in nothing: it is left as it is, and the operator is
// told on one line which file, why, and what to do.
#ifndef QUORL_RECORDER_RECORD_CHECK_H_
#define QUORL_RECORDER_RECORD_CHECK_H_

#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace quorl {

// The checksum of a record's bytes: 16 lower-case hexadecimal digits
// (64-bit FNV-1a). It tells a whole record from a damaged or foreign one;
// it is no seal against a writer who means harm.
std::string RecordChecksum(std::string_view bytes);
inline constexpr size_t kRecordChecksumLength = 16;

// Why `line` (a log line without its line end) is not one the log's writer
// makes for a door of `board`: a line of five or seven fields whose time is
// a real time, whose door is 1 to the board's last, with no control byte and
// a caller as quorl stores one (at most 17 characters, nothing unsafe).
// Nothing when it is one.
std::optional<std::string> LogLineRefusal(std::string_view line, const Board& board);

// The operator's line for a record that is not believed: "quorl: 'FILE':
// REASON; nothing in it was used: FIX" and LF.
std::string RefusedRecordNote(std::string_view file, std::string_view reason, std::string_view fix);

}  // namespace quorl

#endif  // QUORL_RECORDER_RECORD_CHECK_H_
