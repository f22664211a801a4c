#pragma once

#include "pipeline/MessageSink.h"
#include "settings/Settings.h"

namespace framara {

// The main settings as the window shows them once its start-up has put `loaded` into its
// controls: the quality and the two strengths clamped to their controls' ranges, and a
// signature that can be read switching the bottom margin on with the bitmap's height. A
// signature that cannot be read is reported to `messages` and leaves the margin as loaded.
// The window and the command line both start from this.
settings::MainSettings StartUpSettings(const settings::MainSettings& loaded, MessageSink& messages);

}  // namespace framara
