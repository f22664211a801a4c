#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framara {

// A fuzz input is one byte that chooses the file name's extension, then the file's bytes. The
// scan tells the kind of file by its bytes; the name stays so that the corpus keeps its form.
inline std::string FuzzFileName(std::uint8_t choice) {
  return choice % 2 == 0 ? "fuzz.jpg" : "fuzz.tif";
}
inline std::string FuzzInput(bool tiff, std::string_view fileBytes) {
  return std::string(1, tiff ? '\1' : '\0') + std::string(fileBytes);
}

}  // namespace framara
