/*
 * Reports the camera data of picture files as JSON for the exif command. RunExifCommand reads all
 * arguments first, then hands each FILE to ScanPictureFile, which gives either a scan or the
 * reason there is none. A scan goes on to FileReport, which builds one object with JsonObject; a
 * reason goes to standard error and makes the exit status 1. The small Json functions turn the
 * reader's values into JSON text, with null for what is absent. The functions share no state, and
 * the finished objects wait in a string until the whole array is written.
 */
#include "cli/ExifCommand.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include "cli/PrintableText.h"
#include "cli/Version.h"
#include "common/RegularFile.h"
#include "exif/CameraInfo.h"
#include "exif/ExifReader.h"
#include "exif/TextBytes.h"
#include "pipeline/CameraCaption.h"

namespace framara {

namespace {

// Kept apart from the help text because the bad usage errors print it alone.
constexpr std::string_view kExifUsage = "Usage: framara-cli exif [--listing] FILE...\n";

constexpr std::string_view kExifHelp = R"(
Prints one JSON array with an object for each FILE that is a JPEG or a TIFF file, as its
content tells: what the EXIF reader found in it (the camera's make and model, the date,
the exposure, the f-number, the focal length and the other recorded values, null where the
file gives none), the picture's own pixel size, and the caption line the framing would draw
in the margin (null when the picture has no usable camera data).

A FILE that cannot be read or is neither a JPEG nor a TIFF file is left out, named on
standard error with the reason.

  --listing    add every tag read (tagListing) and the maker note's fields
               (makerNoteListing), one string a line.
  -h, --help   show this text.
  --version    show the version.

Exit status: 0 when every FILE was reported, 1 when one was left out, 2 for bad usage.
)";

// A JSON string of stored bytes: valid UTF-8 stays, every other byte b is the code point b.
std::string JsonString(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char c : TextBytesAsUtf8(bytes)) {
    // Compared as an unsigned byte: where char is signed, the bytes of a multi-byte UTF-8
    // character would be negative, count as below 0x20 and be escaped one by one.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '"' || byte == '\\') {
      json += {'\\', c};
    } else if (byte < 0x20 || byte == 0x7F) {
      json += {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// The shortest decimal that reads back as the same double; null when not finite.
std::string JsonNumber(double value) {
  // JSON has no way to write an infinity or a NaN.
  if (!std::isfinite(value)) return "null";
  // The shortest form of a double has at most 24 characters, as in -1.7976931348623157e+308, so
  // to_chars has room and its error code needs no test.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating NUL; the end of the number is where result.ptr points.
  return std::string(text, result.ptr);
}

// The lines of a listing, each of which begins with CR LF.
std::string JsonLines(std::string_view listing) {
  constexpr std::string_view kBreak = "\r\n";
  std::string json = "[";
  // For "\r\nA\r\nB" the breaks are at 0 and 3, and the two rounds take "A" and "B". Text before
  // the first break is dropped, and a listing without a break gives [].
  std::size_t at = listing.find(kBreak);
  while (at != std::string_view::npos) {
    const std::size_t next = listing.find(kBreak, at + kBreak.size());
    const std::size_t end = next == std::string_view::npos ? listing.size() : next;
    if (json.size() > 1) json += ", ";
    json += JsonString(listing.substr(at + kBreak.size(), end - at - kBreak.size()));
    at = next;
  }
  return json + "]";
}

// Collects the members of one object in the order they are added. The opening brace is written
// with the first key, so Text needs at least one Add before it. Nothing is escaped here: a key
// must be plain text and a value must be JSON already.
class JsonObject {
 public:
  void Add(std::string_view key, const std::string& json) {
    text_.append(text_.empty() ? "{\"" : ", \"").append(key).append("\": ").append(json);
  }
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_;
};

// A text field: null when the file gave nothing.
std::string JsonText(std::string_view bytes) {
  return bytes.empty() ? "null" : JsonString(bytes);
}
std::string JsonCount(std::int32_t value) {
  return value == kNoCount ? "null" : std::to_string(value);
}
std::string JsonValue(double value) {
  return value == kNoNumber ? "null" : JsonNumber(value);
}

std::string FileReport(const std::string& file, const ExifScan& scan, bool listing) {
  const CameraInfo record = CameraInfoOf(scan);
  const ExifRecord& info = scan.Record;
  const std::optional<std::string> caption = CameraCaptionText(record);
  JsonObject object;
  object.Add("file", JsonString(file));
  object.Add("valid", record.Valid ? "true" : "false");
  object.Add("errorText", scan.Read ? "null" : JsonString(info.ErrorText));
  object.Add("make", JsonText(info.Make));
  object.Add("model", JsonText(info.Model));
  object.Add("dateTime", JsonText(info.DateTime));
  object.Add("userComment", JsonText(info.UserComment));
  object.Add("width", JsonCount(info.Width));
  object.Add("height", JsonCount(info.Height));
  object.Add("pixelWidth", JsonCount(info.PixelWidth));
  object.Add("pixelHeight", JsonCount(info.PixelHeight));
  object.Add("flash", JsonCount(info.Flash));
  object.Add("fileSize", JsonCount(info.FileSize));
  object.Add("focalLength", JsonValue(info.FocalLength));
  object.Add("exposureTime", JsonValue(info.ExposureTime));
  object.Add("fNumber", JsonValue(info.FNumber));
  object.Add("subjectDistance", JsonValue(info.SubjectDistance));
  object.Add("ccdWidth", JsonValue(info.CCDWidth));
  object.Add("makerNoteDecoded", info.MakerNoteDecoded ? "true" : "false");
  object.Add("makerName", JsonText(info.MakerName));
  // An absent caption gives null, while an empty one would give "", unlike the fields that go
  // through JsonText.
  object.Add("caption", caption ? JsonString(*caption) : "null");
  if (listing) {
    object.Add("tagListing", JsonLines(info.TagListing));
    object.Add("makerNoteListing", JsonLines(info.MakerNoteListing));
  }
  return object.Text();
}

// The scan of the picture file at `path`, or why it cannot be read as one.
std::variant<ExifScan, std::string> ScanPictureFile(const std::string& path) {
  std::error_code refusal;
  const FileHandle file = OpenRegularFile(path, refusal);
  if (!file) return refusal ? refusal.message() : "not a regular file";
  // The buffer and the stream work on the handle, so they are declared after it and are gone
  // before it is closed.
  FileReadBuffer buffer(file.get());
  std::istream stream(&buffer);
  ExifScan scan = ScanExifStream(path, stream);
  // Tested before the kind, so that a disk error in the middle of a file is not told as a wrong
  // file type. EIO stands in when errno is 0, whose text would speak of success.
  if (std::ferror(file.get())) return std::strerror(errno != 0 ? errno : EIO);
  if (scan.Kind != PictureKind::None) return scan;
  return std::string(scan.Record.FileSize == 0 ? "the file is empty" : "not a JPEG or TIFF file");
}

}  // namespace

int RunExifCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  bool listing = false;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // A lone "-" and an empty argument count as FILE names here; neither is an option.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--listing") {
      listing = true;
    } else if (argument == "--help" || argument == "-h") {
      // Ends the command at once, so FILEs already collected are not opened; an unknown option
      // standing before --help is still reported first.
      out << kExifUsage << kExifHelp;
      return 0;
    } else if (argument == "--version") {
      out << cli::kVersionLine;
      return 0;
    } else {
      err << "framara-cli exif: unknown option " << cli::PrintableText(argument) << "\n"
          << kExifUsage;
      return 2;
    }
  }
  if (files.empty()) {
    err << "framara-cli exif: no FILE given\n" << kExifUsage;
    return 2;
  }
  // The array is written whole at the end, so that the failures told on the way never stand
  // inside it on a terminal.
  int status = 0;
  std::string reports;
  for (const std::string& file : files) {
    const std::variant<ExifScan, std::string> scan = ScanPictureFile(file);
    if (const std::string* failure = std::get_if<std::string>(&scan)) {
      err << "framara-cli exif: " << cli::PrintableText(file) << ": " << *failure << "\n";
      status = 1;
      continue;
    }
    reports.append(reports.empty() ? "\n  " : ",\n  ");
    reports.append(FileReport(file, std::get<ExifScan>(scan), listing));
  }
  // When every FILE was left out this writes an empty array, still valid JSON, and the status
  // tells of the failures.
  out << "[" << reports << "\n]\n";
  return status;
}

}  // namespace framara
