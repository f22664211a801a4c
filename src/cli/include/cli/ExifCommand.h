#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace framara {

// framara-cli exif [--listing] FILE...: one JSON array on `out` with what the EXIF reader
// found in each readable picture file and the caption the framing would draw. A file that
// cannot be read, or is no JPEG or TIFF file, is told on `err` with its name and the reason,
// and left out of the array. 0 when every file was reported, and for --help and --version;
// 1 when one was not, 2 for bad usage (told on `err`).
int RunExifCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace framara
