#pragma once

#include <optional>
#include <string>

namespace framara {

// The family of the face the system's font configuration matches first for `pattern`, a
// fontconfig pattern such as "sans-serif:lang=ko", at `pixelSize`; nothing when the
// configuration cannot be loaded or matches no face.
std::optional<std::string> MatchedFontFamily(const std::string& pattern, double pixelSize);

}  // namespace framara
