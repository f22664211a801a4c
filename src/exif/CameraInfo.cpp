/*
 * Turns a finished Exif scan into a CameraInfo: an unread scan gives an empty one, and a number
 * equal to kNoNumber becomes no value.
 */
#include "exif/CameraInfo.h"

namespace framara {

namespace {

std::optional<double> GivenNumber(double value) {
  if (value == kNoNumber) return std::nullopt;
  return value;
}

}  // namespace

CameraInfo CameraInfoOf(const ExifScan& scan) {
  if (!scan.Read) return {};
  const ExifRecord& record = scan.Record;
  return {true, record.Model, record.DateTime, GivenNumber(record.ExposureTime),
          GivenNumber(record.FNumber)};
}

}  // namespace framara
