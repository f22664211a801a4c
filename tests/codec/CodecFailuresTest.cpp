#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "JpegFuzzInput.h"
#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::Gradient;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::TestScan;
using testing::WriteFileBytes;
using testing::WriteTestJpeg;

// The text the decoder raises for the file, or nothing when it decodes.
std::string DecodeFailure(const std::string& path, bool grayscale = false) {
  try {
    JpegDecoder decoder(path);
    TPixelBuffer picture(decoder.Width(), decoder.Height());
    decoder.DecodeInto(picture, 0, 0, grayscale);
    return {};
  } catch (const UserError& error) {
    return error.what();
  }
}

// A small baseline file with its frame header changed: the marker's last byte, and the sample
// precision when given.
std::string WithFrame(const std::string& baseline, char marker, char precision = 8) {
  std::string bytes = baseline;
  const auto sof = bytes.find("\xFF\xC0", 0, 2);
  if (sof == std::string::npos) throw std::runtime_error("no frame header");
  bytes[sof + 1] = marker;
  bytes[sof + 4] = precision;
  return bytes;
}

void WriteCmykJpeg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(4 * 8, 100);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// Each kind of file the decoder cannot frame gets its own sentence naming the file, never
// the library's bare message number.
TEST(DecodeFailureTest, EachKindOfRefusalIsASentenceNamingTheFile) {
  TempDir dir;
  WriteTestJpeg(dir.Path("baseline.jpg"), 16, 16, Gradient, 90);
  const std::string baseline = ReadFileBytes(dir.Path("baseline.jpg"));
  std::string tooWide = baseline;
  tooWide.replace(tooWide.find("\xFF\xC0", 0, 2) + 5, 4, "\xFF\xFF\xFF\xFF", 4);

  struct Case {
    const char* name;
    std::function<void(const std::string& path)> write;
    std::string text;  // the path follows it, unless the text ends in ')'
    bool grayscale = false;
  };
  const auto bytes = [](std::string content) {
    return [content](const std::string& path) { WriteFileBytes(path, content); };
  };
  const Case cases[] = {
      {"12-bit samples", bytes(WithFrame(baseline, '\xC1', 12)),
       "12-bit JPEG pictures cannot be framed: "},
      {"16-bit samples", bytes(WithFrame(baseline, '\xC1', 16)),
       "The file is not a JPEG picture that can be read: "},
      {"lossless frame", bytes(WithFrame(baseline, '\xC3')),
       "Lossless JPEG pictures cannot be framed: "},
      {"lossless arithmetic frame", bytes(WithFrame(baseline, '\xCB')),
       "Lossless JPEG pictures cannot be framed: "},
      {"hierarchical frame", bytes(WithFrame(baseline, '\xC5')),
       "The file is not a JPEG picture that can be read: "},
      {"text named like a picture", bytes("just some text\n"),
       "The file is not a JPEG picture that can be read: "},
      {"wider than a JPEG file can be", bytes(tooWide),
       "The picture is too large to be framed (65535 x 65535)"},
      {"FIFO named like a picture",
       [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "Cannot open file "},
  };
  int number = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = dir.Path("case" + std::to_string(++number) + ".jpg");
    row.write(path);
    const std::string expected = row.text.back() == ')' ? row.text : row.text + path;
    EXPECT_EQ(DecodeFailure(path, row.grayscale), expected);
  }
}

// A CMYK file from print software (the library writes the Adobe marker, so its samples are
// stored inverted) decodes to its screen colour: 100 of 255 in every channel is a dark gray of
// 100 x 100 / 255. Asked for gray, its pixels get that colour's luminance.
TEST(CmykDecodeTest, DecodesToTheScreenColourInColourAndGray) {
  TempDir dir;
  const std::string path = dir.Path("print.jpg");
  WriteCmykJpeg(path);
  for (const bool grayscale : {false, true}) {
    SCOPED_TRACE(grayscale ? "gray" : "colour");
    JpegDecoder decoder(path);
    TPixelBuffer picture(decoder.Width(), decoder.Height());
    decoder.DecodeInto(picture, 0, 0, grayscale);
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          EXPECT_NEAR(picture.Rows[y][3 * x + channel], 39, 2) << x << "," << y;
        }
      }
    }
  }
}

// The AC bands 1..63 of one component, `width` coefficients each, in one pass of the given
// successive approximation bits.
void AddBands(std::vector<TestScan>& script, int component, int width, int ah, int al) {
  for (int first = 1; first <= 63; first += width) {
    script.push_back({{component}, first, first + width - 1, ah, al});
  }
}

// 100 scans, as many as a scan script may hold: the three DCs in one, then the luminance's AC
// in 21 bands of three coefficients, coded in three passes, and each chroma's in 9 bands of
// seven, coded in two.
std::vector<TestScan> HundredScans() {
  std::vector<TestScan> script{{{0, 1, 2}, 0, 0, 0, 0}};
  AddBands(script, 0, 3, 0, 2);
  AddBands(script, 1, 7, 0, 1);
  AddBands(script, 2, 7, 0, 1);
  AddBands(script, 0, 3, 2, 1);
  AddBands(script, 1, 7, 1, 0);
  AddBands(script, 2, 7, 1, 0);
  AddBands(script, 0, 3, 1, 0);
  return script;
}

// A gray picture's AC in 21 bands of three coefficients, coded in two passes.
std::vector<TestScan> NarrowGrayBands() {
  std::vector<TestScan> script{{{0}, 0, 0, 0, 0}};
  AddBands(script, 0, 3, 0, 1);
  AddBands(script, 0, 3, 1, 0);
  return script;
}

// The work budget counts what each scan refines: in each block it covers, its band of
// coefficients and the visit itself, against a plain decode's 64 coefficients a block. A
// progression however finely split into bands fits, 100 scans included; repeating the last
// scan adds its band again, in the blocks it covers, until the budget is spent. A repeated
// wide band (the library's last scan, 63 coefficients of the luminance) is spent sooner than a
// narrow one, and sooner in gray, where the luminance is every block, than in colour.
TEST(DecodeFailureTest, ScansBeyondTheWorkBudgetAreRefused) {
  TempDir dir;
  struct Case {
    const char* name;
    bool grayscale;
    std::vector<TestScan> script;  // none: the library's own sequence
    int repeats;                   // of the last scan
    bool refused;
  };
  const Case cases[] = {
      {"colour as written", false, {}, 0, false},
      {"colour, 15 more wide scans", false, {}, 15, false},
      {"colour, 20 more wide scans", false, {}, 20, true},
      {"gray as written", true, {}, 0, false},
      {"gray, 10 more wide scans", true, {}, 10, false},
      {"gray, 13 more wide scans", true, {}, 13, true},
      {"colour in 100 scans of narrow bands", false, HundredScans(), 0, false},
      {"gray in 43 scans of narrow bands", true, NarrowGrayBands(), 0, false},
      {"gray in narrow bands, 40 more narrow scans", true, NarrowGrayBands(), 40, false},
      {"gray in narrow bands, 60 more narrow scans", true, NarrowGrayBands(), 60, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = dir.Path("progressive.jpg");
    if (row.script.empty()) {
      WriteTestJpeg(path, 64, 48, Gradient, 90, row.grayscale, true);
    } else {
      WriteTestJpeg(path, 64, 48, Gradient, 90, row.grayscale, row.script);
    }
    const std::string bytes = ReadFileBytes(path);
    const std::size_t lastScan = bytes.rfind("\xFF\xDA", std::string::npos, 2);
    ASSERT_NE(lastScan, std::string::npos);
    std::string padded = bytes.substr(0, bytes.size() - 2);
    for (int copy = 0; copy < row.repeats; ++copy) {
      padded += bytes.substr(lastScan, bytes.size() - 2 - lastScan);
    }
    WriteFileBytes(path, padded + "\xFF\xD9");
    EXPECT_EQ(DecodeFailure(path, row.grayscale),
              row.refused ? "The picture holds too many scans to be decoded: " + path : "");
  }
}

// The scan bombs the fuzzer found stay refused.
TEST(DecodeFailureTest, TheFoundScanBombsAreRefused) {
  TempDir dir;
  for (const char* name :
       {"progressive-scan-bomb-2048x2048-490-scans.bin", "thousands-of-progressive-scans.bin"}) {
    SCOPED_TRACE(name);
    const std::string input = ReadFileBytes(std::string(FRAMARA_JPEG_REGRESSIONS) + "/" + name);
    const std::string path = dir.Path("bomb.jpg");
    WriteFileBytes(path, input.substr(kJpegFuzzChoiceBytes));
    EXPECT_EQ(DecodeFailure(path), "The picture holds too many scans to be decoded: " + path);
  }
}

TEST(EncodeFailureTest, ACanvasBeyondTheFileFormatIsASentence) {
  TempDir dir;
  const TPixelBuffer canvas(65501, 1);
  std::FILE* file = std::fopen(dir.Path("wide.jpg").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  try {
    EncodeJpeg(canvas, file, EncodeSettings::Plain(90));
    ADD_FAILURE() << "encoded";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(), "The framed picture cannot be written as a JPEG file (65501 x 1)");
  }
  std::fclose(file);
}

}  // namespace
}  // namespace framara
