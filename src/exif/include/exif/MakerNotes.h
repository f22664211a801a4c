#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"
#include "exif/ExifReader.h"
#include "exif/ExifTags.h"

namespace framara {

extern const std::array<TagTableRow, 11> Nikon1Table;
extern const std::array<TagTableRow, 19> Nikon2Table;
extern const std::array<TagTableRow, 11> Olympus1Table;
extern const std::array<TagTableRow, 26> Casio1Table;
extern const std::array<TagTableRow, 18> Fuji1Table;
extern const std::array<TagTableRow, 14> Canon1Table;
extern const std::array<TagTableRow, 12> Epson1Table;
extern const std::array<TagTableRow, 6> Sanyo1Table;

// Lists the maker note of the record with the table of its camera make into MakerNoteListing,
// reading the note where the scan `state` found it. True when the make is one of the known
// ones and its note was walked to the end, and MakerName is then the make; a note that cannot
// be walked keeps the lines listed before the fault and gives false.
bool ListMakerNote(ExifRecord& record, const ExifScanState& state);

// Lists into `listing` the directory of a maker note whose count lies at `directoryIndex` of
// the note; a value offset o lies at note index valueOrigin + o. Raises ExifDataError when the
// directory leaves the note or holds an entry without a size.
void ListMakerNoteDirectory(std::string& listing, const ByteReader& note,
                            std::span<const TagTableRow> table, std::int64_t directoryIndex,
                            std::int64_t valueOrigin);

// A rendered lens tag of four rationals as "18.0-70.0(mm)  F3.5-F4.5".
std::string NikonLens(const std::string& text);

}  // namespace framara
