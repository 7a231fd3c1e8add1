#pragma once
// How much one write of the scheduling service may store: every text of a
// record and every list a request carries is bounded, so that no call grows
// the database by more than a shop's real use needs (a few megabytes at most,
// the UPC map of a large inventory). A request past a bound raises Exception
// naming it, before anything is written.
#include <cstddef>

#include "remote/common/hvCommon_Intf.h"
#include "remote/scheduling/hvScheduling_Intf.h"

namespace torvane::server {

// A one-line text: a name, caption, id, code or vehicle field.
inline constexpr std::size_t kMaxSchedulingLineBytes = 1024;
// An appointment's description and notes, a vehicle's notes.
inline constexpr std::size_t kMaxSchedulingNoteBytes = 64 * 1024;
// The installers of an appointment or of a bay, an appointment's links.
inline constexpr std::size_t kMaxListedInstallers = 100;
inline constexpr std::size_t kMaxLinkedTransactions = 100;
// Install bays, and records of their default installers.
inline constexpr std::size_t kMaxInstallBays = 100;
// The UPC map: pairs of an accounting item's id and its code, each short.
inline constexpr std::size_t kMaxProductUpcs = 50000;
inline constexpr std::size_t kMaxProductUpcBytes = 64;
// The weekly report's identifiers in one call, each as short.
inline constexpr std::size_t kMaxMappedIds = 10000;

// What one appointment search may find and read. The answer travels whole, so
// it holds at most this many appointments and about this many bytes of their
// texts; a search that finds more is refused with a message that asks for a
// narrower one, rather than answered in part without saying so.
inline constexpr std::size_t kMaxSearchResults = 500;
inline constexpr std::size_t kMaxSearchAnswerBytes = 4 * 1024 * 1024;
// A text search reads every appointment's texts once and looks for each term
// in them: its work is those bytes times the terms, and past this much the
// search is refused, whatever the notes hold.
inline constexpr std::size_t kMaxSearchWorkBytes = 256 * 1024 * 1024;
// What an answer is taken to hold of an appointment besides its texts.
inline constexpr std::size_t kSearchRecordOverheadBytes = 512;

void CheckWithinBounds(hvScheduledInstall5& install);
// The bytes an appointment's write stores: its texts, its vehicle's, its
// installers' and its links' ids (counted against the day's allowance).
std::size_t WrittenBytes(hvScheduledInstall5& install);
void CheckWithinBounds(const hvLinkedTransaction& transaction);
void CheckWithinBounds(const hvInstallBayArray& bays);
void CheckWithinBounds(const hvBayInstallersArray& bays);
void CheckWithinBounds(hvSchedulingOptions3& options);
void CheckWithinBounds(const hvQBProductUpcArray& pairs);
void CheckWithinBounds(const hvStringArray& ids);

} // namespace torvane::server
