// Rows skipped in a row decode: the rows read after them are those a decode of every row
// gives, and the file's data is read and checked as that decode reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "support/MemoryJpeg.h"

namespace framara {
namespace {

// How a test picture is stored.
struct Storage {
  const char* name;
  testing::MemoryJpegStorage layout;
  J_COLOR_SPACE space = JCS_YCbCr;
};

// A picture with detail in every sample, so that a row out of place or wrongly upsampled
// shows.
std::string Encode(const Storage& storage, int width, int height) {
  const int components = storage.space == JCS_GRAYSCALE ? 1 : storage.space == JCS_YCbCr ? 3 : 4;
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * components; ++x) {
      samples.push_back(static_cast<std::uint8_t>((x * 29 + y * 53 + (x * y) % 23 * 11) & 0xFF));
    }
  }
  const J_COLOR_SPACE input = components == 1   ? JCS_GRAYSCALE
                              : components == 3 ? JCS_RGB
                                                : JCS_CMYK;
  return testing::EncodeMemoryJpeg(width, height, components, input, storage.space, samples, 90,
                                   storage.layout);
}

// What a row decode of the bytes gave: the rows read (in the pixel layout), the decoder's
// warning, and whether it failed.
struct Outcome {
  std::vector<std::vector<std::uint8_t>> Rows;
  std::string Warning;
  bool Failed = false;
};

// The rows a reader wants: `wanted[y]` for each row y.
using WantedRows = std::vector<bool>;

// Decodes `bytes` row by row, reading the wanted rows and skipping the others in runs as
// long as they come (or, without skipping, reading every row and keeping the wanted ones),
// then FinishRows.
Outcome Decode(const std::string& bytes, const WantedRows& wanted, bool grayscale, bool skip) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"), &std::fclose);
  Outcome outcome;
  try {
    JpegDecoder decoder(file.get(), "picture.jpg");
    const int width = decoder.Width();
    const int height = decoder.Height();
    decoder.StartRows(grayscale);
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(width));
    for (int y = 0; y < height;) {
      if (skip && !wanted[y]) {
        const int run = static_cast<int>(std::find(wanted.begin() + y, wanted.end(), true) -
                                         wanted.begin() - y);
        decoder.SkipRows(run);
        y += run;
        continue;
      }
      decoder.ReadRowInto(row.data(), width, 0);
      if (wanted[y]) outcome.Rows.push_back(row);
      ++y;
    }
    decoder.FinishRows();
    outcome.Warning = decoder.Warning();
  } catch (const UserError&) {
    outcome.Failed = true;
  }
  return outcome;
}

// The rows the resize to `targetHeight` reads, as it tells its source.
WantedRows ResizeRows(int height, int targetHeight) {
  WantedRows wanted(height, false);
  int next = 0;
  const RowSource source{[&](std::uint8_t*) { wanted[next++] = true; },
                         [&](int count) { next += count; }};
  TPixelBuffer destination(2, targetHeight);
  SmoothResizeRows(3, height, source, destination);
  return wanted;
}

// Runs of rows read and skipped, repeated down the picture.
WantedRows Repeating(int height, const std::vector<std::pair<int, int>>& readThenSkip) {
  WantedRows wanted;
  for (std::size_t step = 0; static_cast<int>(wanted.size()) < height; ++step) {
    const auto [read, skipped] = readThenSkip[step % readThenSkip.size()];
    wanted.insert(wanted.end(), read, true);
    wanted.insert(wanted.end(), skipped, false);
  }
  wanted.resize(height);
  return wanted;
}

struct Pattern {
  const char* name;
  std::function<WantedRows(int height)> rows;
};

const Pattern kPatterns[] = {
    {"resize to a half", [](int h) { return ResizeRows(h, h / 2); }},
    {"resize to a third", [](int h) { return ResizeRows(h, h / 3 + 1); }},
    {"resize to a ninth", [](int h) { return ResizeRows(h, h / 9 + 1); }},
    {"resize to two rows", [](int h) { return ResizeRows(h, 2); }},
    {"every other row skipped",
     [](int h) {
       return Repeating(h, {{1, 1}});
     }},
    {"runs across and inside the sampling blocks",
     [](int h) {
       return Repeating(h, {{1, 5}, {2, 11}, {1, 17}, {3, 2}, {1, 30}});
     }},
    {"the top skipped",
     [](int h) {
       return Repeating(h, {{0, 7}, {1, h}});
     }},
    {"up to the last row",
     [](int h) {
       return Repeating(h, {{1, h}});
     }},
    {"all but the last row",
     [](int h) {
       return Repeating(h, {{0, h - 1}, {1, 0}});
     }},
};

// The samplings a camera or an editor writes, and rarer ones for which the library's own
// skipping inside a group of rows goes wrong (three or four luminance rows to one chroma row,
// 4:1:0, a picture too narrow for the smooth upsampling, and the luminance alone of a 4:2:0
// picture); progressive, restarts and arithmetic coding, which the skip decodes otherwise.
const Storage kStorages[] = {
    {"4:4:4", {1, 1}},
    {"4:2:2", {2, 1}},
    {"4:2:0", {2, 2}},
    {"4:4:0", {1, 2}},
    {"4:1:1", {4, 1}},
    {"4:1:0", {4, 2}},
    {"three rows to one", {1, 3}},
    {"2 x 2 luminance, 2 x 1 blue", {2, 2, 2, 1}},
    {"gray", {}, JCS_GRAYSCALE},
    {"CMYK", {}, JCS_CMYK},
    {"YCCK 4:2:0", {2, 2}, JCS_YCCK},
    {"progressive 4:2:0", {2, 2, 0, 0, true}},
    {"progressive 4:4:0", {1, 2, 0, 0, true}},
    {"restarts 4:2:0", {2, 2, 0, 0, false, 1}},
    {"restarts inside rows 4:4:4", {1, 1, 0, 0, false, 3}},
    {"arithmetic coding 4:2:0", {2, 2, 0, 0, false, 0, true}},
    {"arithmetic coding, progressive 4:2:2", {2, 1, 0, 0, true, 0, true}},
};

TEST(SkipRowsTest, RowsAfterSkipsAreThoseOfAFullDecode) {
  const std::pair<int, int> sizes[] = {{37, 29}, {203, 157}, {64, 64}, {3, 40}};
  for (const Storage& storage : kStorages) {
    for (const auto& [width, height] : sizes) {
      const std::string bytes = Encode(storage, width, height);
      for (const Pattern& pattern : kPatterns) {
        for (const bool grayscale : {false, true}) {
          SCOPED_TRACE(std::string(storage.name) + ", " + std::to_string(width) + " x " +
                       std::to_string(height) + ", " + pattern.name + (grayscale ? ", gray" : ""));
          const WantedRows wanted = pattern.rows(height);
          const Outcome full = Decode(bytes, wanted, grayscale, false);
          const Outcome skipped = Decode(bytes, wanted, grayscale, true);
          ASSERT_FALSE(full.Failed);
          ASSERT_FALSE(skipped.Failed);
          ASSERT_EQ(skipped.Rows.size(), full.Rows.size());
          for (std::size_t row = 0; row < full.Rows.size(); ++row) {
            ASSERT_TRUE(skipped.Rows[row] == full.Rows[row]) << "wanted row " << row;
          }
        }
      }
    }
  }
}

// A file cut short, garbled data and a broken table after the data: the skipping decode warns
// of the data, and fails, exactly where a decode of every row does, and gives the same rows.
TEST(SkipRowsTest, DamagedDataIsFoundAsAFullDecodeFindsIt) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    bool warned, failed;
  };
  const auto garble = [](const std::string& bytes) {
    std::string damaged = bytes;
    for (std::size_t at = bytes.size() / 3; at < bytes.size() / 3 + 40; at += 3) damaged[at] = 0x3C;
    return damaged;
  };
  const Case cases[] = {
      {"cut in its data", [](const std::string& b) { return b.substr(0, b.size() / 2); }, true,
       false},
      {"cut just before its end", [](const std::string& b) { return b.substr(0, b.size() - 40); },
       true, false},
      {"garbled data", garble, true, false},
      {"a broken table after the data",
       [](const std::string& b) {
         return b.substr(0, b.size() - 2) + std::string("\xFF\xC4\x00\x05\x1F\x01\xFF\xD9", 8);
       },
       false, true},
  };
  const Storage storages[] = {{"4:2:0", {2, 2}},
                              {"4:4:4", {1, 1}},
                              {"restarts 4:2:2", {2, 1, 0, 0, false, 2}},
                              {"arithmetic coding 4:2:0", {2, 2, 0, 0, false, 0, true}}};
  for (const Storage& storage : storages) {
    const std::string bytes = Encode(storage, 203, 157);
    for (const Case& c : cases) {
      for (const Pattern& pattern : kPatterns) {
        SCOPED_TRACE(std::string(storage.name) + ", " + c.name + ", " + pattern.name);
        const std::string damaged = c.damage(bytes);
        const WantedRows wanted = pattern.rows(157);
        const Outcome full = Decode(damaged, wanted, false, false);
        const Outcome skipped = Decode(damaged, wanted, false, true);
        EXPECT_EQ(!full.Warning.empty(), c.warned) << full.Warning;
        EXPECT_EQ(full.Failed, c.failed);
        EXPECT_EQ(skipped.Warning, full.Warning);
        EXPECT_EQ(skipped.Failed, full.Failed);
        EXPECT_TRUE(skipped.Rows == full.Rows);
      }
    }
  }
}

}  // namespace
}  // namespace framara
