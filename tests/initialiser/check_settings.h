// The settings that the check's tests set their boards up with: the history
// log, a door list form and a bulletin, each in a directory of its own.
#ifndef QUORL_TESTS_INITIALISER_CHECK_SETTINGS_H_
#define QUORL_TESTS_INITIALISER_CHECK_SETTINGS_H_

namespace quorl::testing {

inline constexpr char kCheckSettings[] =
    "[history]\n"
    "[lists]\n"
    "ascii = 'TEXT/doors.asc'\n"
    "[[bulletin]]\n"
    "title = 'Top'\n"
    "kind = 'top'\n"
    "bbs = 'BULL/top.bbs'\n";

}  // namespace quorl::testing

#endif  // QUORL_TESTS_INITIALISER_CHECK_SETTINGS_H_
