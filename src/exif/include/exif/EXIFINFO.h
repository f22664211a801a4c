#pragma once

#include <string>

namespace framara {

// The camera data of one picture that the caption prints, copied out of the reader's record
// only after a successful scan.
class EXIFINFO {
 public:
  explicit EXIFINFO(const std::string& fileName);

  bool Valid = false;
  std::string Model;     // whole stored length, zero bytes included
  std::string DateTime;  // whole stored length, zero bytes included
  double ExposureTime = -1.0;
  double FNumber = -1.0;
};

}  // namespace framara
