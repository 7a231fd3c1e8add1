#pragma once
// TIntegrationOptionsFrame: the desktop integration page. The program's
// shortcut on the desktop, in the applications menu and in the autostart
// folder (the program starts with the desktop session) are freedesktop
// ".desktop" files in the XDG folders:
//
//   desktop     <desktop folder><title>.desktop
//   menu        <menu folder>Quillmark, Inc./<title>/<title>.desktop
//   autostart   <autostart folder><title>.desktop
//
// The user's folders come from GetShellFolder (5, 17, 21), the system-wide
// ones (the same files found there also count as present, and are never
// created or deleted) from 28, 31 and 33. There is no Quick Launch bar: its
// box is disabled and hidden. The user's menu and autostart folders are created when a
// shortcut is written there; a missing desktop folder means no desktop.
//
// The page keeps no setting: its state is the presence of the files.
#include <string>

#include "app/options/fOptionsBase.h"

class QCheckBox;

namespace torvane {

// What a shortcut file holds.
struct TShellLink {
    std::string Target;        // the program file
    std::string WorkingFolder; // the program's folder
    std::string Arguments;     // none
    std::string Name;          // the product title
    std::string Description;   // "Quillmark, Inc. " + the product title
};

// The text of a ".desktop" file for the link (Type=Application; Exec quoted
// and escaped as the desktop entry format requires).
std::string DesktopEntryText(const TShellLink& link);

class TIntegrationOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TIntegrationOptionsFrame(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;

    bool HasDesktopShortcut();
    bool HasStartMenuShortcut();
    bool HasQuickLaunchShortcut();
    bool HasStartupShortcut();
    void LoadOptions();
    void FillShellLink(TShellLink& link);
    void UpdateDesktopShortcut();
    void UpdateStartMenuShortcut();
    void UpdateQuickLaunchShortcut();
    void UpdateStartupShortcut();
    void UpdateShortcuts();

    // The files (user's and system-wide; empty when the folder is unknown).
    std::string UserDesktopFile() const;
    std::string CommonDesktopFile() const;
    std::string UserStartMenuFile() const;
    std::string CommonStartMenuFile() const;
    std::string QuickLaunchFile() const;
    std::string UserStartupFile() const;
    std::string CommonStartupFile() const;

    TOptionsFlowPanel* IntegrationPanel() const { return IntegrationPanel_; }
    QCheckBox* DesktopCheckBox() const { return DesktopCheckBox_; }
    QCheckBox* StartMenuCheckBox() const { return StartMenuCheckBox_; }
    QCheckBox* QuickLaunchCheckBox() const { return QuickLaunchCheckBox_; }
    QCheckBox* StartupCheckBox() const { return StartupCheckBox_; }

private:
    std::string Title() const;
    // Writes the shortcut file, creating its folder when CreateFolder.
    void CreateShortcut(const std::string& fileName, bool createFolder, bool executable);
    // Makes the user's shortcut file follow its check box: written while the
    // box is checked (unless it, or the all-users one where there is one, is
    // already there), deleted while it is not. True when it deleted the file.
    bool ApplyShortcutChoice(bool wanted, const std::string& userFile, const std::string& commonFile, bool createFolder,
                             bool executable);

    TOptionsFlowPanel* IntegrationPanel_;
    QCheckBox* DesktopCheckBox_;
    QCheckBox* StartMenuCheckBox_;
    QCheckBox* QuickLaunchCheckBox_;
    QCheckBox* StartupCheckBox_;
};

inline constexpr int kIntegrationOptionsHelpContext = 2;

} // namespace torvane
