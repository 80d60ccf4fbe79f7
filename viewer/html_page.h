// The web page form of a parsed screen, for the board's web site.
#ifndef QUORL_VIEWER_HTML_PAGE_H_
#define QUORL_VIEWER_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "viewer/display_file.h"

namespace quorlview {

// One self-contained HTML5 page in UTF-8 (no scripts, no fonts, pictures or
// style sheets from elsewhere): the screen as a <pre> block 80 columns wide,
// in the sixteen VGA colours (classes fX for foreground X, bY for background
// Y; backgrounds 8-F bright, as in the other forms), every byte as the VGA
// font draws it and escaped, so that nothing in the file can become markup.
// Lines longer than 80 columns go on in the next row, as on the board's
// screen; @CLS@ drops what came before it. `title` (CP437) is the page's
// <title>.
std::string RenderHtmlPage(const Screen& screen, std::string_view title);

}  // namespace quorlview

#endif  // QUORL_VIEWER_HTML_PAGE_H_
