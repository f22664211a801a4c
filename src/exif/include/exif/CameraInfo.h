#pragma once

#include <string>

#include "exif/ExifReader.h"

namespace framara {

// The camera data of one picture that the caption prints.
struct CameraInfo {
  bool Valid = false;
  std::string Model;     // whole stored length, zero bytes included
  std::string DateTime;  // whole stored length, zero bytes included
  double ExposureTime = -1.0;
  double FNumber = -1.0;
};

// The camera data of a scan, copied out of its record only when the scan read metadata;
// otherwise an invalid record with the initial values.
CameraInfo CameraInfoOf(const ExifScan& scan);

}  // namespace framara
