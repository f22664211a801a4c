// Fuzzes what the run reads from a picture's markers: the colour profile put together from its
// APP2 chunks, the Orientation and the camera fields of the Exif APP1, and the Adobe APP14. The
// input is a list of markers, each a code byte, two length bytes and that many payload bytes
// (the last one cut where the input ends). What is read must also write back: a profile split
// into chunks reassembles to itself, and a fresh Exif block of the fields reads back with the
// source's orientation, or upright where the pixels were turned.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzRequire.h"
#include "codec/JpegMarkers.h"
#include "exif/ExifPayload.h"
#include "exif/ExifWriter.h"

namespace framara {
namespace {

std::vector<JpegMarker> MarkersOf(std::string_view input) {
  std::vector<JpegMarker> markers;
  while (input.size() >= 3) {
    const auto code = static_cast<std::uint8_t>(input[0]);
    const std::size_t length =
        static_cast<std::uint8_t>(input[1]) << 8 | static_cast<std::uint8_t>(input[2]);
    input.remove_prefix(3);
    const std::string_view payload = input.substr(0, length);
    markers.push_back({code, payload});
    input.remove_prefix(payload.size());
  }
  return markers;
}

}  // namespace
}  // namespace framara

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace framara;
  const std::vector<JpegMarker> markers = MarkersOf({reinterpret_cast<const char*>(data), size});
  if (const std::optional<std::string> profile = AssembleIccProfile(markers)) {
    std::vector<JpegMarker> chunks;
    const std::vector<std::string> payloads = IccProfileChunks(*profile);
    for (const std::string& payload : payloads) chunks.push_back({kApp2Marker, payload});
    Require(payloads.empty() || AssembleIccProfile(chunks) == profile,
            "the profile's chunks do not give the profile back");
  }
  const int orientation = ExifOrientation(markers);
  Require(orientation >= 1 && orientation <= 8, "an orientation outside 1 to 8");
  UsesInvertedCmyk(markers);
  if (const std::optional<std::string_view> exif = FindExifPayload(markers)) {
    CameraFields camera = CameraFieldsOf(*exif);
    Require(ExifOrientationOf(BuildExifPayload(camera, 640, 480)) == camera.Orientation,
            "a written Exif block does not keep the source's orientation");
    camera.Orientation = 1;
    Require(ExifOrientationOf(BuildExifPayload(camera, 640, 480)) == 1,
            "a written Exif block of turned pixels is not upright");
  }
  return 0;
}
