#pragma once
// TNotesForm: the modal "Notes" dialog that shows a product's application
// notes under an "Application Notes" header, with a Close button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace torvane {

class TNotesForm : public QDialog {
    Q_OBJECT
public:
    explicit TNotesForm(QWidget* owner = nullptr);

    QPlainTextEdit* NotesMemo() const { return notesMemo_; }

    void FormCreate();
    void PngBitBtn1Click();

private:
    QWidget* headerPanel_ = nullptr;
    QPlainTextEdit* notesMemo_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace torvane
