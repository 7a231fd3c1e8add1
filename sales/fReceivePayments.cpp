/*
 * Hosts the apply-payments frame in a modal dialog and asks the frame's save question before
 * closing. The frame's button and Escape arrive through done(), the window's close button through
 * closeEvent(); both go by the answer of FormCloseQuery() and share closing_.
 */
#include "fReceivePayments.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/GridHelpers.h"
#include "app/kit/TaskDialog.h"
#include "sales/fApplyPayments.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

TReceivePaymentsForm::TReceivePaymentsForm(QWidget* parent) : QDialog(parent) {
    TWaitScope wait;
    setObjectName(QStringLiteral("ReceivePaymentsForm"));
    setWindowTitle(QStringLiteral("Receive Payments"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    SetVistaFont(this);
    frame_ = new TApplyPaymentsFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    resize(583, 580);
    setMinimumSize(583, 580);
    connect(frame_->CancelButton(), &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

TReceivePaymentsForm::~TReceivePaymentsForm() = default;

bool TReceivePaymentsForm::FormCloseQuery() {
    // Starting from mrCancel keeps the window open when ConfirmSave fails before giving an answer.
    int answer = mrCancel;
    RunGuarded([&] { answer = frame_->ConfirmSave(); });
    return answer != mrCancel;
}

void TReceivePaymentsForm::done(int result) {
    // Escape, Done and the window's close button all ask first.
    if (!closing_ && !FormCloseQuery())
        return;
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

void TReceivePaymentsForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // For a visible dialog QDialog::closeEvent calls reject(), which comes back through done();
    // the flag keeps the question from being asked a second time.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

} // namespace torvane
