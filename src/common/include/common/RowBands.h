#pragma once

#include <functional>

namespace framara {

// Calls `work(top, bottom)` for bands of rows [top, bottom) that together cover [0, height)
// once, each band on a thread of its own, one band a core (at most 16), and returns when
// every band is done. A band whose thread cannot be started is done on the caller's. For work
// over the rows of a camera-sized picture that is done again while the user waits.
void InRowBands(int height, const std::function<void(int top, int bottom)>& work);

}  // namespace framara
