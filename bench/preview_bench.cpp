// From an option change to the new picture on the screen, for the preview of a camera-sized
// picture (6000 x 4000, or the JPEG FRAMARA_BENCH_JPEG names): the held picture framed again
// and the window showing it, painted. Each change alternates between two values, so that every
// iteration frames anew.
// QT_QPA_PLATFORM=offscreen build-bench/framara_preview_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/PreviewWindow.h"
#include "pipeline/PreviewSource.h"
#include "text/CaptionFont.h"

namespace framara::app {
namespace {

// A smooth gradient with noise, so that the JPEG's coefficients are those of a photograph.
QString CameraSizedJpeg(const QTemporaryDir& folder) {
  QImage picture(6000, 4000, QImage::Format_RGB888);
  for (int y = 0; y < picture.height(); ++y) {
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      for (int b = 0; b < 3; ++b) {
        row[3 * x + b] = static_cast<uchar>((x + y + 900 * b) / 40 % 256 ^ (x * 7 + y * 13) % 23);
      }
    }
  }
  const QString path = folder.filePath("camera.jpg");
  picture.save(path, "JPG", 90);
  return path;
}

class SilentMessages final : public MessageSink {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

// Bands and a margin as most runs draw them, at a camera picture's scale.
ConversionOptions CameraOptions() {
  ConversionOptions options;
  options.UseInnerBorder = options.UseMidBorder = options.UseOuterBorder = true;
  options.InnerBorder = 4;
  options.MidBorder = 40;
  options.OuterBorder = 8;
  options.InnerColor = 0x000000;
  options.MidColor = 0xFFFFFF;
  options.OuterColor = 0x202020;
  options.UseBottomSpace = options.WriteExif = true;
  options.BottomSpace = 120;
  options.BottomColor = 0xFFFFFF;
  options.FixedWidth = 1600;
  return options;
}

struct Preview {
  Preview() {
    const QString path = qEnvironmentVariableIsSet("FRAMARA_BENCH_JPEG")
                             ? qEnvironmentVariable("FRAMARA_BENCH_JPEG")
                             : CameraSizedJpeg(folder);
    source = std::make_unique<PreviewSource>(path.toStdString());
    window.ShowCanvas(source->Frame(CameraOptions(), nullptr, font, messages));
    window.show();
  }
  QTemporaryDir folder;
  std::unique_ptr<PreviewSource> source;
  CaptionFont font;
  SilentMessages messages;
  PreviewWindow window{nullptr};
};

Preview& Shared() {
  static Preview preview;
  return preview;
}

void Change(benchmark::State& state, const std::function<void(ConversionOptions&, bool)>& change) {
  Preview& preview = Shared();
  ConversionOptions options = CameraOptions();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    change(options, flip);
    preview.window.ShowCanvas(
        preview.source->Frame(options, nullptr, preview.font, preview.messages));
    preview.window.repaint();
  }
}

void BandColour(benchmark::State& state) {
  Change(state, [](ConversionOptions& o, bool flip) { o.MidColor = flip ? 0x3366CC : 0xFFFFFF; });
}
void Margin(benchmark::State& state) {
  Change(state, [](ConversionOptions& o, bool flip) { o.BottomSpace = flip ? 200 : 120; });
}
void ResizeWidth(benchmark::State& state) {
  Change(state, [](ConversionOptions& o, bool flip) {
    o.UseAutoResize = true;
    o.FixedWidth = flip ? 1200 : 1600;
  });
}
void BandColourInGray(benchmark::State& state) {
  Change(state, [](ConversionOptions& o, bool flip) {
    o.Grayscale = true;
    o.MidColor = flip ? 0x3366CC : 0xFFFFFF;
  });
}

BENCHMARK(BandColour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Margin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ResizeWidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BandColourInGray)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace framara::app

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
