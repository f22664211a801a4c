#pragma once

#include <optional>
#include <string>

namespace framara {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later becomes its standard input, output or error: a message would otherwise
// be written into a picture being written. Called first thing in main(); a process that cannot
// open /dev/null ends at once with status 1.
void OpenClosedStandardDescriptors();

// Flushes standard output (C's stdout, which std::cout writes through) and tells whether
// anything written to it was lost, now or earlier: the system's reason (such as "No space left
// on device" or "Broken pipe"), or "write error" when it gave none. Nothing when all was written.
std::optional<std::string> LostStandardOutput();

}  // namespace framara
