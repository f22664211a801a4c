#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CaptionGlyph.h"

namespace framara {

// What a change to a file or folder shows: that it is absent, or its identity, size and times.
struct PathState {
  std::string Path;
  bool Exists = false;
  std::uint64_t Device = 0, Inode = 0, Size = 0;
  std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
  std::int64_t ChangedSeconds = 0, ChangedNanoseconds = 0;

  bool operator==(const PathState&) const = default;
};

PathState StateOf(const std::string& path);

// What the caption font's resolution and rendering depend on besides the code: the pixel
// size, the configuration file asked for, the environment fontconfig and FreeType read, and
// the state of every file and folder they read.
struct CaptionFontFingerprint {
  std::string Setting;
  std::vector<PathState> Paths;

  bool operator==(const CaptionFontFingerprint&) const = default;
};

// The fingerprint as it stands now, over the renderer's sources.
CaptionFontFingerprint CurrentFingerprint(const std::string& configFile, int pixelSize,
                                          const std::vector<std::string>& sources);

// What one run learnt of the caption font, kept for the next: whether there is a face, its
// ascent and the glyphs rendered so far, under the fingerprint they were made with.
struct CaptionFontRecord {
  CaptionFontFingerprint Fingerprint;
  bool Found = false;
  int Ascent = 0;
  std::map<char32_t, CaptionGlyph> Glyphs;

  bool operator==(const CaptionFontRecord&) const = default;
};

// The cache file's bytes, and the record they hold; nothing for bytes that are not exactly a
// record of this format (cut short, altered, or made by another version), with every length
// checked before it is used.
// The cache file ends in this checksum of the bytes before it (64-bit FNV-1a), which tells a
// file altered after it was written from the one written.
std::uint64_t CaptionFontChecksum(std::span<const std::uint8_t> bytes);
std::string EncodeCaptionFontRecord(const CaptionFontRecord& record);
std::optional<CaptionFontRecord> DecodeCaptionFontRecord(std::span<const std::uint8_t> bytes);

// framara/caption-font in $XDG_CACHE_HOME, else in ~/.cache; empty when neither is known.
std::string CaptionFontCachePath();

// The record in the cache file when its fingerprint is the current one for this font;
// nothing when the file is missing, unreadable, not a record or out of date.
std::optional<CaptionFontRecord> LoadCaptionFontRecord(const std::string& cachePath,
                                                       const std::string& configFile,
                                                       int pixelSize);
// Replaces the cache file with the record at once (never half-written); a cache that cannot
// be written is left as it is, silently.
void StoreCaptionFontRecord(const std::string& cachePath, const CaptionFontRecord& record);

}  // namespace framara
