#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/ChromaSampling.h"
#include "codec/ColourProfiles.h"
#include "codec/JpegMarkers.h"
#include "imaging/PixelGrid.h"

namespace framara {

// Decodes one JPEG file at full size (fancy upsampling, the library's default DCT) into the
// pixel layout, in colour or as the file's own luminance. Every failure is a UserError that
// names the file: "Cannot open file %s" for a path that names no regular file or cannot be
// opened (a FIFO or a device is never waited on), a sentence for each kind of picture it
// cannot frame (12-bit, lossless, CMYK) and for data it cannot read, a size check before any
// pixel memory is taken, and a work budget for the scans of a progressive picture, checked as
// each scan begins.
class JpegDecoder {
 public:
  // Opens the file and reads its header.
  explicit JpegDecoder(const std::string& path);
  // Reads the header from `file`, which the caller opened on `path` and keeps open while the
  // decoder lives; the decoder reads from the file's current position.
  JpegDecoder(std::FILE* file, const std::string& path);
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // The size of the decoded picture: the file's, or its scaled size after ScaleTo.
  int Width() const;
  int Height() const;

  // Decodes at eighths / 8 of the full size (1 to 8) by the library's scaled inverse DCT, each
  // side rounded up; the file's data is still read and checked whole. Call before the decode
  // starts. A scaled decode skips no rows' pixel work in SkipRows.
  void ScaleTo(int eighths);
  // The bytes the library holds while it decodes this picture, known from the header: for a
  // file of several scans (a progressive one) the coefficients of the whole picture, read
  // before the first row comes out; for any file the rows of samples it works on.
  std::int64_t WorkingBytes() const;

  // The APP1, APP2 and APP14 markers before the picture data, in file order; their payloads
  // live as long as the decoder.
  std::vector<JpegMarker> Markers() const;

  // How the decode turns the file's colours into pixels, for an output in `colour`, gray or
  // not (PlanPictureColours): a CMYK or YCCK file and a gray one with their profile come out in
  // sRGB by default. Set before the decode starts.
  void SetOutputColour(OutputColour colour, bool grayOutput);
  // The colour profile that describes the pixels the decode gives, if any.
  const std::optional<std::string>& PixelProfile() const;

  // What the library warned of while reading the file, as a sentence naming the file, or
  // empty when it read the file without a warning. The picture is decoded all the same: data
  // that stops before the picture is complete (the file was cut short, or a scan's data ended
  // early) says so, its missing part filled in gray; any other warning (damaged data, such as
  // a bad Huffman code) gives the library's reason. The first warning is told. Known once the
  // decode has read the data, after DecodeInto or FinishRows.
  std::string Warning() const;

  // Decodes the picture into `target` with its top-left pixel at (x, y). What falls outside
  // the target is clipped; a gray decode fills blue, green and red with the file's own
  // luminance. The target's filler bytes are never touched. Call once.
  void DecodeInto(TPixelGrid& target, int x, int y, bool grayscale);

  // The same decode read row by row instead, for a reader that holds only a few rows:
  // StartRows once, then for each row from the top ReadRow (colour, 3 * Width() bytes) or
  // ReadRowInto, or SkipRows for rows the reader never needs, then FinishRows, which skips
  // the rows not read and checks the file to its end, or EndRows. Use either this or
  // DecodeInto, once.
  void StartRows(bool grayscale = false);
  void ReadRow(std::uint8_t* row);
  // The next row placed with its first pixel at column x of `targetRow`, a row of
  // `targetWidth` pixels, clipped to it; a gray decode fills blue, green and red with the
  // luminance. Without a target row the row is decoded and dropped.
  void ReadRowInto(std::uint8_t* targetRow, int targetWidth, int x);
  // Passes over the next `count` rows (at most to the last), cheaper than decoding them where
  // the library can skip their pixel work, while their data is still read and checked as a
  // decode reads it; the rows read after them are the same as a decode of every row gives.
  void SkipRows(int count);
  void FinishRows();
  // Ends a decode at the reader's last row, as DecodeInto ends at its target's: with rows left
  // the rest of the file is not read, else the file is checked to its end as FinishRows does.
  void EndRows();

  struct State;

 private:
  void Begin(std::FILE* file);

  std::unique_ptr<State> state_;
};

// The Huffman tables of an encoded picture: the standard ones, or tables made for the picture,
// which make the file a few per cent smaller but have the library hold the coefficients of
// the whole picture until it ends (6 bytes a pixel in full colour resolution, 3 at 4:2:0).
// BySize makes them while that memory stays within kMaxOptimisedTableBytes.
enum class HuffmanTables { Standard, Optimised, BySize };

// 24 MiB: optimised tables for every screen size (4 megapixels at full colour resolution,
// 2560 x 1600 and below, 8 at 4:2:0) while a full-size camera picture, from 12 megapixels,
// keeps the few rows a streamed encode holds.
inline constexpr std::int64_t kMaxOptimisedTableBytes = std::int64_t{24} << 20;

// How a picture is written: the quality (the library keeps it within 1..100), the grayscale
// colour space, the colour sampling, the Huffman tables, progressive or sequential (a
// progressive picture always has optimised tables and the whole picture's coefficients held),
// and the markers written after the library's own: an Exif block (APP1 payload) and the colour
// profile's APP2 chunks. Empty markers are not written.
struct EncodeSettings {
  static EncodeSettings Plain(int quality, bool grayscale = false) {
    EncodeSettings settings;
    settings.Quality = quality;
    settings.Grayscale = grayscale;
    return settings;
  }

  int Quality = 0;
  bool Grayscale = false;
  ChromaSampling Sampling;
  HuffmanTables Tables = HuffmanTables::Standard;
  bool Progressive = false;
  std::string ExifPayload;
  std::vector<std::string> IccChunks;
};

// Encodes a picture of width x height as a JPEG into `stream`, row by row from the top: library
// defaults, then the settings; a baseline sequential picture unless it is progressive. A library
// error raises "Out of memory" or "The framed picture cannot be written as a JPEG file (W x H)".
class JpegEncoder {
 public:
  JpegEncoder(std::FILE* stream, int width, int height, const EncodeSettings& settings);
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // The next `count` rows, 3 * width bytes each in the pixel layout.
  void WriteRows(std::uint8_t* const* rows, int count);
  // Completes the file once every row is written.
  void Finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The memory of the whole-picture coefficient buffer that optimised tables or progressive
// scans of a width x height picture take: two bytes a coefficient, 64 a block, every block of
// each component at its sampling. And whether the settings give that picture optimised tables.
std::int64_t CoefficientBytes(const EncodeSettings& settings, int width, int height);
bool UsesOptimisedTables(const EncodeSettings& settings, int width, int height);

// The whole picture through a JpegEncoder.
void EncodeJpeg(const TPixelGrid& picture, std::FILE* stream, const EncodeSettings& settings);

}  // namespace framara
