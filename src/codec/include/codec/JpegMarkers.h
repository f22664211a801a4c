#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framara {

// One marker segment as the decoder keeps it: the marker code (0xE1 for APP1) and the payload
// that follows the two length bytes.
struct JpegMarker {
  std::uint8_t Code = 0;
  std::string_view Payload;
};

inline constexpr std::uint8_t kApp1Marker = 0xE1;
inline constexpr std::uint8_t kApp2Marker = 0xE2;
inline constexpr std::uint8_t kApp14Marker = 0xEE;

// "ICC_PROFILE" and a zero byte, then the chunk's sequence number (from 1) and the chunk
// count, then the chunk's part of the profile.
inline constexpr std::string_view kIccChunkHeader{"ICC_PROFILE\0", 12};
// The most profile bytes one APP2 chunk carries: a segment's 65533 payload bytes less the
// 14 bytes of the chunk header.
inline constexpr std::size_t kIccChunkProfileBytes = 65519;

// The ICC profile carried in the APP2 "ICC_PROFILE" chunks, put together in sequence order
// whatever order the chunks stand in. Nullopt when there are none, when a chunk is short,
// numbered 0 or beyond the count, when the chunks disagree on the count, when one is missing
// or doubled, or when the profile is empty.
std::optional<std::string> AssembleIccProfile(std::span<const JpegMarker> markers);

// The APP2 payloads that carry the profile, in order, each with the chunk header; none for an
// empty profile or one too large for 255 chunks.
std::vector<std::string> IccProfileChunks(std::string_view profile);

// The payload of the first APP1 that starts with the Exif header, wherever it stands.
std::optional<std::string_view> FindExifPayload(std::span<const JpegMarker> markers);

// The Orientation (1 to 8) of that Exif block's IFD0; 1 when there is no block, no tag, or
// a malformed one.
int ExifOrientation(std::span<const JpegMarker> markers);

// The transform flag of the Adobe APP14 (0 none or CMYK, 1 YCbCr, 2 YCCK), nullopt without a
// well-formed Adobe marker.
std::optional<std::uint8_t> AdobeTransform(std::span<const JpegMarker> markers);

// True when the file's CMYK or YCCK samples follow the inverted convention (0 full ink) of
// files from print software, which is the case whenever an Adobe APP14 is present.
bool UsesInvertedCmyk(std::span<const JpegMarker> markers);

}  // namespace framara
