#pragma once
// The progress dialog of a large document download: modeless and always on
// top, with a progress bar, the time remaining in an expandable details area
// and one Cancel button. The locator drives it from the download's progress.
#include <QDialog>

#include "guide/core/hvDocumentPaths.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace torvane {

class TDownloadDialog : public QDialog, public IDocumentDownloadDialog {
    Q_OBJECT
public:
    explicit TDownloadDialog(QWidget* parent = nullptr);

    void Start(const std::string& details) override;
    void SetDetails(const std::string& details) override;
    void SetProgress(int percent) override;
    bool Cancelled() const override { return cancelled_; }
    void Finish() override;
    void ProcessEvents() override;

protected:
    void reject() override;

private:
    void ToggleDetails();

    QProgressBar* progress_ = nullptr;
    QLabel* details_ = nullptr;
    QPushButton* detailsToggle_ = nullptr;
    bool cancelled_ = false;
};

// Registers the window side of every document locator: this dialog and the
// mounted removable or network volumes as content disc candidates.
void RegisterDocumentPathsWindowHost();

} // namespace torvane
