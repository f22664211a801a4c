#pragma once

#include <cstdint>
#include <functional>

#include "imaging/PixelGrid.h"
#include "pipeline/ThreadStart.h"

namespace framara {

// Makes the rows of a picture `width` x `height` from the top, a window of a few rows at a
// time, and hands each window, once made, to `take`, in order. `make` is given the window and
// the picture row of its first row, and runs on the caller's thread.
//
// With `overlap`, `take` runs on a thread of its own while the next windows are made, through
// a ring of a few windows, for a picture taller than the ring; memory stays a few windows
// whatever the height. An exception on
// either side stops both sides and reaches the caller once the other thread has ended. When
// `start` cannot start the taking thread, the rows are passed in turn on the caller's.
using MakeRows = std::function<void(TPixelGrid& rows, std::int64_t top)>;
using TakeRows = std::function<void(const TPixelGrid& rows)>;
void PassRows(int width, std::int64_t height, bool overlap, const MakeRows& make,
              const TakeRows& take, const ThreadStarter& start = StartThread);

}  // namespace framara
