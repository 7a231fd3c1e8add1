#pragma once
// The name-and-description dialogs of custom-install projects and their
// images. OK closes the dialog only for a name that may be used in
// BaseFolder (CheckDescriptionName); the warnings leave it open.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvane {

class TDescriptionBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TDescriptionBaseForm(QWidget* owner = nullptr);

    // The folder in which a new name must not exist yet ("/" appended).
    void SetBaseFolder(const std::string& folder);
    const std::string& BaseFolder() const { return FBaseFolder; }
    // The name being edited; the name box shows it.
    void SetCurrentName(const std::string& name);
    const std::string& CurrentName() const { return FCurrentName; }
    void SetDescription(const std::string& text);
    // The trimmed texts of the two boxes.
    std::string Name() const;
    std::string Description() const;

    void OkButtonClick();
    void CancelButtonClick() { reject(); }
    void ShowHelp();

    QLineEdit* NameEdit = nullptr;
    QPlainTextEdit* DescriptionMemo = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

protected:
    // Header image, title and explanation of a concrete dialog.
    void SetTexts(const QString& caption, int headerImage, const QString& header, const QString& explanation);

private:
    QWidget* FHeaderHolder = nullptr;
    QLabel* FInfoLabel = nullptr;
    std::string FBaseFolder;
    std::string FCurrentName;
};

class TInstallDescriptionForm : public TDescriptionBaseForm {
    Q_OBJECT
public:
    explicit TInstallDescriptionForm(QWidget* owner = nullptr);
};

class TImageDescriptionForm : public TDescriptionBaseForm {
    Q_OBJECT
public:
    explicit TImageDescriptionForm(QWidget* owner = nullptr);
};

} // namespace torvane
