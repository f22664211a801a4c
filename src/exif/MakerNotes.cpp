/*
 * Lists the private maker notes that several camera makes store in Exif data. ListMakerNote picks
 * a layout from the make and the note's first bytes, works out where value offsets count from, and
 * passes the layout's table to ListMakerNoteDirectory. That function walks the 12-byte entries,
 * finds each tag's row and appends a line to the listing. The tables carry the per-make knowledge:
 * a display name, an optional list of value names and an optional conversion routine.
 */
#include "exif/MakerNotes.h"

#include "common/ByteOrder.h"
#include "exif/ExifValues.h"

namespace framara {

// clang-format off
constexpr std::array<TagTableRow, 11> Nikon1Table{{
    {0x0002, "FamilyID", "", nullptr},
    {0x0003, "Quality", "1:Vga Basic,2:Vga Normal,3:Vga Fine,4:SXGA Basic,5:SXGA Normal,6:SXGA Fine,10:2 Mpixel Basic,11:2 Mpixel Normal,12:2 Mpixel Fine", nullptr},
    {0x0004, "ColorMode", "1:Color,2:Monochrome", nullptr},
    {0x0005, "ImageAdjustment", "0:Normal,1:Bright+,2:Bright-,3:Contrast+,4:Contrast-.", nullptr},
    {0x0006, "ISOSpeed", "0:ISO80,2:ISO160,4:ISO320,5:ISO100", nullptr},
    {0x0007, "WhiteBalance", "0:Auto,1:Preset,2:Daylight,3:Incandescense,4:Fluorescence,5:Cloudy,6:SpeedLight", nullptr},
    {0x0008, "Focus", "", nullptr},
    {0x0009, "Skip", "", nullptr},
    {0x000A, "DigitalZoom", "", nullptr},
    {0x000B, "Converter", "0:Not used,1:Used", nullptr},
    {0x0F00, "Skip", "", nullptr},
}};

// The array size has to equal the number of rows: extra rows fail to compile, while a size set too
// high adds zeroed rows at the end with tag 0.
constexpr std::array<TagTableRow, 19> Nikon2Table{{
    {0x0001, "FamilyID", "", nullptr},
    {0x0002, "ISOSpeed", "", nullptr},
    {0x0003, "ColorMode", "", nullptr},
    {0x0004, "Quality", "", nullptr},
    {0x0005, "WhiteBalance", "", nullptr},
    {0x0006, "ImageSharpening", "", nullptr},
    {0x0007, "FocusMode", "", nullptr},
    {0x0008, "FlashSetting", "", nullptr},
    {0x000A, "Skip", "", nullptr},
    {0x000F, "DigitalZoom", "", nullptr},
    {0x0010, "Skip", "", nullptr},
    {0x0080, "ImageAdjustment", "", nullptr},
    {0x0082, "Adapter", "", nullptr},
    {0x0084, "Lens information", "", NikonLens},
    {0x0085, "ManualFocusDistance", "", nullptr},
    {0x0086, "DigitalZoom", "", nullptr},
    {0x0088, "AFFocusPosition", "", nullptr},
    {0x0089, "Mode", "", nullptr},
    {0x0F00, "Skip", "", nullptr},
}};

// Value names are matched on the number that RenderValue prints, so JpegQual with the value 2 is
// listed as "HQ (2)".
constexpr std::array<TagTableRow, 11> Olympus1Table{{
    {0x0200, "SpecialMode", "", nullptr},
    {0x0201, "JpegQual", "1:SQ,2:HQ,3:SHQ", nullptr},
    {0x0202, "Macro", "0:Normal,1:Macro", nullptr},
    {0x0203, "Skip", "", nullptr},
    {0x0204, "DigiZoom", "", nullptr},
    {0x0205, "Skip", "", nullptr},
    {0x0206, "Skip", "", nullptr},
    {0x0207, "SoftwareRelease", "", nullptr},
    {0x0208, "PictInfo", "", nullptr},
    {0x0209, "CameraID", "", nullptr},
    {0x0F00, "Skip", "", nullptr},
}};

// Keys are written in decimal, as RenderValue prints integers; a hexadecimal key would never
// match. FlashIntensity 13 gives "Normal (13)".
constexpr std::array<TagTableRow, 26> Casio1Table{{
    {0x0001, "RecordingMode", "1:Single Shutter,2:Panorama,3:Night Scene,4:Portrait,5:Landscape", nullptr},
    {0x0002, "Quality", "1:Economy,2:Normal,3:Fine", nullptr},
    {0x0003, "FocusingMode", "2:Macro,3:Auto Focus,4:Manual Focus,5:Infinity", nullptr},
    {0x0004, "FlashMode", "1:Auto,2:On,3:Off,4:Red Eye Reduction", nullptr},
    {0x0005, "FlashIntensity", "11:Weak,13:Normal,15:Strong", nullptr},
    {0x0006, "ObjectDistance", "", nullptr},
    {0x0007, "WhiteBalance", "1:Auto,2:Tungsten,3:Daylight,4:Fluorescent,5:Shade,129:Manual", nullptr},
    {0x0008, "Skip", "", nullptr},
    {0x0009, "Skip", "", nullptr},
    {0x000A, "DigitalZoom", "65536:Off,65537:2X Digital Zoom", nullptr},
    {0x000B, "Sharpness", "0:Normal,1:Soft,2:Hard", nullptr},
    {0x000C, "Contrast", "0:Normal,1:Low,2:High", nullptr},
    {0x000D, "Saturation", "0:Normal,1:Low,2:High", nullptr},
    {0x000E, "Skip", "", nullptr},
    {0x000F, "Skip", "", nullptr},
    {0x0010, "Skip", "", nullptr},
    {0x0011, "Skip", "", nullptr},
    {0x0012, "Skip", "", nullptr},
    {0x0013, "Skip", "", nullptr},
    {0x0014, "CCDSensitivity", "64:Normal,125:+1.0,250:+2.0,244:+3.0,80:Normal,100:High", nullptr},
    {0x0015, "Skip", "", nullptr},
    {0x0016, "Skip", "", nullptr},
    {0x0017, "Skip", "", nullptr},
    {0x0018, "Skip", "", nullptr},
    {0x0019, "Skip", "", nullptr},
    {0x001A, "Skip", "", nullptr},
}};

constexpr std::array<TagTableRow, 18> Fuji1Table{{
    {0x0000, "Version", "", nullptr},
    {0x1000, "Quality", "", nullptr},
    {0x1001, "Sharpness", "1:Soft,2:Soft,3:Normal,4:Hard,5:Hard", nullptr},
    {0x1002, "WhiteBalance", "0:Auto,256:Daylight,512:Cloudy,768:DaylightColor-fluorescence,769:DaywhiteColor-fluorescence,770:White-fluorescence,1024:Incandenscense,3840:Custom white balance.", nullptr},
    {0x1003, "Color", "", nullptr},
    {0x1004, "Tone", "", nullptr},
    {0x1010, "FlashMode", "0:Auto,1:On,2:Off,3:Red-eye reduction", nullptr},
    {0x1011, "FlashStrength", "", nullptr},
    {0x1020, "Macro", "0:Off,1:On", nullptr},
    {0x1021, "Focusmode", "0:Auto Focus,1:Manual Focus", nullptr},
    {0x1030, "SlowSync", "0:Off,1:On", nullptr},
    {0x1031, "PictureMode", "0:Auto,1:Portrait scene,2:Landscape scene,4:Sports scene,5:Night scene,6:Program AE,256:Aperture prior AE,512:Shutter prior AE,768:Manual exposure", nullptr},
    {0x1032, "Skip", "", nullptr},
    {0x1100, "ContTake/Bracket", "0:Off,1:On", nullptr},
    {0x1200, "Skip", "", nullptr},
    {0x1300, "BlurWarning", "0:No blur warning,1:Blur warning", nullptr},
    {0x1301, "FocusWarning", "0:Auto Focus good,1:Out of focus", nullptr},
    {0x1302, "AEWarning", "0:AE good,1:Over exposure", nullptr},
}};

// Skip rows are what hides a tag. Deleting one does not drop the tag from the listing but shows it
// under the name "Unknown", as happens to a tag such as 0x0005 that has no row.
constexpr std::array<TagTableRow, 14> Canon1Table{{
    {0x0000, "Skip", "", nullptr},
    {0x0001, "ExposureInfo1", "", nullptr},
    {0x0002, "Skip", "", nullptr},
    {0x0003, "Skip", "", nullptr},
    {0x0004, "ExposureInfo2", "", nullptr},
    {0x0006, "ImageType", "", nullptr},
    {0x0007, "FirmwareVersion", "", nullptr},
    {0x0008, "ImageNumber", "", nullptr},
    {0x0009, "OwnerName", "", nullptr},
    {0x000A, "Skip", "", nullptr},
    {0x000C, "CameraSerialNumber", "", nullptr},
    {0x000D, "Skip", "", nullptr},
    {0x000F, "CustomFunctions", "", nullptr},
    {0x0010, "Skip", "", nullptr},
}};

// The lower-case "skip" in the last row works like "Skip" because the name is upper-cased before
// it is compared.
constexpr std::array<TagTableRow, 12> Epson1Table{{
    {0x0200, "Special Mode", "", nullptr},
    {0x0201, "JpegQuality", "", nullptr},
    {0x0202, "Macro", "", nullptr},
    {0x0203, "Skip", "", nullptr},
    {0x0204, "DigiZoom", "", nullptr},
    {0x0209, "CameraID", "", nullptr},
    {0x020A, "Comments", "", nullptr},
    {0x020B, "Width", "", nullptr},
    {0x020C, "Height", "", nullptr},
    {0x020D, "SoftRelease", "", nullptr},
    {0x0300, "??", "", nullptr},
    {0x0F00, "skip", "", nullptr},
}};

constexpr std::array<TagTableRow, 6> Sanyo1Table{{
    {0x0200, "Special Mode", "", nullptr},
    {0x0201, "JpegQuality", "", nullptr},
    {0x0202, "Macro", "", nullptr},
    {0x0203, "Skip", "", nullptr},
    {0x0204, "DigiZoom", "", nullptr},
    {0x0F00, "DataDump", "", nullptr},
}};
// clang-format on

namespace {

// Where a make's maker note keeps its directory and how its value offsets count.
struct MakerLayout {
  // Each prefix has exactly five letters because FindLayout compares it with the first five of the
  // make: "Fujifilm" matches as "FUJIF", and a make shorter than five letters matches nothing.
  std::string_view MakePrefix;     // first five letters of the make, upper-cased
  std::string_view NoteSignature;  // the note must begin with these bytes
  std::span<const TagTableRow> Table;
  // Byte position in the note of the directory's two-byte entry count; the entries follow right
  // after it.
  std::int64_t DirectoryIndex;
  bool OffsetsFromNote;  // value offsets count from the note's first byte, not from TIFF 0
  bool LittleEndian;     // the note is little-endian whatever the Exif data's order
};

// clang-format off
constexpr std::array<MakerLayout, 8> kMakerLayouts{{
    {"NIKON", "Nikon", Nikon1Table,   8,  false, false},
    {"NIKON", "",      Nikon2Table,   0,  false, false},
    {"OLYMP", "",      Olympus1Table, 8,  false, false},
    {"CASIO", "",      Casio1Table,   0,  false, false},
    {"FUJIF", "",      Fuji1Table,    12, true,  true},
    {"CANON", "",      Canon1Table,   0,  false, false},
    {"SEIKO", "",      Epson1Table,   8,  false, false},
    {"SANYO", "",      Sanyo1Table,   8,  false, false},
}};
// clang-format on

constexpr std::int64_t kJpegBase = 8;
constexpr std::int64_t kTiffToJpegOffset = 16;

// Changes only a to z and so does not depend on the locale; other bytes pass through untouched.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& letter : upper) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  }
  return upper;
}

// The first match wins, and an empty signature matches whatever the note holds. The NIKON row with
// a signature must therefore stay ahead of the one without, or Nikon1Table would never be chosen.
// The result points into the static table, so it stays valid.
const MakerLayout* FindLayout(std::string_view make, std::string_view note) {
  const std::string prefix = UpperAscii(make.substr(0, 5));
  for (const MakerLayout& layout : kMakerLayouts) {
    if (prefix == layout.MakePrefix &&
        note.substr(0, layout.NoteSignature.size()) == layout.NoteSignature) {
      return &layout;
    }
  }
  return nullptr;
}

}  // namespace

void ListMakerNoteDirectory(std::string& listing, const ByteReader& note,
                            std::span<const TagTableRow> table, std::int64_t directoryIndex,
                            std::int64_t valueOrigin) {
  // The count comes from the note itself. Lines are appended as the walk goes on, so an
  // ExifDataError part way leaves the earlier ones in the listing.
  const std::int64_t count = note.U16(directoryIndex);
  for (std::int64_t i = 0; i < count; ++i) {
    const DirectoryEntry entry = ReadDirectoryEntry(note, directoryIndex + 2 + 12 * i, valueOrigin);
    const TagTableRow* row = FindTag(table, entry.Tag);
    const std::string_view name = row != nullptr ? row->Name : "Unknown";
    // The test comes after the entry has been read, so a skipped tag still has to be readable.
    if (UpperAscii(name) == "SKIP") continue;
    // The first row of a table never has its routine applied, though its value names still are. A
    // row that needs a routine must therefore not be placed first; NikonLens sits in the 14th row
    // of its table.
    const bool convert = row != nullptr && row != table.data();
    listing += ListingLine(name, EntryText(entry, row, convert));
  }
}

bool ListMakerNote(ExifRecord& record, const ExifScanState& state) {
  const MakerLayout* layout = FindLayout(record.Make, record.MakerNote);
  if (layout == nullptr) return false;
  // For PictureKind::Tiff and a MakerNoteIndex of 500, noteOffset is 500 + 16 - 8 = 508. Value
  // offsets that count from TIFF 0 become positions in the note by subtracting it, hence the
  // negative origin below: an offset of 600 is read at byte 92 of the note.
  const std::int64_t noteIndex =
      state.MakerNoteIndex + (state.Kind == PictureKind::Tiff ? kTiffToJpegOffset : 0);
  const std::int64_t noteOffset = noteIndex - kJpegBase;
  try {
    // The note takes the byte order of the Exif data unless its layout fixes little-endian, as the
    // Fuji row does.
    const ByteReader note(record.MakerNote,
                          layout->LittleEndian ? ByteOrder::Little : BigEndianIf(state.BigEndian));
    ListMakerNoteDirectory(record.MakerNoteListing, note, layout->Table, layout->DirectoryIndex,
                           layout->OffsetsFromNote ? 0 : -noteOffset);
  } catch (const ExifDataError&) {
    // A note that cannot be walked ends only its own listing; the scan keeps its result.
    return false;
  }
  // Set only once the whole directory has been walked, so a note that fails part way adds no maker
  // name.
  record.MakerName = record.Make;
  return true;
}

// Expects four fractions, two focal lengths and then two apertures: 280/10, 700/10, 35/10 and
// 45/10 give "28.0-70.0(mm)  F3.5-F4.5". The row's value list has to stay empty, since RenderValue
// would otherwise wrap each fraction in brackets and SplitFractions would read them all as 0.0.
std::string NikonLens(const std::string& text) {
  const std::vector<double> lens = SplitFractions(text, 4);
  return FormatText("%0.1f-%0.1f(mm)  F%0.1f-F%0.1f", lens[0], lens[1], lens[2], lens[3]);
}

}  // namespace framara
