#pragma once

#include <optional>
#include <string>

#include "exif/ExifReader.h"

namespace framara {

// The camera data of one picture that the caption prints.
struct CameraInfo {
  bool Valid = false;
  std::string Model;                   // whole stored length, zero bytes included
  std::string DateTime;                // whole stored length, zero bytes included
  std::optional<double> ExposureTime;  // none when the file gave none
  std::optional<double> FNumber;
};

// The camera data of a scan, copied out of its record only when the scan read metadata;
// otherwise an invalid record without values.
CameraInfo CameraInfoOf(const ExifScan& scan);

}  // namespace framara
