/*
 * Fuzzes the in-memory Exif scan, the first input byte choosing a .jpg or .tif name.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ExifFuzzInput.h"
#include "exif/ExifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no choice byte, and size - 1 would wrap.
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  framara::ScanExifMemory(framara::FuzzFileName(data[0]), bytes);
  return 0;
}
