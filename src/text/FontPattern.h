#pragma once

#include <fontconfig/fontconfig.h>

namespace framara {

// The pattern fontconfig matches or sorts faces by: `name` in fontconfig's pattern syntax at
// `pixelSize`, with the configuration's substitutions and the defaults filled in. `config`
// nullptr is the current configuration. The caller destroys it; nullptr when `name` does not
// parse.
FcPattern* SubstitutedPattern(FcConfig* config, const char* name, double pixelSize);

}  // namespace framara
