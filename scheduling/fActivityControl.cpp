/*
 * An options page with one setting: whether a work order that is already fully paid may be
 * invoiced again. The constructor fills the box from the scheduling module's cached options and
 * enables it according to the scheduling rights; SaveOptions follows that same decision and stores
 * the box's state through the module.
 */
#include "fActivityControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"

namespace torvane {

TActivityControl::TActivityControl(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("ActivityControl"));
    SetHelpContext(kActivityControlHelpContext);
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Activity Control"),
        QStringLiteral("Use the controls below to customize settings concerning the various activities installers "
                       "and sales people may, or may not, be allowed, or required, to do within the program."),
        61);
    invoicePaid_ = new QCheckBox(QStringLiteral("Allow invoicing a fully paid work order."), this);
    invoicePaid_->setObjectName(QStringLiteral("InvoicePaidCheckBox"));
    body->addWidget(invoicePaid_);
    QLabel* explanation = WrappedLabel(
        QStringLiteral("By default, the program will not allow a new invoice to be created from a work order for "
                       "which a fully paid invoice already exists. Checking this setting overrides this behavior."),
        this);
    explanation->setContentsMargins(20, 0, 0, 8);
    body->addWidget(explanation);
    QLabel* note = WrappedLabel(
        QStringLiteral("Watch here for updated settings. Future development plans include the following, many of "
                       "which may be controled from here: password protection for price levels, preventing "
                       "scheduling over existing appointments, requiring customer information (such as email, phone "
                       "number, credit card verification code) and more."),
        this);
    note->setObjectName(QStringLiteral("NoteLabel"));
    note->setStyleSheet(QStringLiteral("color: grey"));
    body->addWidget(note);
    body->addStretch(1);
    // Needs the scheduling module to exist already; the value comes from its cache, without a
    // service call here.
    invoicePaid_->setChecked(SchedulingData->GetSchedulingOptions().InvoicePaidWorkOrders);
    const TSchedulingRights rights = SchedulingRights();
    // Taken once, so the box's enabled state and SaveOptions agree for as long as the page lives.
    mayChange_ = rights.MayChangeSetUp();
    AddRightsHint(body, this, rights.SetUpRefusal());
    invoicePaid_->setEnabled(mayChange_);
}

bool TActivityControl::SaveOptions() {
    // Without the right nothing is written, and the page still answers true.
    if (!mayChange_)
        return true;
    // Sets one field in a freshly read record, not the cached one shown at opening. A service
    // failure leaves as an exception, so this method never answers false.
    SchedulingData->ChangeSchedulingOptions(
        [this](hvSchedulingOptions3& options) { options.InvoicePaidWorkOrders = invoicePaid_->isChecked(); });
    return true;
}

} // namespace torvane
