#pragma once
// The window tests' application object. Our handlers catch their own
// exceptions before Qt sees them; an exception that still reaches the
// application object has unwound through Qt's frames, so it fails the running
// test here and is counted.

namespace torvane::test {

// How many exceptions reached the application object so far.
int ExceptionsReachingTheApplication();

} // namespace torvane::test
