#pragma once
// The sanitizer tree links the test programs of one folder as one executable
// (a link costs more there than most tests). Each program still runs as a
// process of its own, with only its own tests, chosen by the source files
// that define them:
//   --torvane-sources=<file>,...         the program's sources (paths that
//                                        end a test's source path)
//   --torvane-folder-sources=<file>,...  the sources of all the folder's
//                                        programs
//   --torvane-unlisted-too               also the tests defined in none of
//                                        those (in a header); given to one
//                                        program of the folder
// A --gtest_filter given as well narrows the choice further.

namespace torvane::test {

// Takes the options above out of argv (after InitGoogleTest) and sets
// GoogleTest's filter to the chosen tests; without --torvane-sources leaves
// everything as it is.
void SelectTestsBySource(int& argc, char** argv);

} // namespace torvane::test
