#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "exif/ExifReader.h"
#include "exif/ExifTags.h"

namespace framara {

// The camera make of the last maker note that was walked without fault; empty otherwise.
extern std::string gblUCMaker;

extern const std::array<TTagTable, 11> Nikon1Table;
extern const std::array<TTagTable, 19> Nikon2Table;
extern const std::array<TTagTable, 11> Olympus1Table;
extern const std::array<TTagTable, 26> Casio1Table;
extern const std::array<TTagTable, 18> Fuji1Table;
extern const std::array<TTagTable, 14> Canon1Table;
extern const std::array<TTagTable, 12> epson1Table;
extern const std::array<TTagTable, 6> Sanyo1Table;

// Lists the maker note of `info` with the table of its camera make into MakerNoteListing.
// True when the make is one of the known ones and its note was walked to the end; a note that
// cannot be walked keeps the lines listed before the fault and gives false.
bool ReadMSData(TImageInfo& info);

// Lists the directory of a maker note whose count lies at `directoryIndex` of the note; a
// value offset o lies at note index valueOrigin + o. Raises ExifDataError when the directory
// leaves the note or holds an entry without a size.
void ProcessHWSpecific(TImageInfo& info, std::string_view note, std::span<const TTagTable> table,
                       std::int64_t directoryIndex, std::int64_t valueOrigin);

// A rendered lens tag of four rationals as "18.0-70.0(mm)  F3.5-F4.5".
std::string NikonLens(const std::string& text);

}  // namespace framara
