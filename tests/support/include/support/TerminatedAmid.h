#pragma once

#include <functional>

namespace framara::testing {

// Runs `work` over and over on four threads of a child process that removes its temporary
// files on the ending signals (as the programs do), sends the child SIGTERM once the work is
// under way, and gives the child's wait status, or -1 when there is no child.
int TerminatedAmid(const std::function<void()>& work);

}  // namespace framara::testing
