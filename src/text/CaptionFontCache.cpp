#include "CaptionFontCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/ByteOrder.h"
#include "common/RegularFile.h"
#include "common/TemporaryFiles.h"

namespace framara {
namespace {

// Changed whenever the layout below or the way glyphs are rendered changes.
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'F', 'R', 'M', 'C', 'A', 'P', 'F', '\n'};

// Far above any real cache; a larger file is not read at all.
constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
constexpr std::uint64_t kMaxTextBytes = std::uint64_t{1} << 16;
constexpr int kMaxGlyphSide = 1024;
constexpr std::int64_t kMaxGlyphOffset = std::int64_t{1} << 16;
constexpr std::int64_t kMaxAdvance = std::int64_t{1} << 30;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// The variables that change fontconfig's configuration, its language order or FreeType's
// rendering, and those that move the user's configuration, font and cache folders.
constexpr const char* kEnvironment[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "FC_LANG",
    "FC_PRGNAME",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_CACHE_HOME",
    "FREETYPE_PROPERTIES",
};

// The cache's numbers are 64-bit little-endian.
class Writer {
 public:
  void Bytes(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
  }
  void U64(std::uint64_t value) { bytes_ += kOrder.U64(value); }
  void S64(std::int64_t value) { U64(static_cast<std::uint64_t>(value)); }
  void Text(const std::string& text) {
    U64(text.size());
    Bytes(text.data(), text.size());
  }
  std::string& Result() { return bytes_; }

 private:
  static constexpr ByteWriter kOrder{ByteOrder::Little};
  std::string bytes_;
};

// Reads the fields of a record front to back; a field that would pass the end, or a value
// outside its range, fails the reader, and every later field reads as zero.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes, ByteOrder::Little) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.Size(); }

  std::span<const std::uint8_t> Bytes(std::uint64_t size) {
    const auto length = static_cast<std::int64_t>(std::min<std::uint64_t>(size, INT64_MAX));
    if (!ok_ || !bytes_.Holds(at_, length)) {
      ok_ = false;
      return {};
    }
    const auto part = bytes_.Range(at_, length);
    at_ += length;
    return part;
  }
  std::uint64_t U64() { return bytes_.Fold(Bytes(8)); }
  // A signed value within [-limit, limit].
  std::int64_t S64(std::int64_t limit) {
    const auto value = static_cast<std::int64_t>(U64());
    return Check(value >= -limit && value <= limit) ? value : 0;
  }
  std::uint64_t Count(std::uint64_t limit) {
    const std::uint64_t value = U64();
    return Check(value <= limit) ? value : 0;
  }
  std::string Text() {
    const auto part = Bytes(Count(kMaxTextBytes));
    return {part.begin(), part.end()};
  }
  bool Check(bool condition) {
    ok_ = ok_ && condition;
    return ok_;
  }

 private:
  ByteReader bytes_;
  std::int64_t at_ = 0;
  bool ok_ = true;
};

void WriteState(Writer& out, const PathState& state) {
  out.Text(state.Path);
  out.U64(state.Exists ? 1 : 0);
  if (!state.Exists) return;
  for (const std::uint64_t value : {state.Device, state.Inode, state.Size}) out.U64(value);
  for (const std::int64_t value : {state.ModifiedSeconds, state.ModifiedNanoseconds,
                                   state.ChangedSeconds, state.ChangedNanoseconds}) {
    out.S64(value);
  }
}

PathState ReadState(Reader& in) {
  PathState state;
  state.Path = in.Text();
  state.Exists = in.Count(1) == 1;
  if (!state.Exists) return state;
  state.Device = in.U64(), state.Inode = in.U64(), state.Size = in.U64();
  constexpr std::int64_t kAny = INT64_MAX;
  state.ModifiedSeconds = in.S64(kAny), state.ModifiedNanoseconds = in.S64(kAny);
  state.ChangedSeconds = in.S64(kAny), state.ChangedNanoseconds = in.S64(kAny);
  return state;
}

void WriteGlyph(Writer& out, char32_t point, const CaptionGlyph& glyph) {
  out.U64(point);
  out.S64(glyph.Advance);
  for (const int value : {glyph.Left, glyph.Top, glyph.Width, glyph.Rows}) out.S64(value);
  out.Bytes(glyph.Coverage.data(), glyph.Coverage.size());
}

CaptionGlyph ReadGlyph(Reader& in) {
  CaptionGlyph glyph;
  glyph.Advance = in.S64(kMaxAdvance);
  glyph.Left = static_cast<int>(in.S64(kMaxGlyphOffset));
  glyph.Top = static_cast<int>(in.S64(kMaxGlyphOffset));
  glyph.Width = static_cast<int>(in.Count(kMaxGlyphSide));
  glyph.Rows = static_cast<int>(in.Count(kMaxGlyphSide));
  const auto coverage = in.Bytes(static_cast<std::uint64_t>(glyph.Width) * glyph.Rows);
  glyph.Coverage.assign(coverage.begin(), coverage.end());
  return glyph;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::uint64_t CaptionFontChecksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  return hash;
}

PathState StateOf(const std::string& path) {
  PathState state;
  state.Path = path;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return state;
  state.Exists = true;
  state.Device = status.st_dev, state.Inode = status.st_ino;
  state.Size = static_cast<std::uint64_t>(status.st_size);
  state.ModifiedSeconds = status.st_mtim.tv_sec, state.ModifiedNanoseconds = status.st_mtim.tv_nsec;
  state.ChangedSeconds = status.st_ctim.tv_sec, state.ChangedNanoseconds = status.st_ctim.tv_nsec;
  return state;
}

CaptionFontFingerprint CurrentFingerprint(const std::string& configFile, int pixelSize,
                                          const std::vector<std::string>& sources) {
  CaptionFontFingerprint fingerprint;
  // Fields end in a zero byte, which neither a path nor a variable's value holds; an unset
  // variable is told from an empty one.
  std::string& setting = fingerprint.Setting;
  setting += std::to_string(pixelSize) + '\0' + configFile + '\0';
  for (const char* name : kEnvironment) {
    setting += std::string(name) + (std::getenv(name) != nullptr ? "=" : "") + Variable(name);
    setting += '\0';
  }
  for (const std::string& path : sources) fingerprint.Paths.push_back(StateOf(path));
  return fingerprint;
}

std::string EncodeCaptionFontRecord(const CaptionFontRecord& record) {
  Writer out;
  out.Bytes(kMagic, sizeof kMagic);
  out.U64(kFormatVersion);
  out.Text(record.Fingerprint.Setting);
  out.U64(record.Fingerprint.Paths.size());
  for (const PathState& state : record.Fingerprint.Paths) WriteState(out, state);
  out.U64(record.Found ? 1 : 0);
  out.S64(record.Ascent);
  out.U64(record.Glyphs.size());
  for (const auto& [point, glyph] : record.Glyphs) WriteGlyph(out, point, glyph);
  std::string& bytes = out.Result();
  out.U64(CaptionFontChecksum(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
  return std::move(bytes);
}

std::optional<CaptionFontRecord> DecodeCaptionFontRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const auto body = bytes.first(bytes.size() - 8);
  Reader checksum(bytes.last(8));
  if (checksum.U64() != CaptionFontChecksum(body)) return std::nullopt;
  Reader in(body);
  const auto magic = in.Bytes(sizeof kMagic);
  if (!in.Check(magic.size() == sizeof kMagic &&
                std::memcmp(magic.data(), kMagic, sizeof kMagic) == 0) ||
      in.U64() != kFormatVersion) {
    return std::nullopt;
  }
  CaptionFontRecord record;
  record.Fingerprint.Setting = in.Text();
  // Each count is bounded by the bytes left, so that a count read from the file never
  // reserves memory or loops beyond the file's own size.
  for (std::uint64_t count = in.Count(body.size()); in.Ok() && count > 0; --count) {
    record.Fingerprint.Paths.push_back(ReadState(in));
  }
  record.Found = in.Count(1) == 1;
  record.Ascent = static_cast<int>(in.S64(kMaxGlyphOffset));
  std::int64_t previous = -1;
  for (std::uint64_t count = in.Count(body.size()); in.Ok() && count > 0; --count) {
    const std::uint64_t point = in.Count(kLastCodePoint);
    // In rising order, so that no character is there twice.
    if (!in.Check(static_cast<std::int64_t>(point) > previous)) break;
    previous = static_cast<std::int64_t>(point);
    record.Glyphs.emplace(static_cast<char32_t>(point), ReadGlyph(in));
  }
  if (!in.AtEnd()) return std::nullopt;
  return record;
}

std::string CaptionFontCachePath() {
  std::string folder = Variable("XDG_CACHE_HOME");
  // A relative path there is to be ignored, as if it were unset.
  if (folder.empty() || folder[0] != '/') {
    const std::string home = Variable("HOME");
    if (home.empty()) return {};
    folder = home + "/.cache";
  }
  return folder + "/framara/caption-font";
}

std::optional<CaptionFontRecord> LoadCaptionFontRecord(const std::string& cachePath,
                                                       const std::string& configFile,
                                                       int pixelSize) {
  // A file over the limit is not read on: it reads as one too long, which is no record.
  const std::optional<std::string> bytes = ReadRegularFile(cachePath, kMaxFileBytes + 1);
  if (!bytes || bytes->size() > kMaxFileBytes) return std::nullopt;
  std::optional<CaptionFontRecord> record = DecodeCaptionFontRecord(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!record) return std::nullopt;
  std::vector<std::string> sources;
  for (const PathState& state : record->Fingerprint.Paths) sources.push_back(state.Path);
  if (CurrentFingerprint(configFile, pixelSize, sources) != record->Fingerprint) {
    return std::nullopt;
  }
  return record;
}

void StoreCaptionFontRecord(const std::string& cachePath, const CaptionFontRecord& record) {
  const std::size_t slash = cachePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = cachePath.substr(0, slash);
  const std::size_t parentSlash = folder.rfind('/');
  if (parentSlash != std::string::npos && parentSlash > 0) {
    mkdir(folder.substr(0, parentSlash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  std::string bytes;
  try {
    bytes = EncodeCaptionFontRecord(record);
  } catch (const std::bad_alloc&) {
    return;
  }
  // Written beside the file and renamed over it, so that a reader sees the old file or the
  // new one whole. Not flushed to the disk: a file cut short by a crash fails its checksum,
  // and the cache only saves time, which waiting for the disk would spend again.
  std::string temporary;
  int cleanupSlot = -1;
  const int file = TemporaryFiles::CreateRecorded(folder, O_CLOEXEC, temporary, cleanupSlot);
  if (file < 0) return;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t wrote = write(file, bytes.data() + written, bytes.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    written += static_cast<std::size_t>(wrote);
  }
  const bool complete = close(file) == 0 && written == bytes.size();
  if (!complete || rename(temporary.c_str(), cachePath.c_str()) != 0) unlink(temporary.c_str());
  TemporaryFiles::Release(cleanupSlot);
}

}  // namespace framara
