#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace framara {

// framara-cli exif [--listing] FILE...: one JSON array on `out` with what the EXIF reader
// found in each file and the caption the framing would draw. 0 when every file was examined,
// and for --help and --version; 2 for bad usage (told on `err`).
int RunExifCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace framara
