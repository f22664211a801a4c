// The thumbnail beside the file list against a full decode of the same camera-sized JPEG
// (6000 x 4000, quality 90, or the file FRAMARA_BENCH_JPEG names): the thumbnail reads a scaled
// decode, so it must stay within a few milliseconds where the full decode takes a large part of a
// second.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <random>

#include "app/PictureThumbnail.h"

namespace framara::app {
namespace {

// A smooth gradient with noise, so that the JPEG's coefficients are those of a photograph.
QString CameraSizedJpeg(const QTemporaryDir& folder) {
  QImage picture(6000, 4000, QImage::Format_RGB888);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> noise(-20, 20);
  for (int y = 0; y < picture.height(); ++y) {
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      for (int b = 0; b < 3; ++b) {
        row[3 * x + b] =
            static_cast<uchar>(std::clamp((x + y + 900 * b) / 40 % 256 + noise(random), 0, 255));
      }
    }
  }
  const QString path = folder.filePath("camera.jpg");
  picture.save(path, "JPG", 90);
  return path;
}

// The JPEG named by FRAMARA_BENCH_JPEG, or one made here.
const QString& PicturePath() {
  static QTemporaryDir folder;
  static const QString path = qEnvironmentVariableIsSet("FRAMARA_BENCH_JPEG")
                                  ? qEnvironmentVariable("FRAMARA_BENCH_JPEG")
                                  : CameraSizedJpeg(folder);
  return path;
}

void Thumbnail(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ThumbnailImage(PicturePath(), PictureThumbnail::kBox));
  }
}

void FullDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QImageReader(PicturePath()).read());
}

BENCHMARK(Thumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace framara::app

int main(int argc, char** argv) {
  // The image format plugins come with the application object.
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
