#pragma once
// Custom-install projects on disk, the one layout every project view follows:
//
//   <installs folder>/<vehicle folder>/<project>/project_description.txt
//   <installs folder>/<vehicle folder>/<project>/<image>.<ext>
//   <installs folder>/<vehicle folder>/<project>/<image>.<ext>.txt
//
// The vehicle folder is the vehicle's title made one folder name. A
// description file holds the text unchanged. The operations below raise
// EInstallError, whose message is meant for the user, when the file system
// refuses; they never replace an existing project, image or description.
//
// TInstallChange is what the project views broadcast on the application's
// dispatcher after a change (messages kInstallProjectCreated and on).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

inline constexpr std::int32_t kInstallProjectCreated = 120;
inline constexpr std::int32_t kInstallProjectDeleted = 130;
inline constexpr std::int32_t kInstallProjectEdited = 140;
inline constexpr std::int32_t kInstallImageAdded = 150;
inline constexpr std::int32_t kInstallImageRemoved = 160;
inline constexpr std::int32_t kInstallImageEdited = 170;

// The subject of the custom-install messages; receivers read it during the
// broadcast only.
class TInstallChange {
public:
    // The new description (empty for deletions).
    std::string Description;
    // The new name of the project or image (empty for deletions).
    std::string Name;
    // The project folder (ending in "/") or the image's full path.
    std::string Path;
};

inline constexpr const char* kProjectDescriptionFileName = "project_description.txt";
inline constexpr const char* kNoProjectDescriptionText = "No description available";

class EInstallError : public Exception {
public:
    using Exception::Exception;
};

// Where the dialog that picks a picture for a project opens: the folder last
// picked from when it still exists, else the user's pictures, documents or
// home folder, the first that exists.
std::string PictureDialogFolder(const std::string& lastFolder);

// The vehicle title as one folder name: path separators and characters no
// file name may hold become "_", the text is trimmed; empty when nothing
// usable is left or the name would be "." or "..".
std::string VehicleFolderName(const std::string& vehicleTitle);
// The installs folder + that name + "/"; empty when the name is refused.
std::string VehicleInstallsFolder(const std::string& installsFolder, const std::string& vehicleTitle);

// The project folder of a project name taken from outside (a tree node's
// text): the vehicle folder + the name + "/". Empty when the name is not
// exactly one path component (empty, "." or "..", or holding a separator)
// or the result would not lie inside the vehicle folder.
std::string ProjectInstallsFolder(const std::string& vehicleFolder, const std::string& projectName);

// The largest description file read: the few lines typed in a project's
// or picture's dialog, with room to spare.
inline constexpr std::size_t kMaxDescriptionBytes = std::size_t(1) << 20;

// The text of a description file; empty when it does not exist. Raises
// EFOpenError, with why, for anything else than a regular file of at most
// kMaxDescriptionBytes: a pipe or device put in an install folder is
// refused at once, never waited on or read. A link is followed (the shop
// may keep its files elsewhere), and what it leads to is checked once open.
std::string ReadDescription(const std::string& fileName);

// The description as shown: the file's content when the file exists and is
// not blank (spaces and control characters), else kNoProjectDescriptionText.
// Raises EFOpenError as ReadDescription.
std::string DescriptionToShow(const std::string& fileName);

// DescriptionToShow, or why the file cannot be read in its place: one bad
// description hides neither the other projects nor the picture beside it.
std::string DescriptionOrWhy(const std::string& fileName);

// The folder's sub-folders and its files, in the order the file system
// lists them; names beginning with "." are hidden and not listed. Nothing
// for a folder that does not exist.
std::vector<std::string> ListSubfolders(const std::string& folder);
std::vector<std::string> ListFiles(const std::string& folder);

// Two paths the same without regard to ASCII case.
bool SamePath(const std::string& a, const std::string& b);
// The folder that holds a file or folder, ending in "/".
std::string ContainingFolder(const std::string& path);
// The last component of a path, trailing "/" ignored.
std::string LastPathComponent(const std::string& path);
// "dash" and ".jpg" of "dash.jpg" (the extension with its dot; empty when
// there is none).
std::string NameWithoutExtension(const std::string& fileName);
std::string ExtensionOf(const std::string& fileName);
bool FolderExists(const std::string& folder);
bool PathExists(const std::string& path);

// Writes a description file (the text exactly).
void WriteDescription(const std::string& fileName, const std::string& text);

// Creates VehicleFolder + Name + "/" with the missing folders above it and
// writes its description; answers the new folder. An existing entry of that
// name is refused.
std::string CreateProject(const std::string& vehicleFolder, const std::string& name, const std::string& description);

// Renames a file or folder. A change of letter case only goes through a
// temporary name, so that it also works where names ignore case; any other
// existing target is refused.
void RenameEntry(const std::string& from, const std::string& to);

// Copies Source into Folder as Name + Source's extension and writes its
// description; answers the new file's path. Refuses a target file or a
// target description that exists already.
std::string AddImage(const std::string& folder, const std::string& source, const std::string& name,
                     const std::string& description);

// Gives the image FileName (in Folder) the name NewName, keeping its
// extension, and moves its description with it; answers the new file name.
// Refuses a target file or description that belongs to another image.
std::string RenameImage(const std::string& folder, const std::string& fileName, const std::string& newName);

// Deletes an image file and its description (a missing description is no
// error).
void RemoveImage(const std::string& path);

} // namespace torvane

namespace torvane {

// The check of a name entered in a project's or an image's dialog: empty
// when the name (trimmed) may be used in BaseFolder, else the warning to
// show. CurrentName is the name being edited: it may stay or change its
// letter case.
std::string CheckDescriptionName(const std::string& baseFolder, const std::string& currentName,
                                 const std::string& name);

} // namespace torvane
