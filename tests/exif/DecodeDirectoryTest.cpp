// The directory decoding: listing lines, stored tags and their conditions, sub-directories and
// the faults that end them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "ExifFixture.h"
#include "exif/ExifReader.h"

namespace framara {
namespace {

using fixture::ByteOrder;
using fixture::Directory;
using fixture::Entry;
using fixture::Writer;

// Builds TIFF directories entry by entry, wraps them as the Exif segment of a JPEG in memory and
// checks what the scanner makes of them. Two results are followed: the listing, which gains a line
// per decoded entry in the order of the entries, and the record's fields, which are set under
// conditions of their own. A test first scans and asserts success, then reads Record(), which
// speaks for the latest scan. Faults are planted in sub-directories to show how far their effect
// reaches.
class DecodeDirectoryTest : public ::testing::Test {
 protected:
  bool ScanJpeg(const Writer& writer, const Directory& first) {
    return scanner.ProcessMemory("a.jpg",
                                 fixture::Jpeg({fixture::ExifSegment(writer.Tiff(first))}));
  }

  // Shared by all rows of a test, so a value left over from the previous row's scan would show up
  // as a failure in the next one.
  ExifScanner scanner;
};

TEST_F(DecodeDirectoryTest, ListingLinesInEitherOrder) {
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "MM" : "II");
    const Writer w(order);
    ASSERT_TRUE(
        ScanJpeg(w, {{w.Ascii(0x010F, "Maker"), w.Short(0x0112, {3}), w.Short(0x0112, {5}),
                      w.Short(0x4242, {7}), w.Short(0x0000, {9}), w.Rational(0x011A, {{72, 1}}),
                      w.Rational(0x9204, {{-1, 3}}, 10), w.Bytes(0x9000, 7, "0210"),
                      w.Short(0x0102, {8, 8, 8}), w.Raw(0x0001, 11, 1, 0), w.Raw(0x0002, 13, 2, 0),
                      w.Ascii(0x010E, std::string(60, 'd')), w.Ascii(0x0131, "tab\there")}}));
    // The text is the same for both byte orders. Entries are listed even when repeated, as
    // Orientation is, and a value without a wording leaves a gap before its number. Format 11
    // gives a fixed number instead of the stored one, and format 13 gives one question mark per
    // component. The 60 letters are cut to 49 and the tab becomes a dot. \xB0 is a single byte,
    // not UTF-8.
    EXPECT_EQ(scanner.Record().TagListing,
              "\r\nMake = \"Maker\""
              "\r\nOrientation = Rotated 180\xB0 (3)"
              "\r\nOrientation =  (5)"
              "\r\nUnknown = 7"
              "\r\n = 9"  // tag 0 is the table's closing row, which has no name
              "\r\nXResolution = 72/1"
              "\r\nExposureBiasValue = -1/3"
              "\r\nExifVersion = \"0210\""
              "\r\nBitsPerSample = 8, 8, 8"
              "\r\nInteroperabilityIndex = -9999.99"
              "\r\nInteroperabilityVersion = ?, ?"
              "\r\nImageDescription = \"" +
                  std::string(49, 'd') + "\r\nSoftware = \"tab.here\"");
    EXPECT_EQ(scanner.Record().Make, "Maker");
  }
}

TEST_F(DecodeDirectoryTest, ValueBytesAreCutToTheData) {
  const Writer w(ByteOrder::Little);
  // Sizes and offsets behave as signed 32-bit numbers here. 0xFFFFFF00 is -256, hence before the
  // data, and 4 x 0x40000001 is 0x100000004, of which the low 32 bits are 4. Those 4 bytes then
  // yield one component, whatever the count says.
  const Directory first{{
      w.Raw(0x0103, 1, 6, 0xFFFFFF00),   // offset before the data: starts at index 0
      w.Raw(0x0101, 1, 6, 0x7FFFFFF0),   // offset past the data: no bytes
      w.Raw(0x0116, 4, 0x40000001, 77),  // 4 x count wraps to 4: the value is in the entry
      w.Raw(0x0111, 3, 0xFFFFFFFF, 5),   // 2 x -1 is -2: in the entry, and no bytes
  }};
  const std::string jpeg = fixture::Jpeg({fixture::ExifSegment(w.Tiff(first))});
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", jpeg));
  // Index 0 of the Exif data is the segment length, then the Exif header.
  const std::string lengthLow = std::to_string(static_cast<std::uint8_t>(jpeg[5]));
  // The six bytes are the two of the segment length and the four letters of "Exif". The length is
  // 2 + 6 + 8 + 54 = 70, the last term being a directory of four entries, so its high byte is 0.
  // Adding entries until it passes 255 would break that expected 0.
  EXPECT_EQ(scanner.Record().TagListing, "\r\nCompression = 0, " + lengthLow +
                                             ", 69, 120, 105, 102"
                                             "\r\nImageLength = "
                                             "\r\nRowsPerStrip = 77"
                                             "\r\nStripOffsets = ");
}

TEST_F(DecodeDirectoryTest, StoredTexts) {
  const Writer w(ByteOrder::Big);
  ASSERT_TRUE(ScanJpeg(w, {{w.Bytes(0x010F, 2, std::string("NIKON") + std::string(27, '\0')),
                            w.Ascii(0x0110, std::string(45, 'M')),
                            w.Bytes(0x0132, 2, std::string(" 2003:05:17 14:21:00\0", 21)),
                            w.Pointer(0x8769, {{w.Bytes(0x9286, 7, "  hello \x01 ")}})}}));
  // Of the 32 bytes given, one closing zero is dropped and the other 26 stay in the text.
  EXPECT_EQ(scanner.Record().Make, std::string("NIKON") + std::string(26, '\0'));
  // The record cuts the model at 40 characters, a limit apart from the 49 of the listing.
  EXPECT_EQ(scanner.Record().Model, std::string(40, 'M'));
  // Both the blank in front and the closing zero are gone: 21 bytes go in and 19 characters come
  // out.
  EXPECT_EQ(scanner.Record().DateTime, "2003:05:17 14:21:00");
  // A comment without a character code is taken as stored, less the blanks at its end.
  EXPECT_EQ(scanner.Record().UserComment, "  hello \x01");
}

// UTF-16 code units in the given byte order.
std::string Utf16Bytes(std::u16string_view text, ByteOrder order) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // The character 日 is 0x65E5, so it becomes 65 E5 in big-endian and E5 65 in little-endian
    // order. The braces matter: they make a string of two characters, where parentheses would mean
    // a count and a fill character.
    bytes += order == ByteOrder::Big ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The user comment's character code is decoded and every character kept; the zero bytes and
// blanks that pad it at the end are dropped.
TEST_F(DecodeDirectoryTest, UserCommentByItsCharacterCode) {
  using namespace std::string_literals;
  // The character code takes eight bytes, so the closing zero belongs to it; the s suffix keeps
  // that zero.
  const std::string unicode = "UNICODE\0"s;
  const std::string greeting = "Grüße 日本";
  struct Case {
    const char* name;
    ByteOrder order;
    std::string value;
    std::string text;
  };
  // The expected texts are UTF-8. A byte-order mark overrides the order of the TIFF data and does
  // not appear in the text. U+1F600 is stored as two code units and must come out as one character
  // of four bytes, while a lone surrogate becomes U+FFFD. In the odd-count row 8 + 3 = 11 bytes
  // follow the code, so the last byte has no partner to form a unit with.
  const Case cases[] = {
      {"ASCII", ByteOrder::Little, "ASCII\0\0\0hello world"s, "hello world"},
      {"ASCII padded", ByteOrder::Big, "ASCII\0\0\0hello world \0\0  \0"s, "hello world"},
      {"ASCII with an inner zero", ByteOrder::Little, "ASCII\0\0\0a\0b"s, "a\0b"s},
      {"Unicode, little-endian data", ByteOrder::Little,
       unicode + Utf16Bytes(u"Grüße 日本", ByteOrder::Little), greeting},
      {"Unicode, big-endian data", ByteOrder::Big,
       unicode + Utf16Bytes(u"Grüße 日本", ByteOrder::Big), greeting},
      {"Unicode whose byte-order mark goes against the data", ByteOrder::Little,
       unicode + Utf16Bytes(u"\uFEFFGrüße 日本", ByteOrder::Big), greeting},
      {"Unicode beyond 16 bits", ByteOrder::Little,
       unicode + Utf16Bytes(u"\U0001F600!", ByteOrder::Little), "\xF0\x9F\x98\x80!"},
      {"Unicode padded, odd count", ByteOrder::Little,
       unicode + Utf16Bytes(u"ab  ", ByteOrder::Little) + "\0\0\0"s, "ab"},
      {"Unicode, unpaired surrogate", ByteOrder::Big,
       unicode + Utf16Bytes(u"\xD800x", ByteOrder::Big), "\xEF\xBF\xBDx"},
      {"undefined code", ByteOrder::Little, "\0\0\0\0\0\0\0\0comment   "s, "comment"},
      {"JIS as stored", ByteOrder::Little, "JIS\0\0\0\0\0\x30\x21\x30\x22"s, "\x30\x21\x30\x22"},
      {"only padding", ByteOrder::Little, "ASCII\0\0\0"s + std::string(20, ' '), ""},
      {"no code", ByteOrder::Little, "plain words  ", "plain words"},
      {"shorter than a code", ByteOrder::Little, "ABC", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Writer w(c.order);
    ASSERT_TRUE(ScanJpeg(w, {{w.Pointer(0x8769, {{w.Bytes(0x9286, 7, c.value)}})}}));
    EXPECT_EQ(scanner.Record().UserComment, c.text);
  }
}

// A text keeps its last byte unless it is the closing zero: some cameras give a count with no
// room for one.
TEST_F(DecodeDirectoryTest, TextsKeepTheirLastByteUnlessItIsZero) {
  // At 32 characters the model stays under both the record's limit of 40 and the listing's 49, so
  // a missing last letter can come only from the handling of the closing zero.
  const std::string model = "KODAK CX7530 ZOOM DIGITAL CAMERA";
  const std::string date = "2005:01:01 09:47:22";
  struct Case {
    const char* name;
    bool closingZero;
  };
  for (const Case& c : {Case{"without a closing zero", false}, Case{"with a closing zero", true}}) {
    SCOPED_TRACE(c.name);
    const std::string end = c.closingZero ? std::string(1, '\0') : "";
    const Writer w(ByteOrder::Little);
    ASSERT_TRUE(ScanJpeg(w, {{w.Bytes(0x0110, 2, model + end), w.Bytes(0x0132, 2, date + end)}}));
    EXPECT_EQ(scanner.Record().Model, model);
    EXPECT_EQ(scanner.Record().DateTime, date);
    EXPECT_EQ(scanner.Record().TagListing,
              "\r\nModel = \"" + model + "\"\r\nDateTime = \"" + date + "\"");
  }
}

TEST_F(DecodeDirectoryTest, ConditionalStores) {
  const Writer w(ByteOrder::Little);
  // These tags hold exponents: an aperture of 5 means an f-number of 2^(5/2), about 5.66, and a
  // shutter value of 7 means 1/2^7 = 1/128 second.
  const Entry aperture = w.Rational(0x9202, {{5, 1}});
  const Entry maxAperture = w.Rational(0x9205, {{5, 1}});
  const Entry shutter = w.Rational(0x9201, {{7, 1}});
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    double exposure;
    double fNumber;
  };
  // -1 is the initial value and means that nothing was stored. The aperture tags replace an
  // FNumber of 0 but neither fill in an absent one nor touch a real one. The shutter value works
  // the other way round and does fill in an absent exposure time. Each row that has both tags puts
  // the deciding one first.
  const Case cases[] = {
      {"aperture without FNumber", {aperture}, -1.0, -1.0},
      {"aperture after FNumber 0",
       {w.Rational(0x829D, {{0, 1}}), aperture},
       -1.0,
       std::pow(2.0, 2.5)},
      {"max aperture after FNumber 0",
       {w.Rational(0x829D, {{0, 1}}), maxAperture},
       -1.0,
       std::pow(2.0, 2.5)},
      {"aperture after FNumber 4", {w.Rational(0x829D, {{4, 1}}), aperture}, -1.0, 4.0},
      {"shutter without ExposureTime", {shutter}, 1.0 / 128, -1.0},
      {"shutter after ExposureTime", {w.Rational(0x829A, {{1, 60}}), shutter}, 1.0 / 60, -1.0},
      {"shutter of 0/0 not needed",
       {w.Rational(0x829A, {{1, 60}}), w.Rational(0x9201, {{0, 0}})},
       1.0 / 60,
       -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ScanJpeg(w, {{w.Pointer(0x8769, {c.entries})}}));
    EXPECT_DOUBLE_EQ(scanner.Record().ExposureTime, c.exposure);
    EXPECT_DOUBLE_EQ(scanner.Record().FNumber, c.fNumber);
  }
}

TEST_F(DecodeDirectoryTest, NumbersFoldEveryByteWithoutSignExtension) {
  const Writer w(ByteOrder::Little);
  ASSERT_TRUE(ScanJpeg(
      w, {{w.Bytes(0x9209, 8, "\xFF\xFF"), w.Short(0xA002, {1, 2}), w.Raw(0xA003, 9, 1, 0xFFFFFFFE),
           w.Bytes(0x920A, 12, std::string("\0\0\0\0\0\0\x14\x40", 8))}}));
  // A sign-extended reading would give -1 here.
  EXPECT_EQ(scanner.Record().Flash, 65535);          // SSHORT 0xFFFF
  // The little-endian bytes 01 00 02 00 are taken as one number, 0x00020001 = 131073.
  EXPECT_EQ(scanner.Record().Width, 2 * 65536 + 1);  // both components folded
  EXPECT_EQ(scanner.Record().Height, -2);            // SLONG
  EXPECT_DOUBLE_EQ(scanner.Record().FocalLength, 5.0);
}

TEST_F(DecodeDirectoryTest, FaultInASubDirectoryEndsOnlyThatDirectory) {
  const Writer w(ByteOrder::Big);
  struct Case {
    const char* name;
    Entry fault;
  };
  // The offset 0x7FFFFFF0 merely lists as empty for a byte format in ValueBytesAreCutToTheData,
  // but a rational needs its 8 bytes and fails without them. The last row stores a big-endian
  // double whose value is infinity, which no integer can hold.
  const Case cases[] = {
      {"zero denominator", w.Rational(0x9206, {{0, 0}})},
      {"format 0", w.Raw(0x9206, 0, 1, 0)},
      {"value offset outside", w.Raw(0x9206, 5, 1, 0x7FFFFFF0)},
      {"Flash too large for a field", w.Bytes(0x9209, 12, std::string("\x7F\xF0\0\0\0\0\0\0", 8))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ScanJpeg(
        w, {{w.Ascii(0x0110, "M1"),
             w.Pointer(0x8769, {{w.Rational(0x829A, {{1, 250}}), w.Rational(0x829D, {{8, 1}}),
                                 c.fault, w.Rational(0x920A, {{50, 1}}), w.Short(0xA002, {640})}}),
             w.Ascii(0x0131, "after")}}));
    // The scan still succeeds without an error text. What stood before the fault is kept, the two
    // entries after it stay at their initial values, and the parent directory goes on to its next
    // entry.
    EXPECT_EQ(scanner.Record().ErrorText, "<none>");
    EXPECT_DOUBLE_EQ(scanner.Record().ExposureTime, 1.0 / 250);
    EXPECT_DOUBLE_EQ(scanner.Record().FNumber, 8.0);
    EXPECT_EQ(scanner.Record().FocalLength, -1.0);
    EXPECT_EQ(scanner.Record().Width, -1);
    EXPECT_NE(scanner.Record().TagListing.find("\r\nSoftware = \"after\""), std::string::npos);
  }
}

TEST_F(DecodeDirectoryTest, SubDirectoryOffsetsThatLoopBackEnd) {
  const Writer w(ByteOrder::Little);
  // Both pointers lead back to the first directory at TIFF offset 8.
  ASSERT_TRUE(
      ScanJpeg(w, {{w.Ascii(0x0110, "Loop"), w.Raw(0x8769, 4, 1, 8), w.Raw(0x8825, 4, 1, 8)}}));
  EXPECT_EQ(scanner.Record().Model, "Loop");
  // With two pointers back, each visit can start two more, so unlimited following would not end
  // and even a depth limit lets the listing double per level. The bound proves an end without
  // fixing the number of visits.
  EXPECT_LT(scanner.Record().TagListing.size(), 100000u);
}

TEST_F(DecodeDirectoryTest, SecondDirectoryIsNotRead) {
  const Writer w(ByteOrder::Little);
  Directory first{{w.Ascii(0x0110, "Main")}};
  first.Next = std::make_shared<Directory>(std::vector<Entry>{w.Ascii(0x010F, "Thumb")});
  ASSERT_TRUE(ScanJpeg(w, first));
  EXPECT_EQ(scanner.Record().Make, "");
  EXPECT_EQ(scanner.Record().TagListing, "\r\nModel = \"Main\"");
}

TEST_F(DecodeDirectoryTest, GpsDirectoryConversions) {
  const Writer w(ByteOrder::Big);
  // The latitude's 305/10 minutes are 30.5, and the half minute is carried over as 30 seconds.
  ASSERT_TRUE(ScanJpeg(
      w,
      {{w.Pointer(0x8825, {{w.Ascii(0x0001, "N"), w.Rational(0x0002, {{37, 1}, {305, 10}, {0, 1}}),
                            w.Rational(0x0004, {{127, 1}, {2, 1}, {15, 1}}),
                            w.Rational(0x0007, {{14, 1}, {5, 1}, {3, 1}}), w.Short(0x0005, {0}),
                            w.Ascii(0x0110, "not stored")}})}}));
  // The offset is 8 for the TIFF header plus 2 + 12 + 4 for a directory of one entry. Tag names
  // depend on the directory: 0x0001 is InteroperabilityIndex in the first one and GPSLatitudeRef
  // here, and 0x0110 has no meaning here, so it must not reach Model.
  EXPECT_EQ(scanner.Record().TagListing,
            "\r\nGPSInfo = 26"  // the sub-directory's offset
            "\r\nGPSLatitudeRef = \"N\""
            "\r\nGPSLatitude = 37 Degrees 30 Minutes 30 Seconds"
            "\r\nGPSLongitude = 127 Degrees 2 Minutes 15 Seconds"
            "\r\nGPSTimeStamp = 14:5:3"
            "\r\nGPSAltitudeRef = Sealevel (0)"
            "\r\nUnknown = \"not stored\"");
  EXPECT_EQ(scanner.Record().Model, "");
}

}  // namespace
}  // namespace framara
