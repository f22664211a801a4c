#pragma once

#include <string>
#include <string_view>

namespace framara {

// Stored text bytes as UTF-8 for showing: valid UTF-8 sequences stay as they are, and every
// other byte b stands for the code point b (U+0080 to U+00FF), so that a camera text in an
// 8-bit encoding still shows each of its bytes, the same way wherever it is shown.
std::string TextBytesAsUtf8(std::string_view bytes);

}  // namespace framara
