#pragma once
// Marks every shared library loaded so far as never to be unloaded. The GL
// driver unloads itself (and LLVM with it) when its last window closes;
// leak reports about its allocations then point into no module and cannot
// be matched by the suppressions file. Called once a window is open.

namespace engine::testing {

void keepLoadedLibrariesResident();

}  // namespace engine::testing
