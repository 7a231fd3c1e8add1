#pragma once
// TWarningsForm: the modal "Warnings" dialog of the vehicle information page,
// one bulleted, word-wrapped line per warning of the loaded vehicle. It grows
// with its lines and is never lower than its design height.
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;

namespace torvane {

class TWarningsForm : public QDialog {
    Q_OBJECT
public:
    // The least height of the dialog and what it adds below the last line.
    static constexpr int kMinimumHeight = 254;
    static constexpr int kHeightBelowLines = 154;
    static constexpr int kFormWidth = 346;
    static constexpr int kTextWidth = 300;

    explicit TWarningsForm(QWidget* owner = nullptr);

    // Lays the dialog out for the lines of Text (one warning a line); the
    // caller then shows it.
    void SetWarnings(const QString& Text);

    QWidget* HeaderPanel() const { return FHeaderPanel; }
    QWidget* HolderPanel() const { return FHolderPanel; }
    QPushButton* CloseButton() const { return PngBitBtn1; }
    const std::vector<QLabel*>& BulletLabels() const { return FBulletLabels; }
    const std::vector<QLabel*>& TextLabels() const { return FTextLabels; }

private:
    void FormCreate();
    void PngBitBtn1Click();
    void ClearLines();
    // Under "Segoe UI" from 9 pt on, the lines need more room between them.
    bool UsesLargeSystemFont() const;

    QWidget* FHeaderPanel;
    QWidget* FHolderPanel;
    QPushButton* PngBitBtn1;
    std::vector<QLabel*> FBulletLabels;
    std::vector<QLabel*> FTextLabels;
};

} // namespace torvane
