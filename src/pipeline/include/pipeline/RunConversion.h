#pragma once

#include "pipeline/ConversionOptions.h"
#include "pipeline/RunHost.h"

namespace framara {

// Frames every picture of the host's file list (run mode) or the preview target (preview
// mode). An error that ends the run is thrown as a UserError for the caller to show.
void RunConversion(RunHost& host, RunMode mode);

}  // namespace framara
