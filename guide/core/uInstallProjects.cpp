/*
 * Keeps install projects as plain folders, with each image's description in a text file beside it,
 * named by the image's full file name plus ".txt". Path helpers build and split the names, the
 * readers list folders and load descriptions, and the operations that create, copy or rename look
 * for an existing target with PathExists before they change anything. AddImage and the case-only
 * branch of RenameEntry undo their first step when the second fails. Failed changes surface as
 * EInstallError, unreadable descriptions as EFOpenError.
 */
#include "uInstallProjects.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "utils/SystemErrors.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace fs = std::filesystem;

namespace {

bool IsForbiddenInName(unsigned char c) {
    return c < 32 || c == '/' || c == '\\' || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' ||
           c == '|';
}

// Bytes are compared unsigned, so those from 128 up, as in UTF-8 letters, count as text. An empty
// string is blank.
bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (c > ' ')
            return false;
    return true;
}

// Stops at one character so that the root "/" survives: "/a/b//" becomes "/a/b", "//" becomes "/".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::vector<std::string> ListEntries(const std::string& folder, bool folders) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    const std::string base = paths::IncludeTrailingSlash(folder);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // stat follows links: a link to a folder is listed as a folder, and a link that leads
        // nowhere fails here and is left out. Whatever is not a folder counts as a file.
        struct stat info {};
        if (::stat((base + entry->d_name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) == folders)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

[[noreturn]] void RaiseExists(const std::string& name) {
    throw EInstallError(Quoted(name) + " already exists. Please specify another name.");
}

// Whether two existing paths are the same entry (one spelt in another case
// on a file system that ignores case).
bool SameEntry(const std::string& a, const std::string& b) {
    // An error, such as a path that has vanished, counts as "not the same", which makes the
    // callers refuse the rename.
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

} // namespace

std::string PictureDialogFolder(const std::string& lastFolder) {
    std::error_code ec;
    if (!lastFolder.empty() && fs::is_directory(lastFolder, ec))
        return lastFolder;
    for (const std::string& folder : {paths::PicturesFolder(), paths::DocumentsFolder()})
        if (fs::is_directory(folder, ec))
            return folder;
    return paths::HomeFolder();
}

std::string VehicleFolderName(const std::string& vehicleTitle) {
    std::string name = vehicleTitle;
    for (char& c : name)
        if (IsForbiddenInName(static_cast<unsigned char>(c)))
            c = '_';
    name = Trim(name);
    if (name == "." || name == "..")
        return std::string();
    return name;
}

std::string VehicleInstallsFolder(const std::string& installsFolder, const std::string& vehicleTitle) {
    const std::string name = VehicleFolderName(vehicleTitle);
    if (name.empty())
        return std::string();
    return paths::IncludeTrailingSlash(installsFolder) + name + "/";
}

std::string ProjectInstallsFolder(const std::string& vehicleFolder, const std::string& projectName) {
    // The length 3 is needed to keep the zero byte in the set of separators; without it the string
    // would end before that byte. A name holding one would be cut short when passed on as a C
    // string.
    if (vehicleFolder.empty() || projectName.empty() || projectName == "." || projectName == ".." ||
        projectName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return std::string();
    const std::string folder = paths::IncludeTrailingSlash(vehicleFolder) + projectName + "/";
    return IsPathInsideFolder(folder, vehicleFolder) ? folder : std::string();
}

std::string ReadDescription(const std::string& fileName) {
    TFileRead file = ReadFileWithin(fileName, kMaxDescriptionBytes, TFileLinks::Followed);
    // Tested before Read() because a missing file is an ordinary empty description, while other
    // failures raise.
    if (file.Result == TFileReadResult::Missing)
        return std::string();
    if (!file.Read()) {
        std::string why = FileReadRefusal(file.Result, kMaxDescriptionBytes, file.Error);
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        throw EFOpenError(fileName, why + ".");
    }
    // A member of a local object is not moved by a plain return, so the move is spelt out to spare
    // a copy of the text.
    return std::move(file.Bytes);
}

std::string DescriptionToShow(const std::string& fileName) {
    const std::string text = ReadDescription(fileName);
    return IsBlank(text) ? std::string(kNoProjectDescriptionText) : text;
}

std::string DescriptionOrWhy(const std::string& fileName) {
    // Only EFOpenError is turned into text; other exceptions still reach the caller.
    try {
        return DescriptionToShow(fileName);
    } catch (const EFOpenError& error) {
        return error.what();
    }
}

std::vector<std::string> ListSubfolders(const std::string& folder) { return ListEntries(folder, true); }

std::vector<std::string> ListFiles(const std::string& folder) { return ListEntries(folder, false); }

bool SamePath(const std::string& a, const std::string& b) { return SameTextAscii(a, b); }

// "/a/b/" gives "/a/", since the trailing slash is dropped before the search. A bare name without
// a slash gives an empty string, and "/" gives "/".
std::string ContainingFolder(const std::string& path) {
    const std::string trimmed = WithoutTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
}

std::string LastPathComponent(const std::string& path) {
    const std::string trimmed = WithoutTrailingSlashes(path);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Splits at the last dot, as ExtensionOf does, so the two results joined give the last component
// again: "a.tar.gz" is "a.tar" and ".gz". A dot in first place starts a hidden name, not an
// extension, so ".profile" stays whole.
std::string NameWithoutExtension(const std::string& fileName) {
    const std::string name = LastPathComponent(fileName);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string& fileName) {
    const std::string name = LastPathComponent(fileName);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

bool FolderExists(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat looks at the entry itself, so a link that leads nowhere still occupies its name. The
// trailing slash has to go first, because with it the system would follow the link.
bool PathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(WithoutTrailingSlashes(path).c_str(), &info) == 0;
}

void WriteDescription(const std::string& fileName, const std::string& text) {
    try {
        StringToFile(fileName, text);
    } catch (const std::exception& error) {
        throw EInstallError("The description could not be saved in \"" + fileName + "\": " + error.what());
    }
}

std::string CreateProject(const std::string& vehicleFolder, const std::string& name, const std::string& description) {
    const std::string folder = paths::IncludeTrailingSlash(vehicleFolder) + name + "/";
    // PathExists drops the trailing slash, so a plain file of that name is refused as well as a
    // folder.
    if (PathExists(folder))
        RaiseExists(name);
    std::error_code ec;
    fs::create_directories(WithoutTrailingSlashes(folder), ec);
    if (ec || !FolderExists(folder))
        throw EInstallError("The folder \"" + folder + "\" could not be created: " + ec.message() + ".");
    WriteDescription(folder + kProjectDescriptionFileName, description);
    return folder;
}

void RenameEntry(const std::string& from, const std::string& to) {
    const std::string source = WithoutTrailingSlashes(from);
    const std::string target = WithoutTrailingSlashes(to);
    if (source == target)
        return;
    if (!PathExists(source))
        throw EInstallError("\"" + source + "\" no longer exists.");
    const bool caseOnly = SameTextAscii(source, target);
    // Needed because rename would silently replace an existing file. Where names ignore case,
    // "dash.jpg" is found when renaming to "Dash.jpg" although it is the source itself, which
    // SameEntry recognizes. Where case counts, the two can be different files, and the rename is
    // refused.
    if (PathExists(target) && !(caseOnly && SameEntry(source, target)))
        RaiseExists(LastPathComponent(target));
    auto fail = [&](int error) {
        throw EInstallError("\"" + LastPathComponent(source) + "\" could not be renamed to \"" +
                            LastPathComponent(target) + "\": " + SysErrorMessage(error) + ".");
    };
    if (!caseOnly) {
        if (std::rename(source.c_str(), target.c_str()) != 0)
            fail(errno);
        return;
    }
    std::string temporary;
    // Numbers are tried from 1 until a name is free: "dash.jpg.renaming1", then
    // "dash.jpg.renaming2". The suffix goes on the full source path, so the temporary entry stays
    // in the same folder.
    for (int n = 1; temporary.empty() || PathExists(temporary); ++n)
        temporary = source + ".renaming" + std::to_string(n);
    if (std::rename(source.c_str(), temporary.c_str()) != 0)
        fail(errno);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        // errno is saved first, because the rename that restores the old name may overwrite it and
        // the message must give the original cause.
        const int error = errno;
        std::rename(temporary.c_str(), source.c_str());
        fail(error);
    }
}

std::string AddImage(const std::string& folder, const std::string& source, const std::string& name,
                     const std::string& description) {
    const std::string base = paths::IncludeTrailingSlash(folder);
    // A source "shot.JPG" with the name "dash" becomes "dash.JPG", described by "dash.JPG.txt".
    // Both names are checked before the copy, so a refusal leaves the folder as it was.
    const std::string fileName = name + ExtensionOf(source);
    const std::string target = base + fileName;
    if (PathExists(target))
        RaiseExists(fileName);
    if (PathExists(target + ".txt"))
        RaiseExists(fileName + ".txt");
    std::error_code ec;
    // With copy_options::none an existing target is reported as an error and not overwritten.
    fs::copy_file(source, target, fs::copy_options::none, ec);
    if (ec)
        throw EInstallError("\"" + source + "\" could not be copied to \"" + target + "\": " + ec.message() + ".");
    try {
        WriteDescription(target + ".txt", description);
    } catch (...) {
        // Removes the copy so that no image is left without its description. The error code keeps
        // a failed removal from throwing, so the caller gets the original exception.
        fs::remove(target, ec);
        throw;
    }
    return target;
}

std::string RenameImage(const std::string& folder, const std::string& fileName, const std::string& newName) {
    const std::string base = paths::IncludeTrailingSlash(folder);
    const std::string newFileName = newName + ExtensionOf(fileName);
    if (newFileName == fileName)
        return fileName;
    const bool caseOnly = SameTextAscii(newFileName, fileName);
    const std::string oldDescription = base + fileName + ".txt";
    const std::string newDescription = base + newFileName + ".txt";
    // Checked before the image is renamed, so a refusal changes nothing. A change of case only may
    // find the image's own description under the new name, and that is no conflict.
    if (PathExists(newDescription) && !(caseOnly && SameEntry(oldDescription, newDescription)))
        RaiseExists(newFileName + ".txt");
    RenameEntry(base + fileName, base + newFileName);
    if (PathExists(oldDescription) && ::unlink(oldDescription.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        RenameEntry(base + newFileName, base + fileName);
        throw EInstallError("The description \"" + oldDescription +
                            "\" could not be removed: " + SysErrorMessage(error) + ".");
    }
    return newFileName;
}

void RemoveImage(const std::string& path) {
    // A missing image is accepted, so a call that failed on the description can be repeated and
    // goes on to that file.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw EInstallError("\"" + path + "\" could not be removed: " + SysErrorMessage(errno) + ".");
    const std::string description = path + ".txt";
    if (::unlink(description.c_str()) != 0 && errno != ENOENT)
        throw EInstallError("\"" + description + "\" could not be removed: " + SysErrorMessage(errno) + ".");
}

} // namespace torvane

namespace torvane {

std::string CheckDescriptionName(const std::string& baseFolder, const std::string& currentName,
                                 const std::string& name) {
    // The result does not carry the trimmed name; a caller that goes on to use the name has to
    // trim it too.
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return "Please specify a valid name.";
    if (!IsValidFileName(trimmed))
        return "A name cannot contain any of the following characters: \\/:*?\"<>|";
    if (!PathExists(paths::IncludeTrailingSlash(baseFolder) + trimmed))
        return std::string();
    // Reached only when the name exists: keeping the current name, or changing just its letter
    // case, is allowed.
    if (SameTextAscii(trimmed, currentName))
        return std::string();
    std::string quoted;
    // Apostrophes are doubled inside the quoted name: driver's is shown as 'driver''s'.
    for (char c : trimmed)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return "'" + quoted + "' already exists. Please specify another name.";
}

} // namespace torvane
