// quorlstat --html, and the page of [web] that --bulletins rewrites: the
// log read once, from its start, and the page written from what it counts.
#ifndef QUORL_REPORTER_HTML_REPORT_H_
#define QUORL_REPORTER_HTML_REPORT_H_

#include "board/board.h"
#include "board/settings.h"
#include "host/host.h"
#include "reporter/options.h"
#include "util/byte_sink.h"

namespace quorl {

// The page of `options` (their period, --top, and the file named by --html:
// "-" for `out`) for `board`, its statistics loaded and its defaults filled
// in, as of the end of `as_of`; titled as [web] says.
void WriteHtmlReport(Host& host, const Settings& settings, const Board& board, const Date& as_of,
                     const ReporterOptions& options, ByteSink& out);

// The page that [web] names, of its period, replaced whole (util/files.h).
void WriteWebPage(Host& host, const Settings& settings, const Board& board, const Date& as_of);

}  // namespace quorl

#endif  // QUORL_REPORTER_HTML_REPORT_H_
