/*
 * Builds the translation panel, with an editable text box, a button and a read-only result box,
 * and exchanges its text with callers as UTF-8.
 */
#include "fTranslate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torvane {

TTranslateFrame::TTranslateFrame(QWidget* owner) : QWidget(owner) {
    setObjectName("TranslateFrame");
    // The frame owns the widgets and the layouts, so Qt deletes them with it and the destructor
    // has nothing to do.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(new QLabel("Translate a word or sentence:", this));
    auto* row = new QHBoxLayout;
    textComboBox_ = new QComboBox(this);
    textComboBox_->setObjectName("TextComboBox");
    textComboBox_->setEditable(true);
    // Pressing Enter does not add the typed text to the drop-down list.
    textComboBox_->setInsertPolicy(QComboBox::NoInsert);
    translateButton_ = new QToolButton(this);
    translateButton_->setObjectName("TranslateButton");
    translateButton_->setText("Translate");
    translateButton_->setToolTip("Translate");
    row->addWidget(textComboBox_, 1);
    row->addWidget(translateButton_);
    layout->addLayout(row);
    layout->addWidget(new QLabel("Translation", this));
    resultMemo_ = new QPlainTextEdit(this);
    resultMemo_->setObjectName("ResultMemo");
    resultMemo_->setReadOnly(true);
    layout->addWidget(resultMemo_, 1);
}

TTranslateFrame::~TTranslateFrame() = default;

void TTranslateFrame::Translate(const std::string& text) {
    // Passing the byte count keeps text after a zero byte, which a plain C string would lose.
    textComboBox_->setEditText(QString::fromUtf8(text.c_str(), static_cast<int>(text.size())));
}

std::string TTranslateFrame::Text() const { return textComboBox_->currentText().toUtf8().toStdString(); }

void TTranslateFrame::FocusText() {
    // Qt remembers a focus request made to a hidden widget and applies it when shown; the check
    // avoids that.
    if (textComboBox_->isVisible())
        textComboBox_->setFocus(Qt::OtherFocusReason);
}

void TTranslateFrame::LoadSettings() {}

void TTranslateFrame::SaveSettings() {}

} // namespace torvane
