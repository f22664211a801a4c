#pragma once

#include <string>
#include <string_view>

namespace framara {

// The code points of UTF-8 text. A byte that does not begin a valid, shortest sequence of a
// code point outside the surrogates stands for one U+FFFD, and decoding goes on after it.
std::u32string CodePoints(std::string_view text);

}  // namespace framara
