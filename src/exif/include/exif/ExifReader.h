#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "exif/ExifTags.h"

namespace framara {

// Capacities of the fixed-size texts of ExifRecord; longer values are cut.
inline constexpr std::size_t kMakeCapacity = 32;
inline constexpr std::size_t kModelCapacity = 40;
inline constexpr std::size_t kDateTimeCapacity = 20;

// What one scan found in a picture file.
struct ExifRecord {
  std::string FileName;
  double FileDate = 0;  // last write, local time, in days since 30 December 1899
  std::int32_t FileSize = -1;
  std::string Make;      // at most kMakeCapacity bytes, zero bytes kept
  std::string Model;     // at most kModelCapacity bytes, zero bytes kept
  std::string DateTime;  // at most kDateTimeCapacity bytes, zero bytes kept
  std::int32_t Height = -1;
  std::int32_t Width = -1;
  std::int32_t Flash = -1;
  double FocalLength = -1.0;
  double ExposureTime = -1.0;
  double FNumber = -1.0;
  double SubjectDistance = -1.0;
  double CCDWidth = -1.0;
  std::string ErrorText = "<none>";
  std::string MakerNote;
  std::string UserComment;
  std::string TagListing;
  std::string MakerNoteListing;
  bool MakerNoteDecoded = false;
  std::string MakerName;  // the make whose maker note was walked to its end; empty otherwise

  // Sets FileName, FileDate and FileSize when a file of that name exists.
  void SetFileInfo(const std::string& fileName);

  friend bool operator==(const ExifRecord&, const ExifRecord&) = default;
};

// One stored segment of a JPEG file: its two length bytes and its payload. The TIFF path keeps
// its header data in the first slot.
struct JpegSegment {
  std::string data;
  std::uint8_t marker = 0;
  std::int32_t size = 0;
};

// What the scanner keeps while it reads one file: the stored segments and the facts about the
// Exif data that the directory and maker-note decoding share.
struct ExifScanState {
  std::array<JpegSegment, 21> Segments;  // slot n (1 to 21) is Segments[n - 1]
  std::int32_t SegmentCount = 0;
  std::int32_t ExifSegment = -1;
  std::int32_t CommentSegment = -1;
  std::int32_t IPTCSegment = -1;
  std::int32_t HeaderSegment = -1;
  bool BigEndian = false;  // the byte order of the Exif data
  std::string ExifData;    // the data that the directory decoding reads
  bool TiffFile = false;
  std::int64_t MakerNoteIndex = 0;  // index of the maker note in ExifData
  double FocalPlaneXResolution = 0;
  double FocalPlaneUnit = 0;  // millimetres per focal-plane resolution unit
  std::int32_t ExifImageWidth = 0;

  JpegSegment& Slot(std::int32_t number) { return Segments[static_cast<std::size_t>(number - 1)]; }
};

inline constexpr std::string_view validHeader{"Exif\0", 5};

// Error texts of the scan.
inline constexpr std::string_view kNoError = "<none>";
inline constexpr std::string_view kNotExifFile = "Not an EXIF file";
inline constexpr std::string_view kIllegalExif = "Illegal Exif construction";

// Reads the metadata of one picture. Every scan starts afresh, so one scanner may read many
// files one after the other; scanners share nothing, so each thread can run its own.
class ExifScanner {
 public:
  // Scans the picture file: JPEG for ".jpg" and ".jpeg", TIFF for ".tif" and ".tiff" (in any
  // letter case). True when metadata was read; otherwise Record().ErrorText tells why. Never
  // throws; reads only the segments before the image data.
  bool ProcessFile(const std::string& fileName);
  // The same scan read from a stream the caller opened on the file `fileName`, from its
  // start; the name chooses the path, and the file's date and size are looked up by it.
  bool ProcessStream(const std::string& fileName, std::istream& stream);
  // The same scan of a file's bytes held in memory; the name chooses the path and FileSize is
  // the byte count.
  bool ProcessMemory(const std::string& fileName, std::string_view bytes);

  const ExifRecord& Record() const { return record_; }
  ExifRecord TakeRecord() { return std::move(record_); }
  const ExifScanState& State() const { return state_; }

 private:
  ExifRecord record_;
  ExifScanState state_;
};

// The result of one scan: whether metadata was read (ProcessFile's result) and the record.
struct ExifScan {
  bool Read = false;
  ExifRecord Record;
};

// One scan of the file at `path`, of a stream opened on it, or of a file's bytes held in
// memory under that name.
ExifScan ScanExifFile(const std::string& path);
ExifScan ScanExifStream(const std::string& fileName, std::istream& stream);
ExifScan ScanExifMemory(const std::string& fileName, std::string_view bytes);

}  // namespace framara
