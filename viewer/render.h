// The two text forms of a parsed screen: one for a UTF-8 terminal and a
// classic .ANS file. Both set colours with ANSI SGR sequences, turn @CLS@
// into "clear screen, cursor home", and reset the attributes at the end of
// every line, so each line stands on its own.
#ifndef QUORL_VIEWER_RENDER_H_
#define QUORL_VIEWER_RENDER_H_

#include <string>

#include "viewer/display_file.h"

namespace quorlview {

// UTF-8 text and "\n" line breaks. Each colour is a reset followed by the
// foreground and background; bright foregrounds are 90-97 and bright
// backgrounds 100-107.
std::string RenderForTerminal(const Screen& screen);

// CP437 bytes and CR LF line ends. Bright foregrounds are bold; bright
// backgrounds are blink, read as "bright background" by ANSI viewers with
// iCE colours, as DOS screens do.
std::string RenderAnsFile(const Screen& screen);

}  // namespace quorlview

#endif  // QUORL_VIEWER_RENDER_H_
