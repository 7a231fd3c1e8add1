#pragma once
// TToolbarLayout: the main window's tool bar layout kept in "ToolBars.dat"
// in the application-data folder, guarded by a layout revision (setting
// "ToolbarRevision"), whether the ribbon shows its groups ("ShowTabGroups")
// and the switch that lets advanced users customise tool bars
// ("AdvancedBars").
//
// The file is an INI text: the window's dock state and each tool bar's
// visibility by its object name.
#include <string>

namespace torvane {

class IMainWindowBars;
class TkbxSettings;

// The revision of the tool bar layout this program writes.
inline constexpr const char* kToolbarRevision = "{BEC9C77B-06F3-4EEA-9CC2-8E450D174503}";
inline constexpr const char* kToolbarLayoutFileName = "ToolBars.dat";
inline constexpr const char* kToolbarResetMessage =
    "Your toolbar customizations have been reset to reflect newly added menu and toolbar items.";

class TToolbarLayout {
public:
    // AppDataFolder ends in "/".
    TToolbarLayout(TkbxSettings& settings, IMainWindowBars& host, std::string appDataFolder);

    // At start-up: with the current (or no) stored revision, and unless the
    // defaults were restored at this start, and only with "AdvancedBars",
    // restores the layout file (when it exists) and "ShowTabGroups". With
    // another stored revision it loads nothing and tells the user the
    // layout was reset.
    void LoadToolbars(bool defaultsRestored);
    // At shut-down: stores the current revision, rewrites the layout file
    // and stores "ShowTabGroups". Only after LoadToolbars ran in this run,
    // so a start-up that failed early leaves the stored layout alone.
    void SaveToolbars();
    bool Loaded() const { return loaded_; }

    // Tool bars may be customised, closed, moved and docked exactly when
    // "AdvancedBars" is on.
    void ApplyBarCustomizing();

    std::string FileName() const { return appDataFolder_ + kToolbarLayoutFileName; }

private:
    bool ReadLayout();
    bool WriteLayout();

    TkbxSettings& settings_;
    IMainWindowBars& host_;
    std::string appDataFolder_;
    bool loaded_ = false;
};

} // namespace torvane
