#pragma once
// RunWhenIdle: runs work on the window's thread once that thread has been
// idle for a while. For work of the start-up that nobody waits on (the
// checks after the first activation, a document for a page the user has
// already left): a command the user gives as soon as the window shows gets
// the thread to itself, and the work runs once that command's result is on
// the screen.
#include <QObject>

#include <chrono>
#include <functional>

namespace torvane {

// How long the window's thread stays idle before the work runs: longer than
// the pauses of a command under way (between a worker's results).
inline constexpr std::chrono::milliseconds kIdleSpan{300};
// How long the work waits at most: a thread never idle that long (a busy
// machine makes the looks late) still runs it.
inline constexpr std::chrono::milliseconds kLongestIdleWait{3000};

// Runs work (guarded) once the window's thread has gone kIdleSpan without a
// busy spell (a millisecond or more of its time spent at once), or after
// kLongestIdleWait at the latest; never when context is destroyed first.
// Call on the window's thread.
void RunWhenIdle(QObject& context, std::function<void()> work);

} // namespace torvane
