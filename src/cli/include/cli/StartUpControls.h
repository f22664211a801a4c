#pragma once

#include <string>

#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"
#include "settings/Settings.h"

namespace framara::cli {

// The control values the window shows after its start-up has put these loaded settings into
// its controls: the quality and the strengths clamped, a readable signature switching the
// bottom margin on with the bitmap's height, and the camera line counting only while the
// bottom margin is on. An unreadable signature is reported to `messages` as the window does.
ControlValues StartUpControls(const settings::MainSettings& loaded,
                              const std::string& outputDirectory, MessageSink& messages);

}  // namespace framara::cli
