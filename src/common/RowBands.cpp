#include "common/RowBands.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace framara {

void InRowBands(int height, const std::function<void(int top, int bottom)>& work) {
  const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
  const int rowsPerBand = std::max(1, (height + bands - 1) / bands);
  std::vector<std::jthread> threads;
  for (int top = 0; top < height; top += rowsPerBand) {
    const int bottom = std::min(height, top + rowsPerBand);
    try {
      threads.emplace_back(work, top, bottom);
    } catch (const std::system_error&) {
      work(top, bottom);  // no thread to be had: the band is done on this one
    }
  }
}

}  // namespace framara
