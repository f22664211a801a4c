#pragma once

#include <stop_token>

#include "pipeline/ConversionOptions.h"
#include "pipeline/RunHosts.h"

namespace framara {

// Everything a run takes from its host at its start, made once and never changed during the
// run: the option controls as they were then, the advanced options from the settings file,
// the local date for dated output names, and how many pictures a run in run mode frames at
// once, each on a worker thread of its own.
struct RunOptions {
  ControlValues Controls;
  AdvancedOptions Advanced;
  RunDate Date;
  int Workers = 1;
};

// How a run in run mode ended without an error: every row taken, or stopped on request.
enum class RunEnd { Completed, Stopped };

// Frames every picture of `sources` (run mode) or their preview target (preview mode) under
// `options`, telling `hosts` what it does. A stop requested through `stop` is read before each row
// is taken: the pictures in hand are finished, told and kept in the page (those still waiting for
// their share of memory are dropped), nothing more is taken, and the run returns Stopped. An error
// that ends the run is thrown as a UserError for the caller to show.
RunEnd RunConversion(const RunSources& sources, const RunOptions& options, const RunHosts& hosts,
                     RunMode mode, std::stop_token stop = {});

}  // namespace framara
