#pragma once

#include <string>

#include "pipeline/ConversionOptions.h"
#include "pipeline/RunConversion.h"
#include "settings/Settings.h"

namespace framara {

// The run's view of the main window's controls when they show `shown`, with the output
// field showing `outputDirectory`: the one mapping of the settings record to the run's
// options, for the window's controls and the command line alike. The camera data switch
// counts only while the bottom margin is on, as the window disables it otherwise.
ControlValues ControlValuesOf(const settings::MainSettings& shown, std::string outputDirectory);

// The filter RESIZE.FILTER names; a text that names none reads as the default, Lanczos.
ResizeFilter ResizeFilterOf(const std::string& text);

// The advanced options as the run takes them from the settings file's CONFIG section.
AdvancedOptions AdvancedOptionsOf(const settings::ConfigSettings& config);
// The same, read from the settings file at `settingsPath` as a run reads it at its start.
AdvancedOptions AdvancedOptionsOfFile(const std::string& settingsPath);

// The options of a run that starts now, dated with the local date: the one way the window
// and the command line make them.
RunOptions RunOptionsNow(ControlValues controls, AdvancedOptions advanced, int workers);

}  // namespace framara
