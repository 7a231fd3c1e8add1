#pragma once
// TUnopenedFilePanel: what the preview page shows for a downloaded file the
// desktop has no program for, or one too large or too complex to show in the
// page: where the file was saved, a button that opens its folder and one that
// saves a copy where the user chooses. Above a text file the page shows only
// the beginning or a part of, the same in one bar that says so.
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace torvane {

class TUnopenedFilePanel : public QWidget {
    Q_OBJECT
public:
    // What the page shows of the file besides the panel: nothing, its
    // beginning, or a part of it (lines cut short, the lines after them
    // shown).
    enum class TShown { Nothing, Beginning, Part };

    // openUrl hands an address to the desktop; askSaveFile asks where the
    // copy goes, given a suggested path (empty answer: cancelled). Reason,
    // when given, says why the page does not show the file, or not all of
    // it ("it is larger than 1 MiB"); without one the desktop had no
    // program for it.
    TUnopenedFilePanel(const QString& path, std::function<bool(const QUrl&)> openUrl,
                       std::function<QString(const QString& suggested)> askSaveFile, QWidget* parent = nullptr,
                       const QString& reason = QString(), TShown shown = TShown::Nothing);

    QLabel* Message() const { return message_; }
    QPushButton* OpenFolderButton() const { return openFolder_; }
    QPushButton* SaveCopyButton() const { return saveCopy_; }

    void OpenFolder();
    void SaveCopy();

private:
    void SetResult(const QString& text);

    QString path_;
    std::function<bool(const QUrl&)> openUrl_;
    std::function<QString(const QString&)> askSaveFile_;
    QLabel* message_;
    QLabel* result_;
    QPushButton* openFolder_;
    QPushButton* saveCopy_;
};

} // namespace torvane
