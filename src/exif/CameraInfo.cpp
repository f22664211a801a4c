/*
 * Narrows a scan to its camera fields, or gives a default CameraInfo if unread.
 */
#include "exif/CameraInfo.h"

namespace framara {

CameraInfo CameraInfoOf(const ExifScan& scan) {
  if (!scan.Read) return {};
  const ExifRecord& record = scan.Record;
  return {true, record.Model, record.DateTime, record.ExposureTime, record.FNumber};
}

}  // namespace framara
