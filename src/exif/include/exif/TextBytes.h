#pragma once

#include <string>
#include <string_view>

namespace framara {

// Stored text bytes as UTF-8 for showing: valid UTF-8 sequences stay as they are, and every
// other byte b stands for the code point b (U+0080 to U+00FF), so that a camera text in an
// 8-bit encoding still shows each of its bytes, the same way wherever it is shown.
std::string TextBytesAsUtf8(std::string_view bytes);

// UTF-16 text in the given byte order as UTF-8. A byte-order mark at the start decides the
// order and is dropped; an unpaired surrogate, and a last byte without its pair, is U+FFFD.
std::string Utf16AsUtf8(std::string_view bytes, bool bigEndian);

}  // namespace framara
