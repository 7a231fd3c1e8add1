#pragma once
// TQuickBooksGeneralOptions: the company file of the accounting link, chosen
// by browsing or set to a remote connection, tested, and stored in
// "QBFileName" only after a successful connection test.
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QLabel;
class QToolButton;

namespace torvane {

class TQuickBooksGeneralOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQuickBooksGeneralOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;
    int GetHelpContext() override { return HelpContext(); }

    void BrowseButtonClick();
    // The connection test of the company file; true when it connected.
    bool TestConnection();
    void RemoteButtonClick();

    // The company file as chosen or stored (the value to store) and whether
    // it is to be stored (Tag 1).
    std::string CompanyFile() const;
    bool HasCompanyFile() const { return tag_ == 1; }
    // A file chosen or a remote text given: the label shows it, Tag 1.
    void SetCompanyFile(const std::string& text);

    // The file dialog: start folder and the file to preselect (may be
    // empty); answers the chosen path or empty. Tests replace it.
    std::function<std::string(const std::string& folder, const std::string& file)> ChooseFile;
    // The remote dialog: answers the remote text on OK, empty on Cancel.
    std::function<std::string()> AskRemoteConnection;

    QLabel* CompanyFileLabel() const { return companyFileLabel_; }
    QToolButton* TestButton() const { return testButton_; }

private:
    void UpdateButtons();

    QLabel* companyFileLabel_ = nullptr;
    QToolButton* browseButton_ = nullptr;
    QToolButton* testButton_ = nullptr;
    QToolButton* remoteButton_ = nullptr;
    int tag_ = 0;
    // The file as chosen or stored; the label only shows it (a long or odd
    // name shortened).
    std::string companyFile_;
    std::string packageFolder_; // where the package keeps its files
};

inline constexpr int kQuickBooksGeneralOptionsHelpContext = 44;

} // namespace torvane
