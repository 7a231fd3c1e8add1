#pragma once
// Faults a test puts in the current user's registry store: a value it refuses
// to store, and a process that stops abruptly (SIGKILL, no clean close) right
// after it has written.
#include <functional>
#include <string>

namespace torvane::test {

// From now on the store refuses to write a value of this name (any key, any
// case): the write fails as a full or broken disk would fail it.
void RefuseRegistryValue(const std::string& valueName);

// Runs the action in a child process that then kills itself with SIGKILL,
// so nothing that waits for a clean exit (destructors, atexit) runs. The
// registry store is closed first so that the child opens its own and this
// process reopens it afterwards. True when the child died by that signal,
// false when the action threw or the child ended otherwise.
bool RunThenKill(const std::function<void()>& action);

} // namespace torvane::test
