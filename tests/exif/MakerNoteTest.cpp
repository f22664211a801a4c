// The maker notes: the table each make chooses, the note layouts, and notes that cannot be
// walked.
#include <gtest/gtest.h>

#include "ExifFixture.h"
#include "exif/ExifReader.h"
#include "exif/MakerNotes.h"

namespace framara {
namespace {

using fixture::ByteOrder;
using fixture::Directory;
using fixture::Entry;
using fixture::Maker;
using fixture::Writer;

class MakerNoteTest : public ::testing::Test {
 protected:
  // One scanner serves all scans of a test, so each later scan also shows that nothing of the file
  // before it, such as a listing or a maker name, is left in the record.
  ExifScanner scanner;
};

// Eight makes, two byte orders and two containers give 32 scans. The expected listing depends on
// the make alone, so a byte order or a container that changed a value would fail here.
TEST_F(MakerNoteTest, EachMakeListsItsNoteWithItsTable) {
  struct Case {
    const char* name;
    Maker maker;
    // Every entry of a listing begins with "\r\n", so the text opens with a line break and has
    // none at its end.
    std::string listing;
  };
  const Case cases[] = {
      {"Nikon note with header", Maker::Nikon1, "\r\nQuality = SXGA Normal (5)\r\nUnknown = 7"},
      {"Nikon note without header", Maker::Nikon2,
       "\r\nISOSpeed = 0, 100\r\nLens information = 18.0-70.0(mm)  F3.5-F4.5\r\nUnknown = 7"},
      {"Olympus", Maker::Olympus,
       "\r\nJpegQual = HQ (2)\r\nCameraID = \"OLYMPUS-ID\"\r\nUnknown = 7"},
      {"Casio", Maker::Casio,
       "\r\nQuality = Fine (3)\r\nDigitalZoom = 2X Digital Zoom (65537)"
       "\r\nUnknown = 7"},
      {"Fuji", Maker::Fuji,
       "\r\nVersion = \"0130\"\r\nQuality = \"NORMAL  \"\r\nSharpness = Normal (3)\r\nUnknown = 7"},
      {"Canon", Maker::Canon,
       "\r\nExposureInfo1 = 0, 2, 0, 4, 1, 0\r\nImageType = \"IMG:PowerShot JPEG\"\r\nUnknown = 7"},
      {"Seiko", Maker::Seiko, "\r\nJpegQuality = 2\r\nUnknown = 7"},
      {"Sanyo", Maker::Sanyo, "\r\nMacro = 1\r\nUnknown = 7"},
  };
  for (const Case& c : cases) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
      for (const bool tiff : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (order == ByteOrder::Big ? " MM" : " II") +
                     (tiff ? " TIFF" : " JPEG"));
        const Writer w(order);
        const std::string bytes = w.Tiff(fixture::CameraDirectory(w, c.maker));
        ASSERT_TRUE(
            tiff ? scanner.ProcessMemory("a.tif", fixture::TiffFile(bytes))
                 : scanner.ProcessMemory("a.jpg", fixture::Jpeg({fixture::ExifSegment(bytes)})));
        EXPECT_EQ(scanner.Record().MakerNoteListing, c.listing);
        EXPECT_TRUE(scanner.Record().MakerNoteDecoded);
        EXPECT_EQ(scanner.Record().MakerName, fixture::MakeOf(c.maker));
        // The Fuji note is little-endian; the Exif data's own order is back afterwards.
        EXPECT_EQ(scanner.State().BigEndian, order == ByteOrder::Big);
      }
    }
  }
}

// Builds a camera JPEG whose note is the last entry of the Exif directory (tag 0x8769), after an
// exposure time of 1/30 and an f-number of 28/10. A test can then tell whether a bad note harms
// the values around it. `note` may be any entry, which is how a file without a note is made.
std::string CameraWithNote(const Writer& w, const std::string& make, const Entry& note) {
  return fixture::Jpeg({fixture::ExifSegment(w.Tiff(
      {{w.Ascii(0x010F, make), w.Ascii(0x0110, "Model 1"),
        w.Pointer(0x8769,
                  {{w.Rational(0x829A, {{1, 30}}), w.Rational(0x829D, {{28, 10}}), note}})}}))});
}

TEST_F(MakerNoteTest, MakeMatchesInAnyLetterCase) {
  const Writer w(ByteOrder::Little);
  const Entry note = fixture::MakerNote({"", ByteOrder::Little}, {{w.Short(0x0008, {12})}});
  for (const char* make : {"Canon", "canon inc.", "CANON"}) {
    SCOPED_TRACE(make);
    ASSERT_TRUE(scanner.ProcessMemory("a.jpg", CameraWithNote(w, make, note)));
    EXPECT_EQ(scanner.Record().MakerNoteListing, "\r\nImageNumber = 12");
    // The name is kept as the file spells it; only the choice of the table ignores letter case.
    EXPECT_EQ(scanner.Record().MakerName, make);
  }
  // The same note under a make without a table gives no listing, although the scans just before it
  // filled one in.
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", CameraWithNote(w, "Pentax", note)));
  EXPECT_EQ(scanner.Record().MakerNoteListing, "");
  EXPECT_FALSE(scanner.Record().MakerNoteDecoded);
  EXPECT_EQ(scanner.Record().MakerName, "");
}

TEST_F(MakerNoteTest, NoteThatCannotBeWalkedEndsOnlyTheNote) {
  const Writer w(ByteOrder::Big);
  // Current Olympus notes put a TIFF-like header where the count is looked for.
  std::string olympus = std::string("OLYMPUS\0MM\0\x03\0\x02", 14);
  // The explicit lengths keep the zero bytes at which a plain literal would end. Read big-endian,
  // "MM" is 0x4D4D, a count of 19789. The first entry then takes bytes 10 to 21 of the 26, which
  // leaves four, too few for another.
  olympus += std::string("\x02\x01\0\x03\0\0\0\x01\0\x02\0\0", 12);  // one whole entry
  Entry cut = w.Bytes(0x927C, 7, olympus);
  struct Case {
    const char* name;
    std::string make;
    Entry note;
    std::string listing;
  };
  // The Canon bytes are a two-byte count and one twelve-byte entry. In the cut note the count says
  // 5, but only tag 8 with the value 12 is there, so that entry is listed before the walk fails.
  // With format 0 the count of 1 is right, yet the entry has no usable type and nothing is listed.
  const Case cases[] = {
      // "MM" taken as the count: the bytes after it give one entry, the next one is outside.
      {"Olympus with a new header", "OLYMPUS IMAGING CORP.", cut,
       "\r\nUnknown = \"OLYMPUS.MM................\""},
      {"Casio type 2", "CASIO COMPUTER CO.,LTD.", w.Bytes(0x927C, 7, std::string("QVC\0\0\0", 6)),
       ""},
      {"no note at all", "NIKON", w.Ascii(0x0131, "editor"), ""},
      {"empty note", "SANYO", w.Bytes(0x927C, 7, ""), ""},
      {"note cut after its first entry", "CANON",
       w.Bytes(0x927C, 7, std::string("\0\x05\0\x08\0\x03\0\0\0\x01\0\x0C\0\0", 14)),
       "\r\nImageNumber = 12"},
      {"entry of format 0", "CANON",
       w.Bytes(0x927C, 7, std::string("\0\x01\0\x08\0\0\0\0\0\x01\0\x0C\0\0", 14)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(scanner.ProcessMemory("a.jpg", CameraWithNote(w, c.make, c.note)));
    // A failed note is no error of the file: the scan succeeds, and the model, 1/30 and 28/10 =
    // 2.8 are still read.
    EXPECT_EQ(scanner.Record().ErrorText, "<none>");
    EXPECT_EQ(scanner.Record().Model, "Model 1");
    EXPECT_DOUBLE_EQ(scanner.Record().ExposureTime, 1.0 / 30);
    EXPECT_DOUBLE_EQ(scanner.Record().FNumber, 2.8);
    EXPECT_EQ(scanner.Record().MakerNoteListing, c.listing);
    // A listing may hold the entries read before the failure, so this flag, not a non-empty
    // listing, tells whether the note was walked to its end.
    EXPECT_FALSE(scanner.Record().MakerNoteDecoded);
    EXPECT_EQ(scanner.Record().MakerName, "");
  }
}

TEST_F(MakerNoteTest, NikonLensText) {
  EXPECT_EQ(NikonLens("180/10, 700/10, 35/10, 45/10"), "18.0-70.0(mm)  F3.5-F4.5");
  // A piece without a separator is empty, and the rest stays the whole text.
  EXPECT_EQ(NikonLens("180/10, 700/10"), "18.0-0.0(mm)  F0.0-F70.0");
}

}  // namespace
}  // namespace framara
