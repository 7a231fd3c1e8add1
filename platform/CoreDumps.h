#pragma once
// A core dump of the program would hold what its memory holds (card numbers
// in full, passwords, keys): the programs turn dumps off first thing in main.

namespace torvane {

// No core file is written for this process (a zero core size, hard limit
// included) and it is not dumpable (no core, no attaching by other processes
// of the user). True when both took.
bool DisableCoreDumps();

} // namespace torvane
