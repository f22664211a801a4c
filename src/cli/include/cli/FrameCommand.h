#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Terminal.h"
#include "settings/Settings.h"

namespace framara::cli {

// `framara-cli frame [--settings FILE] [--output DIR] [--overwrite] [--jobs N] PATH...`:
// frames the pictures as the window would with the same settings, `arguments` being those
// after the word "frame". Returns the exit status: 0 when every picture was written, 1 when any was
// skipped or failed (or there was none), 2 for bad usage. `defaultSettings` is the settings
// file used without --settings, named by --help.
int RunFrameCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    Terminal& terminal, const std::string& defaultSettings);

// The output directory of a frame run: `output` (--output) when given, otherwise the window's
// rule over the last PATH.
std::string FrameOutputDirectory(const settings::MainSettings& loaded,
                                 const std::optional<std::string>& output,
                                 const std::string& lastPath);

extern const char* const kFrameUsage;

}  // namespace framara::cli
