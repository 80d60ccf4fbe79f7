/*
 * Joins the shared SGR text writer to the .ANS colour sequences.
 */
#include "display/utf8_writer.h"

#include "display/ans_file_writer.h"

namespace quorl {

Utf8Writer::Utf8Writer(ByteSink& out) : SgrTextWriter(out, PutAnsSgr, "\r\n", /*inert=*/true) {}

}  // namespace quorl
