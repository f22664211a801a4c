#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exif/ExifPayload.h"

namespace framara {

// The camera data that a framed picture may carry over from its source; each field only
// where the source has it. Position data, maker notes and thumbnails are never among them.
struct CameraFields {
  std::optional<std::string> Make;
  std::optional<std::string> Model;
  std::optional<std::string> Artist;
  // The photographer's copyright, and the editor's after a zero byte where there is one.
  std::optional<std::string> Copyright;
  // How the pixels are to be shown (1 to 8): the source's, or 1 where it says none. A picture
  // whose pixels were turned upright says 1.
  std::uint16_t Orientation = 1;
  std::optional<std::string> DateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS" as the source holds it
  std::optional<ExifRational> ExposureTime;     // seconds
  std::optional<ExifRational> FNumber;
  std::optional<std::uint16_t> Iso;         // PhotographicSensitivity
  std::optional<ExifRational> FocalLength;  // millimetres
  std::optional<std::string> LensModel;

  bool operator==(const CameraFields&) const = default;
};

// The camera fields of a source's Exif APP1 payload, from IFD0 and the Exif sub-directory
// only. A missing or malformed field is absent; a malformed payload gives no field at all.
CameraFields CameraFieldsOf(std::string_view payload);

// Texts longer than this are cut, so that every block fits one APP1 segment.
inline constexpr std::size_t kMaxExifTextBytes = 255;

// A fresh Exif APP1 payload (the bytes after the segment's length field) for a framed
// picture of width x height pixels: IFD0 with Make, Model, the Orientation, Artist and
// Copyright, and the Exif sub-directory with the version, the given camera fields and the
// pixel size. Big-endian ("MM") unless asked for little-endian.
std::string BuildExifPayload(const CameraFields& camera, std::uint32_t width, std::uint32_t height,
                             bool bigEndian = true);

}  // namespace framara
