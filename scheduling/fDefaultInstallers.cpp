/*
 * Builds the dialog that edits one bay's default technicians around an installer select frame. The
 * frame is empty after construction: the caller loads it through InstallerSelect before exec and
 * reads the list back from there once the dialog was accepted. The dialog itself stores nothing.
 */
#include "fDefaultInstallers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "platform/SysUtils.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/fInstallerSelect.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TDefaultInstallersForm::TDefaultInstallersForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DefaultInstallersForm"));
    setWindowTitle(QStringLiteral("Assign Default Technicians"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetWidgetHelpContext(*this, kDefaultInstallersHelpContext);
    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), 46, 32,
                                                    Q("Default " + std::string("Install bay") + " Technicians"));
    installerSelect_ = new TInstallerSelectFrame(this);
    installerSelect_->setObjectName(QStringLiteral("InstallerSelectFrame"));
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    // Both buttons only set the result of exec; the caller looks at it to decide whether to read
    // the frame.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(12, 0, 12, 0));
    body->addWidget(CreateInfoLabel(Q("Use the controls below to build a list of " + LowerCaseAscii("Technicians") +
                                      " that will be added by default to new appointments made for this " +
                                      LowerCaseAscii("Install bay") + "."),
                                    this));
    // Without the right to change the set-up the frame's combo box and both of its actions are
    // off, and a disabled OK button reacts neither to a click nor to Enter. The dialog then ends
    // only in a rejection, after which the bay options page keeps its list.
    const TSchedulingRights rights = SchedulingRights();
    AddRightsHint(body, this, rights.SetUpRefusal());
    installerSelect_->SetReadOnly(!rights.MayChangeSetUp());
    okButton_->setEnabled(rights.MayChangeSetUp());
    body->addWidget(installerSelect_, 1);
    body->addLayout(buttons);
    SetVistaFont(this);
    resize(420, 360);
}

} // namespace torvane
