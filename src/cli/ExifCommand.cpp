#include "cli/ExifCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "cli/PrintableText.h"
#include "cli/Version.h"
#include "exif/CameraInfo.h"
#include "exif/ExifReader.h"
#include "exif/TextBytes.h"
#include "pipeline/CameraCaption.h"

namespace framara {

namespace {

constexpr std::string_view kExifUsage = "Usage: framara-cli exif [--listing] FILE...\n";

constexpr std::string_view kExifHelp = R"(
Prints one JSON array with an object for each FILE (a JPEG or a TIFF file): what the EXIF
reader found in it (the camera's make and model, the date, the exposure, the f-number, the
focal length and the other recorded values) and the caption line the framing would draw in
the margin (null when the picture has no usable camera data).

  --listing    add every tag read (tagListing) and the maker note's fields
               (makerNoteListing), one string a line.
  -h, --help   show this text.
  --version    show the version.
)";

// A JSON string of stored bytes: valid UTF-8 stays, every other byte b is the code point b.
std::string JsonString(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char c : TextBytesAsUtf8(bytes)) {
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
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The lines of a listing, each of which begins with CR LF.
std::string JsonLines(std::string_view listing) {
  constexpr std::string_view kBreak = "\r\n";
  std::string json = "[";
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

class JsonObject {
 public:
  void Add(std::string_view key, const std::string& json) {
    text_.append(text_.empty() ? "{\"" : ", \"").append(key).append("\": ").append(json);
  }
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_;
};

std::string FileReport(const std::string& file, bool listing) {
  const ExifScan scan = ScanExifFile(file);
  const CameraInfo record = CameraInfoOf(scan);
  const ExifRecord& info = scan.Record;
  JsonObject object;
  object.Add("file", JsonString(file));
  object.Add("valid", record.Valid ? "true" : "false");
  object.Add("errorText", JsonString(info.ErrorText));
  object.Add("make", JsonString(info.Make));
  object.Add("model", JsonString(info.Model));
  object.Add("dateTime", JsonString(info.DateTime));
  object.Add("userComment", JsonString(info.UserComment));
  object.Add("width", std::to_string(info.Width));
  object.Add("height", std::to_string(info.Height));
  object.Add("flash", std::to_string(info.Flash));
  object.Add("fileSize", std::to_string(info.FileSize));
  object.Add("focalLength", JsonNumber(info.FocalLength));
  object.Add("exposureTime", JsonNumber(info.ExposureTime));
  object.Add("fNumber", JsonNumber(info.FNumber));
  object.Add("subjectDistance", JsonNumber(info.SubjectDistance));
  object.Add("ccdWidth", JsonNumber(info.CCDWidth));
  object.Add("makerNoteDecoded", info.MakerNoteDecoded ? "true" : "false");
  object.Add("makerName", JsonString(info.MakerName));
  object.Add("caption", record.Valid ? JsonString(CameraCaptionText(record)) : "null");
  if (listing) {
    object.Add("tagListing", JsonLines(info.TagListing));
    object.Add("makerNoteListing", JsonLines(info.MakerNoteListing));
  }
  return object.Text();
}

}  // namespace

int RunExifCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  bool listing = false;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--listing") {
      listing = true;
    } else if (argument == "--help" || argument == "-h") {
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
  out << "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << (i == 0 ? "\n  " : ",\n  ") << FileReport(files[i], listing);
  }
  out << "\n]\n";
  return 0;
}

}  // namespace framara
