#pragma once

#include <string>
#include <string_view>

namespace framara::cli {

// `text` as it may be printed to a terminal: control characters (C0, DEL and the C1 range)
// and bytes that are no part of a valid UTF-8 sequence are shown as \xNN, so that a file name
// cannot move the cursor, retitle the window or clear the screen. Other UTF-8 text, Hangul
// among it, is kept as it is.
std::string PrintableText(std::string_view text);

}  // namespace framara::cli
