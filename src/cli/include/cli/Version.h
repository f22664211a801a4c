#pragma once

namespace framara::cli {

// What --version prints, for the program and each of its commands: "framara-cli 1.0\n".
extern const char* const kVersionLine;

}  // namespace framara::cli
