#pragma once
// The content trees' cache files ("<folder><Name>.xml", the folder being
// "Structure/" below the application data folder): a tree is read from its
// file only while the login's structure date for it is not later than the
// one stored with the file, and the file's CRC-32 is the one the settings
// hold ("<Name>Crc"). A file that fails to read leaves the tree at its root
// alone and shows desktop alert 9.
#include <functional>
#include <string>

namespace torvane {

class IApplicationUi;
class TXObject;
class TkbxSettings;

// One cached tree.
struct TCachedTree {
    TXObject& Tree;
    // The root element and file name ("AttributeStructure").
    std::string Name;
    // The settings value holding the structure date of the file.
    std::string DateSetting;
    // The login's structure date of the tree (asked when it is needed: a
    // renewed session brings another login).
    std::function<double()> ServerDate;
    // Back to the root category alone.
    std::function<void()> Reset;
    // Whether the tree holds its root category.
    std::function<bool()> HasRoot;
};

class TStructureCache {
public:
    // Folder answers the cache folder, with its final "/".
    TStructureCache(TkbxSettings& settings, IApplicationUi& ui, std::function<std::string()> folder);

    // The tree read from its file when the file is current and intact.
    bool LoadIfCurrent(const TCachedTree& tree);
    // Writes the tree's file, its CRC-32 and the server's structure date;
    // raises when the file cannot be written.
    void Save(const TCachedTree& tree);
    std::string FileName(const std::string& name) const;

private:
    bool Load(const TCachedTree& tree);

    TkbxSettings& FSettings;
    IApplicationUi& FUi;
    std::function<std::string()> FFolder;
};

} // namespace torvane
