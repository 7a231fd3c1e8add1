#pragma once
// One program a profile. A running program keeps much of the user's profile
// in memory and writes it back as it goes or when it ends: the caches'
// indexes (a second program would write its index over the first's and
// evict files the first still hands out), the content structures, the
// print styles; and each start asks the user about what the last run left
// (card charges without a payment, undecided writes, unlinked work orders),
// which two programs would each ask and settle on their own. So the program
// holds a lock on "running.lock" in the user's configuration folder from its
// start to its end (utils/LockFile.h), and a second program started on the
// same profile is refused with a message. The kernel lets go of the lock
// however the program ends, so a crash never keeps the next start out.
//
// Tools sharing the profile (the kill loop's desks) take no hold: the
// journals of writes under way lock each change (sales/core/JournalFile.h)
// and the settings store is a database of transactions.
#include <string>

namespace torvane {

// What a second program on the profile is told: this, the folder of the
// profile's settings, and what to do.
inline constexpr const char* kProfileInUse = "Torvane is already running for this user";

// Takes the hold of the profile the configuration folder names now, for the
// rest of the process; one taken of another profile before (a test's
// earlier home) is let go, one of this profile is kept. Raises EConfigError
// with kProfileInUse and the folder when another program holds it, or
// naming the lock file when what stands at its path is no file of the
// user's. A folder that cannot take the file is no refusal: nothing of such
// a profile can be written either.
void HoldProfile();

// The lock file of the profile.
std::string ProfileLockFile();

} // namespace torvane
