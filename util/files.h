#ifndef QUORL_UTIL_FILES_H_
#define QUORL_UTIL_FILES_H_

#include <string_view>

#include "host/host.h"
#include "util/text_reader.h"

namespace quorl {

// Opens an existing file, named as the system names it, for reading.
TextReader OpenForReading(Host& host, std::string_view name);

// Replaces a file, named as the system names it, with exactly `bytes`, or
// creates it. The bytes go to a new file in the same directory, which is
// synced and then renamed over the old one, keeping its permissions: a
// reader sees either the old file or the new one, never a part of either.
// When anything fails the old file stays whole, the new one is removed, and
// the failure is fatal.
void ReplaceFile(Host& host, std::string_view name, std::string_view bytes);

}  // namespace quorl

#endif  // QUORL_UTIL_FILES_H_
