#pragma once

#include <string>

#include "pipeline/ConversionOptions.h"
#include "settings/Settings.h"

namespace framara {

// The run's view of the main window's controls when they show `shown`, with the output
// field showing `outputDirectory`. WriteExif is the switch's own state: whether it counts
// (only while the switch is enabled) is for the caller to apply.
ControlValues ControlValuesOf(const settings::MainSettings& shown, std::string outputDirectory);

// The advanced options as the run takes them from the settings file's CONFIG section.
AdvancedOptions AdvancedOptionsOf(const settings::ConfigSettings& config);

}  // namespace framara
