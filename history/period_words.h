// The period in words, as each output says it: quorlstat's table, the web
// page and the bulletins. The one file that words a Period.
#ifndef QUORL_HISTORY_PERIOD_WORDS_H_
#define QUORL_HISTORY_PERIOD_WORDS_H_

#include <string>

#include "host/host.h"
#include "util/period.h"

namespace quorl {

// The period alone, for quorlstat's table: "on the day", "in the 7 days",
// "in the 30 days", "in the month", "in the year", "in all (QUORL.STA)".
std::string PeriodWords(Period period);

// The period and the day it ends with, for quorlstat's table: "on
// 2026-12-14", "in the 7 days to 2026-12-14", "in all (QUORL.STA) to
// 2026-12-14".
std::string PeriodUpTo(Period period, const Date& as_of);

// The same on the web page, whose all-time count needs no file's name: "in
// all, to 2026-12-14"; the other periods as PeriodUpTo.
std::string PagePeriodWords(Period period, const Date& as_of);

// A bulletin's footer, in the board's dates: "Uses on 12-14-2026", "Uses in
// the 7 days to 12-14-2026", "Uses from 12-01-2026 to 12-14-2026" (the month;
// likewise the year from 01-01), "Uses since the statistics began".
std::string BulletinPeriodText(Period period, const Date& as_of);

}  // namespace quorl

#endif  // QUORL_HISTORY_PERIOD_WORDS_H_
