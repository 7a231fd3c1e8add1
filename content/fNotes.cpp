/*
 * Builds a small modal dialog in code: a header strip, a read-only memo that takes the spare
 * height, and a Close button at the bottom right. The memo starts empty; its text comes in through
 * NotesMemo().
 */
#include "content/fNotes.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"

namespace torvane {

TNotesForm::TNotesForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("NotesForm"));
    setWindowTitle(QStringLiteral("Notes"));
    setModal(true);
    const TDialogHeader header =
        CreateDialogHeader(this, QStringLiteral("HeaderPanel"), 68, 32, QStringLiteral("Application Notes"));
    headerPanel_ = header.Panel;
    notesMemo_ = new QPlainTextEdit(this);
    notesMemo_->setObjectName(QStringLiteral("NotesMemo"));
    notesMemo_->setReadOnly(true);
    notesMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("PngBitBtn1"));
    // Enter presses the default button, so the dialog can be closed from the keyboard.
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &TNotesForm::PngBitBtn1Click);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 4, 8, 0));
    body->addWidget(notesMemo_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    body->addLayout(buttons);
    // A fixed border: the client area keeps its size.
    setFixedSize(346, 244);
    // Runs last, once the memo and the button exist as children of the form.
    FormCreate();
}

void TNotesForm::FormCreate() { SetVistaFont(this); }

// Ends with Rejected, the result Escape gives too, so exec() doesn't tell callers how the dialog
// was closed.
void TNotesForm::PngBitBtn1Click() { done(QDialog::Rejected); }

} // namespace torvane
