#pragma once
// TAboutForm: the About box: the program's title, version and rights notice,
// a legal warning, the maker's mission statement and banner, links to the
// maker's web site and support address, and the System Info and Tech
// Support buttons.
#include <QDialog>
#include <QStringList>
#include <string>

class QLabel;
class QPushButton;

namespace torvane {

inline constexpr int kAboutHelpContext = 28;

// The desktop's system information tool found on the PATH: the program and
// its arguments; empty when none is installed.
QStringList FindSystemInfoTool();

// The maker named in the rights notice.
inline constexpr const char* kRightsHolder = "Brenmoor, Inc.";

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // The texts the box shows (filled by FillTexts).
    QLabel* VersionLabel() const { return VersionLabel_; }
    QLabel* ProductLabel() const { return ProductLabel_; }
    QLabel* CopyrightLabel() const { return CopyrightLabel_; }
    QLabel* WarningLabel() const { return WarningLabel_; }
    QLabel* MissionLabel() const { return MissionLabel_; }
    QLabel* WebsiteLabel() const { return WebsiteLabel_; }
    QLabel* EmailLabel() const { return EmailLabel_; }

    void FormCreate();
    // Title, version ("Version <major>.<minor>.<release> (Build <n>)") and
    // the rights notice.
    void FillTexts();
    void SetupBanner();
    void WebsiteLabelClick();
    void EmailLabelClick();
    // "&System Info...": the desktop's system information tool; the button
    // is shown only when one is installed.
    void cxButton2Click();
    QPushButton* SystemInfoButton() const { return SystemInfoButton_; }
    // "&Tech Support...": the application-support command of the main window.
    void cxButton3Click();

private:
    QLabel* VersionLabel_;
    QLabel* ProductLabel_;
    QLabel* CopyrightLabel_;
    QLabel* WarningLabel_;
    QLabel* MemoryLabel_;
    QLabel* MakerLabel_;
    QLabel* VehicleBanner_;
    QLabel* GenericBanner_;
    QLabel* MissionLabel_;
    QLabel* WebsiteLabel_;
    QLabel* EmailLabel_;
    QPushButton* OkButton_;
    QPushButton* SystemInfoButton_;
    QPushButton* TechSupportButton_;
};

} // namespace torvane
