/*
 * Checks what is read from and written to a JPEG's application markers: ICC profiles joined from
 * chunks and split into them, the Exif orientation, and the Adobe transform with its inverted
 * CMYK. Small builders make the payloads, well formed or deliberately inconsistent, and table rows
 * hold them as pairs of marker code and bytes. Markers() turns such pairs into the views that the
 * reading functions take. Unusable input is expected to give a plain fallback: no profile,
 * orientation 1 or no transform.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ExifFixture.h"
#include "codec/JpegMarkers.h"

namespace framara {
namespace {

using fixture::ByteOrder;

// A profile whose every byte tells where it stands, so a misplaced chunk shows.
std::string Profile(std::size_t size) {
  std::string profile(size, '\0');
  // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern along the way. Byte 0 is 0,
  // while byte 256 is 1792 + 1, which is 1 as a byte.
  for (std::size_t i = 0; i < size; ++i) profile[i] = static_cast<char>(i * 7 + i / 251);
  return profile;
}

// Number and count are one byte each and go in unchecked, so that a test can build a chunk 0 or a
// chunk 2 of 1. Valid numbers start at 1.
std::string IccChunk(int number, int count, std::string_view part) {
  return std::string(kIccChunkHeader) + static_cast<char>(number) + static_cast<char>(count) +
         std::string(part);
}

// The markers in the given order, viewing the payloads held by the caller.
std::vector<JpegMarker> Markers(const std::vector<std::pair<std::uint8_t, std::string>>& held) {
  // The markers do not own their payloads, so held must outlive them. A temporary passed in the
  // same expression as the reading call lives just long enough.
  std::vector<JpegMarker> markers;
  for (const auto& [code, payload] : held) markers.push_back({code, payload});
  return markers;
}

TEST(JpegMarkersTest, IccChunksAreReassembledOnlyWhenConsistent) {
  const std::string profile = Profile(300);
  // The parts are 100, 150 and 50 bytes, all different, so parts joined in the wrong order cannot
  // give the profile back.
  const std::string a = profile.substr(0, 100), b = profile.substr(100, 150),
                    c = profile.substr(250);
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::string>> markers;
    std::optional<std::string> expected;
  };
  // Order in the file does not matter, but the set must be complete: every number from 1 to the
  // count once, and the same count in each chunk. Other APP2 payloads, such as "MPF", are passed
  // over. The cut header keeps 13 of its 14 bytes and so lacks the count.
  const Case cases[] = {
      {"one chunk", {{kApp2Marker, IccChunk(1, 1, profile)}}, profile},
      {"three chunks in order",
       {{kApp2Marker, IccChunk(1, 3, a)},
        {kApp2Marker, IccChunk(2, 3, b)},
        {kApp2Marker, IccChunk(3, 3, c)}},
       profile},
      {"three chunks shuffled, other markers between",
       {{kApp2Marker, IccChunk(3, 3, c)},
        {kApp1Marker, xmp},
        {kApp2Marker, IccChunk(1, 3, a)},
        {kApp2Marker, std::string("MPF\0", 4)},
        {kApp2Marker, IccChunk(2, 3, b)}},
       profile},
      {"no chunk", {{kApp1Marker, xmp}}, std::nullopt},
      {"the chunk header in an APP1 is no chunk",
       {{kApp1Marker, IccChunk(1, 1, profile)}},
       std::nullopt},
      {"counts disagree",
       {{kApp2Marker, IccChunk(1, 2, a)}, {kApp2Marker, IccChunk(2, 3, b)}},
       std::nullopt},
      {"a chunk missing",
       {{kApp2Marker, IccChunk(1, 3, a)}, {kApp2Marker, IccChunk(3, 3, c)}},
       std::nullopt},
      {"a chunk doubled",
       {{kApp2Marker, IccChunk(1, 2, a)},
        {kApp2Marker, IccChunk(1, 2, a)},
        {kApp2Marker, IccChunk(2, 2, b)}},
       std::nullopt},
      {"chunk number 0", {{kApp2Marker, IccChunk(0, 1, profile)}}, std::nullopt},
      {"chunk number beyond the count", {{kApp2Marker, IccChunk(2, 1, profile)}}, std::nullopt},
      {"count 0", {{kApp2Marker, IccChunk(1, 0, profile)}}, std::nullopt},
      {"a chunk cut inside its header",
       {{kApp2Marker, IccChunk(1, 1, "").substr(0, 13)}},
       std::nullopt},
      {"an empty profile", {{kApp2Marker, IccChunk(1, 1, "")}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AssembleIccProfile(Markers(c.markers)), c.expected);
  }
}

TEST(JpegMarkersTest, ProfilesSplitIntoFullChunksAndBack) {
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t chunks;
  };
  // A full chunk is 65533 bytes, 14 of them header, which leaves 65519 for the profile. The last
  // row is 2 * 65519 + 17 = 131055 bytes, so its third chunk carries 17.
  const Case cases[] = {
      {"small", 3000, 1},
      {"exactly one chunk", kIccChunkProfileBytes, 1},
      {"one byte more", kIccChunkProfileBytes + 1, 2},
      {"three chunks", 2 * kIccChunkProfileBytes + 17, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string profile = Profile(c.size);
    const std::vector<std::string> chunks = IccProfileChunks(profile);
    ASSERT_EQ(chunks.size(), c.chunks);
    std::vector<std::pair<std::uint8_t, std::string>> held;
    for (std::size_t n = 0; n < chunks.size(); ++n) {
      // Every chunk fits one segment, and all but the last are full.
      EXPECT_LE(chunks[n].size(), 65533u);
      if (n + 1 < chunks.size()) {
        EXPECT_EQ(chunks[n].size(), 65533u);
      }
      // The first 14 bytes are the chunk header, the number counted from 1 and the count, so n = 0
      // must be written as chunk 1.
      EXPECT_EQ(chunks[n].substr(0, 14), IccChunk(int(n) + 1, int(chunks.size()), ""));
      held.emplace_back(kApp2Marker, chunks[n]);
    }
    EXPECT_EQ(AssembleIccProfile(Markers(held)), profile);
  }
  EXPECT_TRUE(IccProfileChunks("").empty());
  // The count is a single byte, so 255 chunks, or 16707345 profile bytes, are the most that can be
  // numbered. One byte more gives no chunks at all rather than a shortened profile.
  EXPECT_EQ(IccProfileChunks(Profile(255 * kIccChunkProfileBytes)).size(), 255u);
  EXPECT_TRUE(IccProfileChunks(Profile(255 * kIccChunkProfileBytes + 1)).empty());
}

// An Exif APP1 payload whose IFD0 holds the given entries.
std::string ExifPayload(ByteOrder order, std::vector<fixture::Entry> entries) {
  const fixture::Writer w(order);
  // The length 6 is needed because the prefix ends in two zero bytes, which a plain C string would
  // lose.
  return std::string("Exif\0\0", 6) + w.Tiff(fixture::Directory(std::move(entries)));
}

// Orientation (0x0112) stands between two other entries, so a reader has to step over the first
// one to find it.
std::string OrientationPayload(ByteOrder order, std::uint16_t value) {
  const fixture::Writer w(order);
  return ExifPayload(
      order, {w.Ascii(0x010F, "Make"), w.Short(0x0112, {value}), w.Ascii(0x0131, "Software")});
}

TEST(JpegMarkersTest, OrientationIsReadFromTheExifBlockWhereverItStands) {
  const fixture::Writer big(ByteOrder::Big);
  const fixture::Writer little(ByteOrder::Little);
  const std::string sideways = OrientationPayload(ByteOrder::Big, 6);
  // The first directory said to lie far beyond the block, and one with a huge count.
  std::string farDirectory = sideways;
  // The TIFF block starts at byte 6 of the payload, so its first-directory offset is at bytes 10
  // to 13. 0xFFFFFFF0 is close to the 32-bit limit, where adding to it in 32 bits could wrap
  // round.
  farDirectory.replace(10, 4, "\xFF\xFF\xFF\xF0", 4);
  std::string hugeCount = sideways;
  // The directory follows the 8-byte TIFF header, which puts its entry count at bytes 14 and 15.
  // 65535 entries of 12 bytes would need 786420 bytes.
  hugeCount.replace(14, 2, "\xFF\xFF", 2);
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::string>> markers;
    int expected;
  };
  // Orientation 1, upright, is the answer whenever no usable value from 1 to 8 is found. A
  // directory that overruns the block is refused as a whole, even though its Orientation entry is
  // still there to read. The cut at 30 bytes falls inside that entry, which starts at byte 28.
  const Case cases[] = {
      {"big-endian 6", {{kApp1Marker, sideways}}, 6},
      {"little-endian 8", {{kApp1Marker, OrientationPayload(ByteOrder::Little, 8)}}, 8},
      {"mirrored 5", {{kApp1Marker, OrientationPayload(ByteOrder::Little, 5)}}, 5},
      {"after an ICC chunk and an XMP block",
       {{kApp2Marker, IccChunk(1, 1, "profile")},
        {kApp1Marker, "http://ns.adobe.com/xap/1.0/"},
        {kApp1Marker, OrientationPayload(ByteOrder::Little, 8)}},
       8},
      {"no Exif block", {{kApp2Marker, IccChunk(1, 1, "profile")}}, 1},
      {"no Orientation tag",
       {{kApp1Marker, ExifPayload(ByteOrder::Big, {big.Ascii(0x010F, "M")})}},
       1},
      {"value 9 is out of range", {{kApp1Marker, OrientationPayload(ByteOrder::Big, 9)}}, 1},
      {"value 0 is out of range", {{kApp1Marker, OrientationPayload(ByteOrder::Little, 0)}}, 1},
      {"Orientation as ASCII",
       {{kApp1Marker, ExifPayload(ByteOrder::Little, {little.Ascii(0x0112, "6")})}},
       1},
      {"Orientation only in the Exif sub-directory",
       {{kApp1Marker,
         ExifPayload(ByteOrder::Big,
                     {big.Pointer(0x8769, fixture::Directory({big.Short(0x0112, {6})}))})}},
       1},
      {"bad byte-order mark", {{kApp1Marker, std::string(sideways).replace(6, 2, "XX")}}, 1},
      {"first directory beyond the block", {{kApp1Marker, farDirectory}}, 1},
      {"directory count beyond the block", {{kApp1Marker, hugeCount}}, 1},
      {"cut inside the directory", {{kApp1Marker, sideways.substr(0, 30)}}, 1},
      {"cut inside the TIFF header", {{kApp1Marker, sideways.substr(0, 9)}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExifOrientation(Markers(c.markers)), c.expected);
  }
  // Every cut of the block reads as the whole block's value or as upright.
  for (std::size_t length = 0; length <= sideways.size(); ++length) {
    const int orientation = ExifOrientation(Markers({{kApp1Marker, sideways.substr(0, length)}}));
    EXPECT_TRUE(orientation == 1 || orientation == 6) << length;
  }
}

TEST(JpegMarkersTest, AnAdobeMarkerGivesTheTransformAndTheInvertedConvention) {
  // The transform is the byte at index 11, right after these eleven, so the rows append it, and
  // leaving it off makes the marker too short.
  const std::string adobe = std::string("Adobe\0\x64\x80\0\0\0", 11);
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::string>> markers;
    std::optional<std::uint8_t> transform;
  };
  const Case cases[] = {
      {"YCCK", {{kApp14Marker, adobe + '\2'}}, 2},
      {"CMYK, after other markers",
       {{kApp1Marker, "Exif"}, {kApp2Marker, IccChunk(1, 1, "p")}, {kApp14Marker, adobe + '\0'}},
       0},
      {"no APP14", {{kApp1Marker, "Exif"}}, std::nullopt},
      {"an APP14 cut before the transform", {{kApp14Marker, adobe}}, std::nullopt},
      {"an APP14 of another kind", {{kApp14Marker, "Ducky-and-more"}}, std::nullopt},
      {"Adobe text in another marker", {{kApp2Marker, adobe + '\2'}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A transform of 0 is a real answer, distinct from nullopt for a marker that is absent, too
    // short or not Adobe's.
    EXPECT_EQ(AdobeTransform(Markers(c.markers)), c.transform);
    // The inverted convention follows from the marker being there, not from its value: transform 0
    // means inverted just as 2 does.
    EXPECT_EQ(UsesInvertedCmyk(Markers(c.markers)), c.transform.has_value());
  }
}

}  // namespace
}  // namespace framara
