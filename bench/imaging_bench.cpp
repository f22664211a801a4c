// The imaging kernels on a camera-sized picture, each against a memcpy of the same pixel
// memory measured in the same run. After the usual table it prints, per kernel, the
// throughput in source megapixels per second and its time as a multiple of the memcpy time (from
// the medians when run with repetitions), with the limit the kernel is held to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "imaging/Orientation.h"
#include "imaging/PixelBuffer.h"
#include "imaging/PixelFilters.h"
#include "imaging/Resample.h"

namespace framara {
namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kMegapixels = kWidth * double{kHeight} / 1e6;

// A smooth gradient with noise, so that the filters see photograph-like bytes.
TPixelBuffer NoisyGradient(int width, int height) {
  TPixelBuffer made(width, height);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> noise(-20, 20);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int b = 0; b < 3; ++b) {
        made.Rows[y][3 * x + b] = IntToByte((x + y + 900 * b) / 40 + noise(random));
      }
    }
  }
  return made;
}

TPixelBuffer& Picture() {
  static TPixelBuffer picture = NoisyGradient(kWidth, kHeight);
  return picture;
}

// The picture a quarter-scale decode of the camera picture gives.
TPixelBuffer& QuarterPicture() {
  static TPixelBuffer picture = NoisyGradient(kWidth / 4, kHeight / 4);
  return picture;
}

void CountMegapixels(benchmark::State& state, double megapixels) {
  state.counters["Mpix/s"] =
      benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Memcpy(benchmark::State& state) {
  const TPixelBuffer& source = Picture();
  TPixelBuffer copy(kWidth, kHeight);
  std::memset(copy.PixelData, 1, copy.DataSize);  // fault the pages in before timing
  for (auto _ : state) {
    std::memcpy(copy.PixelData, source.PixelData, source.DataSize);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, kMegapixels);
}

template <typename Filter>
void RunFilter(benchmark::State& state, Filter filter) {
  TPixelBuffer& picture = Picture();
  for (auto _ : state) {
    filter(picture);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, kMegapixels);
}

using ResizeFunction = void (*)(const TPixelBuffer& source, TPixelBuffer& destination);
void Smooth(const TPixelBuffer& source, TPixelBuffer& destination) {
  source.SmoothResize(destination);
}
void Lanczos(const TPixelBuffer& source, TPixelBuffer& destination) {
  LanczosResize(source, destination);
}
void LanczosPortable(const TPixelBuffer& source, TPixelBuffer& destination) {
  LanczosResizePortable(source, destination);
}

void ResizeTo(benchmark::State& state, ResizeFunction resize, const TPixelBuffer& source, int width,
              int height) {
  TPixelBuffer destination(width, height);
  for (auto _ : state) {
    resize(source, destination);
    benchmark::ClobberMemory();
  }
  // source pixels consumed per second
  CountMegapixels(state, source.Width * static_cast<double>(source.Height) / 1e6);
}

void TurnUprightBy(benchmark::State& state, int orientation) {
  const TPixelBuffer& source = Picture();
  for (auto _ : state) {
    TPixelBuffer upright = TurnUpright(source, orientation);
    benchmark::DoNotOptimize(upright.PixelData);
  }
  CountMegapixels(state, kMegapixels);
}

struct Limit {
  const char* name;
  double timesMemcpy;
};
constexpr Limit kLimits[] = {
    {"Invert", 1.5}, {"Emboss", 3}, {"Sharpen/1", 12}, {"SplitBlur/1", 12}};

// Prints the usual console table, then the comparison with memcpy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The median when there are repetitions, else the single run.
      if (run.aggregate_name == "median" || run.run_type == Run::RT_Iteration) {
        const auto counter = run.counters.find("Mpix/s");
        timings_[run.run_name.function_name] = {
            run.GetAdjustedRealTime() / 1e3,
            counter == run.counters.end() ? 0.0 : counter->second.value};
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto memcpy = timings_.find("Memcpy");
    if (memcpy == timings_.end()) return;
    std::printf("\n%-30s %10s %10s %12s %8s\n", "kernel (6000x4000 unless named)", "ms", "Mpix/s",
                "x memcpy", "limit");
    for (const auto& [name, timing] : timings_) {
      const double ratio = timing.seconds / memcpy->second.seconds;
      std::printf("%-30s %10.2f %10.0f %12.2f", name.c_str(), timing.seconds * 1e3,
                  timing.megapixelsPerSecond, ratio);
      if (const std::optional<double> limit = LimitOf(name)) {
        std::printf(" %8.1f %s", *limit, ratio <= *limit ? "met" : "NOT MET");
      }
      std::printf("\n");
    }
  }

 private:
  static std::optional<double> LimitOf(const std::string& name) {
    for (const Limit& limit : kLimits) {
      if (name == limit.name) return limit.timesMemcpy;
    }
    return std::nullopt;
  }

  struct Timing {
    double seconds;              // per iteration
    double megapixelsPerSecond;  // of the source
  };
  std::map<std::string, Timing> timings_;  // by kernel name
};

void RegisterAll() {
  const auto add = [](const char* name, auto function) {
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  add("Memcpy", Memcpy);
  add("Invert", [](benchmark::State& s) { RunFilter(s, [](TPixelGrid& g) { Invert(g); }); });
  add("Emboss", [](benchmark::State& s) { RunFilter(s, [](TPixelGrid& g) { Emboss(g); }); });
  add("Sharpen/1", [](benchmark::State& s) { RunFilter(s, [](TPixelGrid& g) { Sharpen(g, 1); }); });
  add("SplitBlur/1",
      [](benchmark::State& s) { RunFilter(s, [](TPixelGrid& g) { SplitBlur(g, 1); }); });
  add("GaussianBlur/3",
      [](benchmark::State& s) { RunFilter(s, [](TPixelGrid& g) { GaussianBlur(g, 3); }); });
  add("SmoothResize/640x426",
      [](benchmark::State& s) { ResizeTo(s, Smooth, Picture(), 640, 426); });
  add("SmoothResize/1024x683",
      [](benchmark::State& s) { ResizeTo(s, Smooth, Picture(), 1024, 683); });
  // The resamplers side by side: a camera picture to 640 and 1600 wide, and its quarter-scale
  // decode to 640.
  struct Target {
    const char* name;
    TPixelBuffer& (*source)();
    int width, height;
  };
  static constexpr Target kTargets[] = {
      {"/640x427", Picture, 640, 427},
      {"/1600x1067", Picture, 1600, 1067},
      {"/quarter/640x427", QuarterPicture, 640, 427},
  };
  struct Kernel {
    const char* name;
    ResizeFunction resize;
  };
  static constexpr Kernel kKernels[] = {{"SmoothResize", Smooth},
                                        {"LanczosResize", Lanczos},
                                        {"LanczosResizePortable", LanczosPortable}};
  for (const Target& target : kTargets) {
    for (const Kernel& kernel : kKernels) {
      add((std::string(kernel.name) + target.name).c_str(), [&](benchmark::State& s) {
        ResizeTo(s, kernel.resize, target.source(), target.width, target.height);
      });
    }
  }
  add("TurnUpright/3", [](benchmark::State& s) { TurnUprightBy(s, 3); });
  add("TurnUpright/6", [](benchmark::State& s) { TurnUprightBy(s, 6); });
  add("TurnUpright/8", [](benchmark::State& s) { TurnUprightBy(s, 8); });
}

}  // namespace
}  // namespace framara

int main(int argc, char** argv) {
  framara::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  framara::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
