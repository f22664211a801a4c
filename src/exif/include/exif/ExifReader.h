#pragma once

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

// The value of a number field that the file did not give.
inline constexpr std::int32_t kNoCount = -1;
inline constexpr double kNoNumber = -1.0;

// What one scan found in a picture file.
struct ExifRecord {
  std::string FileName;
  double FileDate = 0;  // last write, local time, in days since 30 December 1899
  std::int32_t FileSize = kNoCount;
  std::string Make;                // at most kMakeCapacity bytes, zero bytes kept
  std::string Model;               // at most kModelCapacity bytes, zero bytes kept
  std::string DateTime;            // at most kDateTimeCapacity bytes, zero bytes kept
  std::int32_t Height = kNoCount;  // as the Exif data states it
  std::int32_t Width = kNoCount;
  // The picture's own size: from the JPEG frame header, or from a TIFF's first directory.
  std::int32_t PixelHeight = kNoCount;
  std::int32_t PixelWidth = kNoCount;
  std::int32_t Flash = kNoCount;
  double FocalLength = kNoNumber;
  double ExposureTime = kNoNumber;
  double FNumber = kNoNumber;
  double SubjectDistance = kNoNumber;
  double CCDWidth = kNoNumber;
  std::string ErrorText = "<none>";
  std::string MakerNote;
  std::string UserComment;  // the text without its character-code header (UserCommentText)
  std::string TagListing;
  std::string MakerNoteListing;
  bool MakerNoteDecoded = false;
  std::string MakerName;  // the make whose maker note was walked to its end; empty otherwise

  // Sets FileName, FileDate and FileSize when a file of that name exists.
  void SetFileInfo(const std::string& fileName);

  friend bool operator==(const ExifRecord&, const ExifRecord&) = default;
};

// What a file holds, told by its first bytes: a JPEG starts with the start-of-image marker,
// a TIFF file with "II" or "MM" and the number 42 in that byte order.
enum class PictureKind { None, Jpeg, Tiff };

// What the scanner keeps while it reads one file: where the segments it looks for stood and
// the facts about the Exif data that the directory and maker-note decoding share.
struct ExifScanState {
  PictureKind Kind = PictureKind::None;
  // The segments walked, and the number of the Exif APP1, COM, APP13 and APP0 segment among
  // them (the first segment after the start of image is 1); -1 when absent.
  std::int32_t SegmentCount = 0;
  std::int32_t ExifSegment = -1;
  std::int32_t CommentSegment = -1;
  std::int32_t IPTCSegment = -1;
  std::int32_t HeaderSegment = -1;
  bool BigEndian = false;  // the byte order of the Exif data
  // The data that the directory decoding reads: the Exif APP1's two length bytes and payload,
  // or a TIFF file's bytes from offset 8.
  std::string ExifData;
  std::int64_t MakerNoteIndex = 0;  // index of the maker note in ExifData
  double FocalPlaneXResolution = 0;
  double FocalPlaneUnit = 0;  // millimetres per focal-plane resolution unit
  std::int32_t ExifImageWidth = 0;
};

// Error texts of the scan.
inline constexpr std::string_view kNoError = "<none>";
inline constexpr std::string_view kNotExifFile = "Not an EXIF file";
inline constexpr std::string_view kIllegalExif = "Illegal Exif construction";

// Reads the metadata of one picture. Every scan starts afresh, so one scanner may read many
// files one after the other; scanners share nothing, so each thread can run its own.
class ExifScanner {
 public:
  // Scans the picture file, a JPEG or a TIFF file as its content tells, whatever its name.
  // True when metadata was read; otherwise Record().ErrorText tells why, and State().Kind
  // whether the file was a picture at all. Never throws; of a JPEG file it reads only the
  // segments before the image data, wherever the Exif APP1 stands among them.
  bool ProcessFile(const std::string& fileName);
  // The same scan read from a stream the caller opened on the file `fileName`, from its
  // start; the file's date and size are looked up by the name.
  bool ProcessStream(const std::string& fileName, std::istream& stream);
  // The same scan of a file's bytes held in memory, named `fileName`; FileSize is the byte
  // count.
  bool ProcessMemory(const std::string& fileName, std::string_view bytes);

  const ExifRecord& Record() const { return record_; }
  ExifRecord TakeRecord() { return std::move(record_); }
  const ExifScanState& State() const { return state_; }

 private:
  ExifRecord record_;
  ExifScanState state_;
};

// The result of one scan: whether metadata was read (ProcessFile's result), the record, and
// what the file held.
struct ExifScan {
  bool Read = false;
  ExifRecord Record;
  PictureKind Kind = PictureKind::None;
};

// One scan of the file at `path`, of a stream opened on it, or of a file's bytes held in
// memory under that name.
ExifScan ScanExifFile(const std::string& path);
ExifScan ScanExifStream(const std::string& fileName, std::istream& stream);
ExifScan ScanExifMemory(const std::string& fileName, std::string_view bytes);

}  // namespace framara
