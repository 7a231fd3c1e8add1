#pragma once
// Free functions every part of the program calls: the nested wait cursor and
// window-update lock, questions about the running system, and the folder,
// file, drive, version and process functions.
//
// Folder paths use "/" and every folder returned ends in "/" unless it is
// empty. Failures are reported through the result (empty, 0, false or an
// error code) except where a function says it raises.
//
// Paths built from outside input: functions that write or delete take an
// optional BaseFolder; when it is given, a path whose canonical form (links
// and ".." resolved) does not lie inside it is refused.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace torvane {

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// --- Wait cursor and update lock ---------------------------------------------
//
// Both brackets nest by counting; the window side is installed through hooks
// by the user-interface layer. Used from the user-interface thread only.

// Shows the wait cursor; nests. When the screen already shows the default
// cursor (someone else restored it), the count restarts from 0.
void BeginWait();
// Ends one BeginWait; the last one (or one without a BeginWait) shows the
// default cursor.
void EndWait();
// Locks drawing of the main window; nests. Does nothing while there is no
// main window.
void BeginLockUpdate();
// Ends one BeginLockUpdate; at a count of 0 drawing is unlocked.
void EndLockUpdate();

int WaitCount();
int LockUpdateCount();

// The wait cursor for a scope, ended also when an exception passes.
class TWaitScope {
public:
    TWaitScope() { BeginWait(); }
    ~TWaitScope() { EndWait(); }
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;
};

// The main window's update lock for a scope.
class TLockUpdateScope {
public:
    TLockUpdateScope() { BeginLockUpdate(); }
    ~TLockUpdateScope() { EndLockUpdate(); }
    TLockUpdateScope(const TLockUpdateScope&) = delete;
    TLockUpdateScope& operator=(const TLockUpdateScope&) = delete;
};

// The cursor side of the wait bracket. Without a hook (or with empty
// members) the cursor is only tracked: the default cursor is shown until
// BeginWait and again after the last EndWait.
struct TWaitCursorHook {
    std::function<bool()> IsDefaultCursor;
    std::function<void()> ShowWaitCursor;
    std::function<void()> ShowDefaultCursor;
};
void SetWaitCursorHook(TWaitCursorHook hook);

// The window side of the update lock. Without a hook there is no main window.
struct TUpdateLockHook {
    std::function<bool()> HasMainForm;
    std::function<void()> LockMainForm;
    std::function<void()> UnlockMainForm;
};
void SetUpdateLockHook(TUpdateLockHook hook);

// --- The running system --------------------------------------------------------

// The platform questions of the former Windows builds: Linux answers as a
// current NT-family system would (not 9x; NT; XP or later; Vista or later).
bool IsWin9x();
bool IsWinNT();
bool IsWinVistaOrLater();
bool IsWinXPOrLater();

// Key state, asked of the user-interface layer; without a hook no key is down.
inline constexpr std::int32_t kVirtualKeyLeftButton = 0x01;
inline constexpr std::int32_t kVirtualKeyShift = 0x10;
inline constexpr std::int32_t kVirtualKeyControl = 0x11;
using TKeyStateHook = std::function<bool(std::int32_t virtualKey)>;
void SetKeyStateHook(TKeyStateHook hook);
bool IsKeyDown(std::int32_t virtualKey);
bool IsLeftButtonDown();

// Group membership of the current user by the Windows relative id of a
// built-in group: 544 (Administrators) is the effective root user or the root
// group (gid 0) among the user's groups; 545 (Users) is every user; any other
// id is false.
bool IsUserInGroup(std::uint32_t rid);
bool IsAdministrator(); // IsUserInGroup(544)

// Total physical memory in kilobytes: "%10.0n KB", no decimals, thousands
// separated as the user's locale does (","  where it names none),
// right-aligned in 10 characters.
std::string GetPhysicalMemoryText();
std::uint64_t GetPhysicalMemoryBytes();
std::string FormatPhysicalMemoryText(std::uint64_t bytes, const std::string& thousandsSeparator);

// No ghost windows exist here: nothing to switch off.
void DisableWindowsGhosting();
// The system's hand cursor is used by the user-interface layer as it is.
void LoadHandCursor();

// Called around the refill of category trees; they do nothing.
template <class TTree> void BeginTreeRebuild(TTree*) {}
template <class TTree> void EndTreeRebuild(TTree*) {}

// Lets the user-interface layer handle pending window messages while
// RunProcess waits; without a hook nothing is pumped.
void SetProcessMessagesHook(std::function<void()> hook);

// --- Folders -----------------------------------------------------------------

// The folder of a shell-folder index, mapped to the XDG folders (rooted by
// TORVANE_HOME when set): 1 and 9 application data ($XDG_DATA_HOME), 2 cache,
// 5 desktop, 7 fonts, 11 music, 12 pictures, 13 videos, 15 documents, 17 and
// 20 the menu's applications folder, 21 autostart, 22 templates, 24 and 25
// the system folders, 27 the system-wide data folder, 31 and 32 its
// applications folder, 33 the system-wide autostart folder. Indexes with no
// Linux counterpart (quick launch, cookies, favourites, ...) and 38 and above
// give the empty text.
std::string GetShellFolder(std::uint8_t index);
bool ShellFolderExists(std::uint8_t index);
std::string GetSystemFolder();       // "/usr/lib/"
std::string GetWindowsFolder();      // the parent of GetSystemFolder: "/usr/"
std::string GetTempFolder();         // $TMPDIR or "/tmp/"
std::string GetProgramFilesFolder(); // "/opt/"
std::string GetProgramFileName();    // full file name of the running program
std::string GetProgramFolder();

// --- Files -------------------------------------------------------------------

// True when Path's canonical form lies inside BaseFolder's (not equal to it).
bool IsPathInsideFolder(const std::string& path, const std::string& baseFolder);

// The file's bytes; empty when it does not exist or is no regular file (a
// folder, a pipe, a device). Raises EFOpenError when it exists but cannot
// be read, or lies outside BaseFolder. Unbounded: for the program's own
// files; a file from outside is read with ReadFileWithin.
std::string FileToString(const std::string& fileName, const std::string& baseFolder = std::string());
// The file then holds exactly Text (created or emptied first). Raises
// EFCreateError when it cannot be created (or lies outside BaseFolder) and
// EWriteError when writing fails.
void StringToFile(const std::string& fileName, const std::string& text, const std::string& baseFolder = std::string());
// The size in bytes; 0 when the file does not exist or cannot be read.
std::int64_t GetFileSizeByName(const std::string& fileName);
// The creation time (the last modification where the file system keeps no
// creation time) as a local date-time to two seconds, 1980 to 2107; 0 when
// the file is not found.
TDateTime GetFileCreationDate(const std::string& fileName);
// A local time as the file dates give it: two-second resolution, 0 outside
// 1980 to 2107.
TDateTime FileTimeToLocalDateTime(std::time_t time);
// A type name by the name alone: "TXT File" for "notes.txt", "File" for a
// name without extension, empty for an empty name.
std::string GetFileTypeName(const std::string& fileName);
// False for an empty name or one with a forbidden character: a control
// character, '"', '*', '/', ':', '<', '>', '?', '\', '|' or one of the
// characters U+0080, U+0081, U+008D, U+008E, U+008F, U+0090, U+009D, U+009E
// (or such a byte that is not part of a UTF-8 character) anywhere; a space or
// "." as the first character.
bool IsValidFileName(const std::string& name);
// Deletes the file (not a folder); true when it was deleted.
bool ForceDeleteFile(const std::string& fileName, const std::string& baseFolder = std::string());
// Moves an existing folder with its content to the trash, taking the path
// literally (no wildcards).
void DeleteFolder(const std::string& folder, const std::string& baseFolder = std::string());
// Entries of the folder other than "." and "..", hidden ones included; 0 for
// a folder that does not exist.
std::int32_t CountFolderEntries(const std::string& folder);
bool IsFolderEmpty(const std::string& folder);

// Moving a path to the freedesktop trash under $XDG_DATA_HOME/Trash: Moved;
// NoTrash when the trash cannot take it (another file system), the path left
// in place; Failed otherwise.
enum class TTrashResult { Moved, NoTrash, Failed };
TTrashResult TryMoveToTrash(const std::string& path);

// Kind of ShellFileOperation.
inline constexpr std::uint8_t kShellCopy = 0;
inline constexpr std::uint8_t kShellDelete = 1;
inline constexpr std::uint8_t kShellMove = 2;
inline constexpr std::uint8_t kShellRename = 3;

// Copies (into To when To is a folder, else to the name To), deletes (to the
// freedesktop trash under $XDG_DATA_HOME/Trash; deleted outright where the
// trash lies on another file system), moves or renames one path, silently,
// overwriting and creating target folders. Paths are taken literally. True
// when done; false on any failure. Raises Exception "Unhandled operation" for
// a Kind above 3. Wnd is not used.
bool ShellFileOperation(void* wnd, const std::string& from, const std::string& to, std::uint8_t kind,
                        const std::string& baseFolder = std::string());

// --- Drives and versions -----------------------------------------------------

// Drive letters stand for nothing here but the root file system, taken as
// drive C: C (or c) is fixed (3) while "/" can be read; every other letter
// has no root folder (1).
std::uint32_t GetDriveTypeByLetter(char letter);
bool IsDriveReady(char letter);

// The version of the running program's file, as the build sets it (major,
// minor, patch as release, build number); false for any other file or when
// the build sets none.
bool GetFileVersionNumbers(const std::string& fileName, std::uint16_t& major, std::uint16_t& minor,
                           std::uint16_t& release, std::uint16_t& build);
// "Major.Minor.Release (Build N)"; "1.0.0 (Build 0)" when the file has none.
std::string GetFileVersionText(const std::string& fileName);

// --- Processes ---------------------------------------------------------------

// Appends the full executable path of each running process that can be read,
// in process-id order; does nothing for a null list and never clears it.
void ListProcesses(std::vector<std::string>* list);
// A running process's path (FullPath) or its file-name part matches Name
// without ASCII case.
bool IsProcessRunning(const std::string& name, bool fullPath);

inline constexpr std::int32_t kStillActive = 259;

// Starts FileName with Parameters as separate arguments (never through a
// shell; a name without "/" is looked up on PATH) in Folder, or in FileName's
// folder when Folder is empty ("/" for a name without one). Returns the error
// number when the process cannot be started (2 for a missing program),
// kStillActive when not waiting, else the exit code (128 + signal for a
// process ended by a signal). While waiting, the process-messages hook runs
// every 100 ms. Raises EOSError when waiting fails. ShowWindow is not used.
std::int32_t RunProcess(const std::string& fileName, const std::vector<std::string>& parameters, bool wait,
                        const std::string& folder = std::string(), std::uint16_t showWindow = 1);

// There is no installer service to start here: does nothing.
void StartInstallerService();

} // namespace torvane
