#pragma once
// TFolderOptionsFrame: the application folders page: the folder of the
// shared documents and images ("CommonFolder") and the folder of the custom
// installations ("InstallsPath"), each typed or chosen in a folder dialog.
// Folders are stored as typed, with a trailing "/"; neither is checked or
// created here.
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QLineEdit;
class QToolButton;
class QLabel;

namespace torvane {

class TFolderOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFolderOptionsFrame(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;

    void SetupPanel();
    void LoadOptions();
    // The folder dialog ("Browse for Folder") starting in StartFolder; the
    // chosen folder, or empty when the user cancels.
    std::string BrowseForFolder(const std::string& startFolder);
    void Browse1ButtonClick();
    void InstallsButtonClick();

    TOptionsFlowPanel* FoldersPanel() const { return FoldersPanel_; }
    QLineEdit* CommonEdit() const { return CommonEdit_; }
    QLineEdit* InstallsEdit() const { return InstallsEdit_; }
    QToolButton* Browse1Button() const { return Browse1Button_; }
    QToolButton* InstallsButton() const { return InstallsButton_; }

private:
    void Browse(QLineEdit* edit);

    TOptionsFlowPanel* FoldersPanel_;
    QLineEdit* CommonEdit_;
    QToolButton* Browse1Button_;
    QLabel* InstallsLabel_;
    QLineEdit* InstallsEdit_;
    QToolButton* InstallsButton_;
};

inline constexpr int kFolderOptionsHelpContext = 3;

// Answers the folder dialog in place of showing it (tests); an empty hook
// shows the dialog again. Answers the previous hook.
using TBrowseForFolderHook = std::function<std::string(const std::string& startFolder)>;
TBrowseForFolderHook SetBrowseForFolderHook(TBrowseForFolderHook hook);

} // namespace torvane
