/*
 * Scans the file during construction; a failed scan returns early and copies none of the fields.
 */
#include "exif/EXIFINFO.h"

#include "exif/ExifReader.h"

namespace framara {

EXIFINFO::EXIFINFO(const std::string& fileName) {
  if (!ProcessFile(fileName)) return;
  Valid = true;
  Model = ImageInfo.Model;
  DateTime = ImageInfo.DateTime;
  ExposureTime = ImageInfo.ExposureTime;
  FNumber = ImageInfo.FNumber;
}

}  // namespace framara
