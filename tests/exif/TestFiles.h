#pragma once

#include <string>
#include <string_view>

namespace framara::fixture {

// Writes `bytes` to a file of that name in a folder of this test process and returns its path.
std::string WriteTestFile(const std::string& name, std::string_view bytes);

}  // namespace framara::fixture
