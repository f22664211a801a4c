/*
 * Joins the program name and the FRAMARA_VERSION literal into one constant.
 */
#include "cli/Version.h"

namespace framara::cli {

const char* const kVersionLine = "framara-cli " FRAMARA_VERSION "\n";

}  // namespace framara::cli
