#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace framara::cli {

// `framara-cli settings [--settings FILE] [--set SECTION.KEY=VALUE]... [--keys]`: prints
// every key of the settings file with the value a frame run given the same --settings and
// --set takes, and where that value came from: one line "ORIGIN<TAB>SECTION.KEY=VALUE" a key,
// section by section as framara.ini(5) tells them. ORIGIN is "file:PATH", "--set",
// "default", or "signature:PATH" for the bottom margin a readable signature sets at start-up.
// With --keys only "SECTION.KEY", one a line, for the shells' completions. `arguments` are
// those after the word "settings"; `defaultSettings` is the file read without --settings.
// Returns the exit status: 0, 1 for a settings file that is not read (larger than 1 MB), 2
// for bad usage.
int RunSettingsCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err, const std::string& defaultSettings);

}  // namespace framara::cli
