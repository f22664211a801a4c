#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace framara {

// A routine that turns the rendered text of a tag into its listing text.
using TagConversion = std::string (*)(const std::string&);

// One row of a tag table: the tag id, its listing name, its value list ("0:Off,1:On", may be
// empty) and an optional conversion routine.
struct TagTableRow {
  std::uint16_t Tag;
  std::string_view Name;
  std::string_view Values;
  TagConversion Convert;
};

// The first directory and the Exif and Interoperability sub-directories; the last row (tag 0,
// empty name) only ends the table.
extern const std::array<TagTableRow, 87> ExifTagTable;
// The GPS sub-directory.
extern const std::array<TagTableRow, 27> GpsTagTable;

// The first row of the table with that tag id, or null when the table lacks it. Tag 0 finds
// the closing row of ExifTagTable, whose name is empty.
const TagTableRow* FindTag(std::span<const TagTableRow> table, std::uint16_t tag);

}  // namespace framara
