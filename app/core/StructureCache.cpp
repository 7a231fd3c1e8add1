/*
 * Stores each tree as an XML file, with its checksum and server date in the settings.
 * LoadIfCurrent compares dates and then calls Load, which can also be called directly to skip that
 * comparison. Load answers false when the tree has to come from elsewhere; Save writes what the
 * next load checks against.
 */
#include "StructureCache.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "app/core/ApplicationUi.h"
#include "platform/SysUtils.h"
#include "utils/CRC32.h"
#include "utils/XObjects.h"
#include "utils/kbxSettings.h"

namespace torvane {

TStructureCache::TStructureCache(TkbxSettings& settings, IApplicationUi& ui, std::function<std::string()> folder)
    : FSettings(settings), FUi(ui), FFolder(std::move(folder)) {}

std::string TStructureCache::FileName(const std::string& name) const { return FFolder() + name + ".xml"; }

bool TStructureCache::LoadIfCurrent(const TCachedTree& tree) {
    const double stored = FSettings.ReadFloat(tree.DateSetting, 0);
    // Equal dates count as current: stored 45000.5 against server 45000.5 goes on to the file,
    // server 45000.75 answers false without touching it.
    if (tree.ServerDate() > stored)
        return false;
    return Load(tree);
}

bool TStructureCache::Load(const TCachedTree& tree) {
    const std::string& name = tree.Name;
    try {
        const std::string fileName = FileName(name);
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as no file instead of
        // raising, so no alert appears.
        if (!std::filesystem::is_regular_file(fileName, ec))
            return false;
        const std::string checksum = CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName)));
        // A changed file is turned down before parsing, so the tree stays untouched and needs no
        // reset.
        if (!SameTextAscii(checksum, FSettings.ReadString(name + "Crc", "")))
            return false;
        if (!LoadXObjectFromFile(tree.Tree, name, fileName))
            throw Exception(Format("The file \"%s\" holds no %s structure.", fileName.c_str(), name.c_str()));
        // Every tree keeps its root category, whatever the file held.
        if (!tree.HasRoot())
            throw Exception(Format("The file \"%s\" holds no %s structure.", fileName.c_str(), name.c_str()));
        return true;
    } catch (const std::exception& e) {
        // A tree read part of the way goes back to its root alone; the
        // reason goes to the log, the user sees the alert.
        std::cerr << "torvane: the cached " << name << " structure was not loaded: " << e.what() << std::endl;
        tree.Reset();
        FUi.ShowDesktopAlert(
            9, "Error Loading Structure from Cache",
            Format("There was an error loading the cached %s structure from file.", ("'" + name + "'").c_str()));
        return false;
    }
}

void TStructureCache::Save(const TCachedTree& tree) {
    const std::string fileName = FileName(tree.Name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    if (!SaveXObjectToFile(tree.Tree, tree.Name, fileName))
        throw Exception(Format("Cannot write the structure cache file \"%s\".", fileName.c_str()));
    // The checksum is taken from the finished file. If the run ends before this line, the old
    // checksum no longer matches changed contents and the next Load turns the file down. The date
    // follows last, so a new date is never stored ahead of its file.
    FSettings.WriteString(tree.Name + "Crc", CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName))));
    FSettings.WriteFloat(tree.DateSetting, tree.ServerDate());
}

} // namespace torvane
