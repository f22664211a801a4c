#pragma once

#include <optional>
#include <string_view>

namespace framara {

// Reads a control's text as a 32-bit integer: optional leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$" or "0x"/"0X". Anything else (the empty
// text, trailing characters, a value beyond 32 bits) gives no value.
std::optional<int> ParseInteger(std::string_view text);

// As ParseInteger, but a text that is not an integer raises the UserError
// "'%s' is not a valid integer value" with that text.
int IntegerOrThrow(std::string_view text);

}  // namespace framara
