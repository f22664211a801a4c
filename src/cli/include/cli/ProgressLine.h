#pragma once

#include <string>
#include <string_view>

namespace framara::cli {

// The progress line a terminal shows while a batch runs, e.g.
// "[12/200] 6%, 3.4 pictures/s, 0:56 left: IMG_0012.jpg": the pictures done of all, their
// share, the rate since the start and the time the rest would take at that rate (both left
// out until a picture is done), and the name of the picture taken last, escaped as
// PrintableText escapes it. The line is cut to fit in `columns` - 1 columns (a wide
// character, Hangul among them, takes two), so that it never wraps and \r redraws it.
std::string ProgressLineText(int done, int total, double elapsedSeconds, std::string_view name,
                             int columns);

}  // namespace framara::cli
