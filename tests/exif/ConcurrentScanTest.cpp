// Scans on several threads at once give the same records as one scan after the other.
#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ExifFixture.h"
#include "TestFiles.h"
#include "exif/ExifReader.h"

namespace framara {
namespace {

using fixture::ByteOrder;
using fixture::Writer;

struct ScanCase {
  std::string name;
  std::string path;  // scanned from disk when set, otherwise from `bytes`
  std::string bytes;
};

ExifScan Scan(const ScanCase& c) {
  return c.path.empty() ? ScanExifMemory(c.name, c.bytes) : ScanExifFile(c.path);
}

// Every make in both byte orders as JPEG and TIFF, half of them read from disk, a maker note
// that cannot be walked, a file cut inside its directory and one that is not a picture.
std::vector<ScanCase> Cases() {
  std::vector<ScanCase> cases;
  for (const fixture::CameraFile& file : fixture::CameraFiles()) {
    const bool onDisk = cases.size() % 2 == 0;
    cases.push_back(
        {file.Name, onDisk ? fixture::WriteTestFile(file.Name, file.Bytes) : "", file.Bytes});
  }
  const Writer w(ByteOrder::Big);
  const std::string brokenNote = fixture::Jpeg({fixture::ExifSegment(w.Tiff(
      {{w.Ascii(0x010F, "CANON"), w.Ascii(0x0110, "Broken note"),
        w.Pointer(0x8769,
                  {{w.Rational(0x829A, {{1, 30}}),
                    w.Bytes(0x927C, 7,
                            std::string("\0\x05\0\x08\0\x03\0\0\0\x01\0\x0C\0\0", 14))}})}}))});
  cases.push_back({"broken-note.jpg", "", brokenNote});
  const std::string camera = fixture::CameraFiles().front().Bytes;
  cases.push_back({"cut.jpg", "", camera.substr(0, camera.size() / 2)});
  cases.push_back({"not-a-picture.png", "", camera});
  return cases;
}

void ExpectSameScan(const ExifScan& actual, const ExifScan& expected) {
  EXPECT_EQ(actual.Read, expected.Read);
  EXPECT_EQ(actual.Record.ErrorText, expected.Record.ErrorText);
  EXPECT_EQ(actual.Record.Model, expected.Record.Model);
  EXPECT_EQ(actual.Record.TagListing, expected.Record.TagListing);
  EXPECT_EQ(actual.Record.MakerNoteListing, expected.Record.MakerNoteListing);
  EXPECT_EQ(actual.Record.MakerName, expected.Record.MakerName);
  EXPECT_TRUE(actual.Record == expected.Record) << "another field of the record differs";
}

TEST(ConcurrentScanTest, ThreadsGiveTheRecordsOfOneScanAfterTheOther) {
  const std::vector<ScanCase> cases = Cases();
  std::vector<ExifScan> expected;
  for (const ScanCase& c : cases) expected.push_back(Scan(c));
  // The table holds what it promises: camera notes walked, the broken one not.
  ASSERT_TRUE(expected.front().Record.MakerNoteDecoded);
  ASSERT_EQ(expected[cases.size() - 3].Record.MakerNoteListing, "\r\nImageNumber = 12");
  ASSERT_FALSE(expected[cases.size() - 3].Record.MakerNoteDecoded);

  constexpr int kThreads = 8;
  constexpr int kRounds = 100;
  // Each thread keeps the first differing result of each case; found[t][i] is set when the
  // thread t saw case i differ.
  std::vector<std::vector<std::optional<ExifScan>>> found(
      kThreads, std::vector<std::optional<ExifScan>>(cases.size()));
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        // Threads walk the table from different places, so that different files overlap.
        for (std::size_t k = 0; k < cases.size(); ++k) {
          const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % cases.size();
          ExifScan scan = Scan(cases[i]);
          const bool same = scan.Read == expected[i].Read && scan.Record == expected[i].Record;
          if (!same && !found[t][i]) found[t][i] = std::move(scan);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE("thread " + std::to_string(t) + ", " + cases[i].name);
      if (found[t][i]) ExpectSameScan(*found[t][i], expected[i]);
    }
  }
}

}  // namespace
}  // namespace framara
