// The caption font's cache file: a run drawing from it draws what a run without it draws; a
// change to anything the fonts depend on, and a damaged file, make the fonts be looked up
// again. Whether a run used the file shows in the file itself: a run that had to look the
// fonts up puts a new file in its place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "CaptionFontCache.h"
#include "imaging/PixelBuffer.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"
#include "support/TerminatedAmid.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

constexpr const char* kText = "E950 ( E : 1/125 \" , A : 5.6 ) \xEC\xBA\x90\xEB\x85\xBC";

using testing::ScopedVariable;

bool SamePixels(const TPixelBuffer& a, const TPixelBuffer& b) {
  return a.DataSize == b.DataSize && std::memcmp(a.PixelData, b.PixelData, a.DataSize) == 0;
}

class CaptionFontCacheTest : public ::testing::Test {
 protected:
  // One run: a font made, the text drawn, the font gone (and the cache file written then).
  TPixelBuffer Run(const std::string& text = kText) const {
    CaptionFont font(config_);
    TPixelBuffer canvas(321, 20);
    std::memset(canvas.PixelData, 0xC8, canvas.DataSize);
    font.DrawText(canvas, 3, 15, text);
    return canvas;
  }
  PathState CacheFile() const { return StateOf(cacheFile_); }
  // Whether a run drew the reference pixels from the cache file, leaving it as it was.
  void ExpectHit(const TPixelBuffer& reference) const {
    const PathState before = CacheFile();
    EXPECT_TRUE(SamePixels(Run(), reference));
    EXPECT_TRUE(before.Exists && CacheFile() == before) << "the cache file was not used";
  }
  // Whether a run drew the reference pixels after looking the fonts up, and wrote a new file.
  void ExpectMiss(const TPixelBuffer& reference) const {
    const PathState before = CacheFile();
    EXPECT_TRUE(SamePixels(Run(), reference));
    EXPECT_TRUE(CacheFile().Exists);
    EXPECT_FALSE(CacheFile() == before) << "the cache file was used";
  }
  // A font configuration of the system's fonts, read through a file of the test.
  void UseOwnConfig() {
    config_ = folder_.Path("fonts.conf");
    testing::WriteFileBytes(config_,
                            "<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf"
                            "</include></fontconfig>\n");
  }

  testing::TempDir folder_;
  ScopedVariable cacheHome_{"XDG_CACHE_HOME", folder_.Path("cache")};
  std::string cacheFile_ = folder_.Path("cache/framara/caption-font");
  std::string config_;
};

TEST_F(CaptionFontCacheTest, ColdWarmAndNoCacheDrawTheSamePixels) {
  TPixelBuffer withoutCache(0, 0);
  {
    // A file where the cache folder would be: nothing can be read or written there.
    const std::string blocked = folder_.Path("blocked");
    testing::WriteFileBytes(blocked, "");
    const ScopedVariable noCache("XDG_CACHE_HOME", blocked);
    withoutCache = Run();
    EXPECT_TRUE(SamePixels(Run(), withoutCache));
    EXPECT_EQ(testing::ReadFileBytes(blocked), "");
  }
  EXPECT_TRUE(SamePixels(Run(), withoutCache)) << "cold";
  ExpectHit(withoutCache);
  // A character the file lacks is looked up, and the file then holds it as well.
  const TPixelBuffer more = Run(std::string(kText) + " \xEA\xB0\x80");
  ExpectHit(withoutCache);
  const PathState before = CacheFile();
  EXPECT_TRUE(SamePixels(Run(std::string(kText) + " \xEA\xB0\x80"), more));
  EXPECT_TRUE(CacheFile() == before);
}

TEST_F(CaptionFontCacheTest, AChangeToWhatTheFontsDependOnIsAMiss) {
  UseOwnConfig();
  const std::string configHome = folder_.Path("config");
  const ScopedVariable userConfig("XDG_CONFIG_HOME", configHome);
  const TPixelBuffer reference = Run();
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"configuration file edited",
       [this] { testing::WriteFileBytes(config_, testing::ReadFileBytes(config_) + "\n"); }},
      {"user configuration made",
       [&configHome] {
         mkdir(configHome.c_str(), 0700);
         mkdir((configHome + "/fontconfig").c_str(), 0700);
         testing::WriteFileBytes(configHome + "/fontconfig/fonts.conf", "<fontconfig/>\n");
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ExpectHit(reference);
    row.change();
    ExpectMiss(reference);
  }
  const char* variables[] = {"FC_LANG", "FONTCONFIG_PATH", "FREETYPE_PROPERTIES"};
  for (const char* name : variables) {
    SCOPED_TRACE(name);
    ExpectHit(reference);
    {
      const ScopedVariable changed(name, "x");
      ExpectMiss(reference);
    }
    ExpectMiss(reference);
  }
  // Another configuration file is another font, even with the same contents.
  ExpectHit(reference);
  const std::string other = folder_.Path("other.conf");
  testing::WriteFileBytes(other, testing::ReadFileBytes(config_));
  config_ = other;
  ExpectMiss(reference);
}

TEST_F(CaptionFontCacheTest, ADamagedCacheFileIsAMiss) {
  const TPixelBuffer reference = Run();
  const std::string good = testing::ReadFileBytes(cacheFile_);
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"a byte more", good + '\0'},
      {"garbage", std::string(good.size(), '\x5A')},
  };
  // One byte altered anywhere: in the fingerprint, in a glyph's coverage, in the checksum.
  for (std::size_t at : {std::size_t{9}, good.size() / 3, good.size() - 9, good.size() - 1}) {
    std::string altered = good;
    altered[at] = static_cast<char>(altered[at] ^ 0x01);
    cases.push_back({"one bit flipped", altered});
  }
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    testing::WriteFileBytes(cacheFile_, row.bytes);
    ExpectMiss(reference);
    EXPECT_EQ(testing::ReadFileBytes(cacheFile_), good);
  }
  // Not a regular file: neither read (a pipe would block) nor replaced.
  std::remove(cacheFile_.c_str());
  ASSERT_EQ(mkfifo(cacheFile_.c_str(), 0600), 0);
  EXPECT_TRUE(SamePixels(Run(), reference));
}

TEST(CaptionFontRecordTest, EveryCutOfAFileIsRefused) {
  CaptionFontRecord record;
  record.Fingerprint = {std::string("11\0/etc/x\0", 10), {StateOf("/"), StateOf("/absent")}};
  record.Found = true;
  record.Ascent = 10;
  record.Glyphs[U'A'] = {448, 0, 8, 7, 8, std::vector<std::uint8_t>(56, 200)};
  record.Glyphs[U'\uAC00'] = {704, 1, 9, 0, 0, {}};
  const std::string bytes = EncodeCaptionFontRecord(record);
  const auto span = [&bytes](std::size_t size) {
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), size);
  };
  EXPECT_EQ(DecodeCaptionFontRecord(span(bytes.size())), record);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ASSERT_FALSE(DecodeCaptionFontRecord(span(size))) << size;
  }
}

// A program ended by a signal while threads store the cache file leaves no temporary file of
// it in the cache folder.
TEST(CaptionFontStoreTest, ASignalAmidStoresLeavesNoTemporaryFile) {
  testing::TempDir folder;
  const std::string cacheFile = folder.Path("cache/framara/caption-font");
  CaptionFontRecord record;
  record.Found = true;
  record.Glyphs[U'A'] = {448, 0, 8, 7, 8, std::vector<std::uint8_t>(56, 200)};
  for (int round = 0; round < 10; ++round) {
    const int status = testing::TerminatedAmid([&] { StoreCaptionFontRecord(cacheFile, record); });
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("cache/framara"))) {
      EXPECT_EQ(entry.path().filename(), "caption-font") << round;
    }
  }
}

}  // namespace
}  // namespace framara
