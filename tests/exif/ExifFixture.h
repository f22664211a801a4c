#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Builds the bytes of TIFF directories, Exif segments, JPEG and TIFF files and maker notes,
// so that every test file is made by code.
namespace framara::fixture {

enum class ByteOrder { Little, Big };

struct Directory;

// One directory entry. A value of at most 4 bytes sits in the entry; a longer one is placed
// after the directory and the entry holds its offset.
struct Entry {
  std::uint16_t Tag = 0;
  std::uint16_t Format = 0;
  std::uint32_t Count = 0;
  std::string Value;
  std::shared_ptr<Directory> SubDirectory;  // the entry holds this directory's offset
  // A value whose bytes depend on the TIFF offset where it lands (a maker note).
  std::function<std::string(std::uint32_t offset)> PlacedValue;
  bool RawField = false;  // `Value` is the entry's 4-byte field as it stands
};

struct Directory {
  Directory(std::vector<Entry> entries = {}, std::shared_ptr<Directory> next = nullptr)
      : Entries(std::move(entries)), Next(std::move(next)) {}
  std::vector<Entry> Entries;
  std::shared_ptr<Directory> Next;  // the directory that follows, as a thumbnail's would
};

// Makes entries whose numbers are written in one byte order.
class Writer {
 public:
  explicit Writer(ByteOrder order) : order_(order) {}
  ByteOrder Order() const { return order_; }

  std::string U16(std::uint16_t value) const;
  std::string U32(std::uint32_t value) const;

  // ASCII with its closing zero byte counted.
  Entry Ascii(std::uint16_t tag, std::string_view text) const;
  // Bytes of any one-byte format as they stand, counted as they are (padding included).
  Entry Bytes(std::uint16_t tag, std::uint16_t format, std::string_view bytes) const;
  Entry Short(std::uint16_t tag, std::vector<std::uint16_t> values) const;
  Entry Long(std::uint16_t tag, std::uint32_t value) const;
  Entry Rational(std::uint16_t tag, std::vector<std::pair<std::int32_t, std::int32_t>> values,
                 std::uint16_t format = 5) const;
  // An entry with any format and count whose 4-byte field is `field`.
  Entry Raw(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
            std::uint32_t field) const;
  Entry Pointer(std::uint16_t tag, Directory directory) const;

  // The directory's bytes placed at TIFF offset `offset`: the directory first, then its
  // values and sub-directories.
  std::string Layout(const Directory& directory, std::uint32_t offset) const;
  // "II" or "MM", 42, offset 8, then the first directory.
  std::string Tiff(const Directory& first) const;

 private:
  ByteOrder order_;
};

// A maker note: `header` bytes, then a directory in `order`, whose value offsets count from
// TIFF offset 0 or, when `offsetsFromNote`, from the note's first byte.
struct MakerNoteLayout {
  std::string Header;
  ByteOrder Order;
  bool OffsetsFromNote = false;
};
Entry MakerNote(const MakerNoteLayout& layout, Directory directory);

// Segment of a JPEG file: 0xFF, the marker, the big-endian length, the payload.
std::string Segment(std::uint8_t marker, std::string_view payload);
// An APP1 segment with the Exif header before the TIFF bytes.
std::string ExifSegment(std::string_view tiff);
// Start of image, the segments, a start of scan with a little image data, end of image.
std::string Jpeg(const std::vector<std::string>& segments);
// A TIFF file padded with zero bytes to 4096 bytes.
std::string TiffFile(std::string tiff);

// The makes with a maker note of their own; Nikon has two note layouts.
enum class Maker { Nikon1, Nikon2, Olympus, Casio, Fuji, Canon, Seiko, Sanyo };

struct CameraFile {
  std::string Name;  // a file name with the right extension
  std::string Bytes;
};

// A typical camera picture: Make, Model, DateTime, an Exif sub-directory with ExposureTime
// 1/125, FNumber 56/10, the image size and a maker note of the make's layout.
Directory CameraDirectory(const Writer& writer, Maker maker);
std::string MakeOf(Maker maker);
std::string ModelOf(Maker maker);
// Every maker in both byte orders as JPEG, and some as TIFF files.
std::vector<CameraFile> CameraFiles();

}  // namespace framara::fixture
