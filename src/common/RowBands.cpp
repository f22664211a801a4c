/*
 * Splits rows into near-equal bands and runs them in parallel.
 */
#include "common/RowBands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace framara {

void InRowBands(int height, const std::function<void(int top, int bottom)>& work) {
  const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
  // Rounds up: 10 rows in 4 bands give 3, 3, 3 and 1.
  const int rowsPerBand = std::max(1, (height + bands - 1) / bands);
  // Destroying the jthreads joins them.
  std::vector<std::jthread> threads;
  for (int top = 0; top < height; top += rowsPerBand) {
    threads.emplace_back(work, top, std::min(height, top + rowsPerBand));
  }
}

}  // namespace framara
