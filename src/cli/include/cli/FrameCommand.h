#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/Terminal.h"

namespace framara::cli {

// `framara-cli frame [--settings FILE] [--output DIR] [--overwrite] PATH...`: frames the
// pictures as the window would with the same settings, `arguments` being those after the
// word "frame". Returns the exit status: 0 when every picture was written, 1 when any was
// skipped or failed (or there was none), 2 for bad usage. `defaultSettings` is the settings
// file used without --settings, named by --help.
int RunFrameCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    Terminal& terminal, const std::string& defaultSettings);

extern const char* const kFrameUsage;

}  // namespace framara::cli
