/*
 * Finds, reads and builds marker payloads from a list it walks in order, keeping no state between
 * calls. Colour profiles go both ways: IccProfileChunks cuts one into numbered payloads and
 * AssembleIccProfile joins such payloads again, refusing an incomplete or contradictory set. The
 * Exif and Adobe lookups stop at the first match. A found Exif payload is a view into the caller's
 * marker bytes, while profiles and chunks are returned as copies.
 */
#include "codec/JpegMarkers.h"

#include <algorithm>

#include "exif/ExifPayload.h"

namespace framara {

namespace {

constexpr std::size_t kIccChunkHeaderBytes = kIccChunkHeader.size() + 2;
// The number and the count take one byte each, so neither can go higher.
constexpr std::size_t kMaxIccChunks = 255;

// "Adobe", a version, two flag words and the transform byte.
constexpr std::string_view kAdobeSignature = "Adobe";
constexpr std::size_t kAdobeMarkerBytes = 12;
constexpr std::size_t kAdobeTransformIndex = 11;

bool IsIccChunk(const JpegMarker& marker) {
  return marker.Code == kApp2Marker && marker.Payload.starts_with(kIccChunkHeader);
}

// The cast keeps bytes from 0x80 up from turning negative where char is signed. The index is not
// checked here, so callers test the length first.
std::uint8_t ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

std::optional<std::string> AssembleIccProfile(std::span<const JpegMarker> markers) {
  std::vector<std::optional<std::string_view>> chunks;  // chunks[n - 1] is chunk number n
  for (const JpegMarker& marker : markers) {
    if (!IsIccChunk(marker)) continue;
    if (marker.Payload.size() < kIccChunkHeaderBytes) return std::nullopt;
    const std::size_t number = ByteAt(marker.Payload, kIccChunkHeader.size());
    const std::size_t count = ByteAt(marker.Payload, kIccChunkHeader.size() + 1);
    // The first chunk fixes the count for the rest. A count of 0 leaves the list empty and is
    // refused by the next test, as no number is both nonzero and at most 0.
    if (chunks.empty()) chunks.resize(count);
    if (count != chunks.size() || number == 0 || number > count) return std::nullopt;
    std::optional<std::string_view>& slot = chunks[number - 1];
    if (slot) return std::nullopt;
    slot = marker.Payload.substr(kIccChunkHeaderBytes);
  }
  std::string profile;
  for (const std::optional<std::string_view>& chunk : chunks) {
    if (!chunk) return std::nullopt;
    profile += *chunk;
  }
  if (profile.empty()) return std::nullopt;
  return profile;
}

std::vector<std::string> IccProfileChunks(std::string_view profile) {
  // Rounds up: 65519 bytes give 1 chunk, 65520 give 2, and 0 gives 0.
  const std::size_t count = (profile.size() + kIccChunkProfileBytes - 1) / kIccChunkProfileBytes;
  if (count == 0 || count > kMaxIccChunks) return {};
  std::vector<std::string> chunks;
  for (std::size_t number = 1; number <= count; ++number) {
    std::string chunk(kIccChunkHeader);
    chunk.push_back(static_cast<char>(number));
    chunk.push_back(static_cast<char>(count));
    // The last chunk may be shorter, as substr stops at the profile's end.
    chunk += profile.substr((number - 1) * kIccChunkProfileBytes, kIccChunkProfileBytes);
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::optional<std::string_view> FindExifPayload(std::span<const JpegMarker> markers) {
  for (const JpegMarker& marker : markers) {
    if (marker.Code == kApp1Marker && marker.Payload.starts_with(kExifPayloadHeader)) {
      return marker.Payload;
    }
  }
  return std::nullopt;
}

int ExifOrientation(std::span<const JpegMarker> markers) {
  const std::optional<std::string_view> payload = FindExifPayload(markers);
  return payload ? ExifOrientationOf(*payload) : 1;
}

std::optional<std::uint8_t> AdobeTransform(std::span<const JpegMarker> markers) {
  for (const JpegMarker& marker : markers) {
    if (marker.Code == kApp14Marker && marker.Payload.size() >= kAdobeMarkerBytes &&
        marker.Payload.starts_with(kAdobeSignature)) {
      return ByteAt(marker.Payload, kAdobeTransformIndex);
    }
  }
  return std::nullopt;
}

bool UsesInvertedCmyk(std::span<const JpegMarker> markers) {
  return AdobeTransform(markers).has_value();
}

}  // namespace framara
