/*
 * Edits three settings of the accounting link: what to do when the package is not running, whether
 * to keep a connection open, and whether to update work order memos. The constructor fills the
 * controls from the settings without touching the connection, and SaveOptions and IsModified
 * compare or write the same three keys. The memo box starts disabled, and only ProbeConnection can
 * enable it, so that call belongs after construction.
 */
#include "fQuickBooksAdvancedOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "sales/core/AccountingSession.h"
#include "sales/core/uQBConnection.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxSettings.h"

namespace torvane {

TQuickBooksAdvancedOptions::TQuickBooksAdvancedOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("QuickBooksAdvancedOptions"));
    SetHelpContext(kQuickBooksAdvancedOptionsHelpContext);
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Launching QuickBooks"),
        QStringLiteral("While QuickBooks integration will function without QuickBooks running, it operates much more "
                       "slowly. It is suggested that you run QuickBooks while accessing QuickBooks data."),
        92);
    promptComboBox_ = new QComboBox(this);
    promptComboBox_->setObjectName(QStringLiteral("PromptComboBox"));
    // The position in this list is the number stored in "QBPrompt", so reordering the entries
    // would change the meaning of settings already saved.
    promptComboBox_->addItems(
        {QStringLiteral("Prompt to Open"), QStringLiteral("Automatically Open"), QStringLiteral("Do Nothing")});
    auto* promptRow = new QHBoxLayout;
    promptRow->addWidget(new QLabel(QStringLiteral("If QuickBooks is not running:"), this));
    promptRow->addWidget(promptComboBox_);
    promptRow->addStretch(1);
    body->addLayout(promptRow);
    body->addWidget(BoldLabel(QStringLiteral("Keep QuickBooks Open"), this));
    body->addWidget(WrappedLabel(
        QStringLiteral("If QuickBooks is not running, the program will either open, then close QuickBooks when data "
                       "is needed, or keep QuickBooks open in the background. Keeping QuickBooks open performs "
                       "better, but you will be unable to open QuickBooks after opening the program."),
        this));
    keepOpenCheckBox_ = new QCheckBox(QStringLiteral("Keep QuickBooks connection open"), this);
    keepOpenCheckBox_->setObjectName(QStringLiteral("KeepOpenCheckBox"));
    body->addWidget(keepOpenCheckBox_);
    body->addWidget(BoldLabel(QStringLiteral("Updating Work Orders"), this));
    body->addWidget(WrappedLabel(QStringLiteral("If this option is enabled, work order memos will automatically be "
                                                "updated with installer names and schedule times."),
                                 this));
    updateWorkOrdersCheckBox_ =
        new QCheckBox(QStringLiteral("Automatically update work order memos with schedule information"), this);
    updateWorkOrdersCheckBox_->setObjectName(QStringLiteral("UpdateWorkOrdersCheckBox"));
    // Disabled until the connection has been asked; the stored choice is still loaded and shown in
    // the meantime.
    updateWorkOrdersCheckBox_->setEnabled(false);
    body->addWidget(updateWorkOrdersCheckBox_);
    body->addStretch(1);

    TkbxSettings& settings = *SchedulingData->GetSettings();
    // Keeps a stored number outside the list from leaving the combo box without a selection: 7
    // selects entry 2 and -1 selects entry 0.
    promptComboBox_->setCurrentIndex(std::clamp(settings.ReadInteger("QBPrompt", 0), 0, 2));
    keepOpenCheckBox_->setChecked(settings.ReadBool("KeepQBOpen", false));
    updateWorkOrdersCheckBox_->setChecked(settings.ReadBool("UpdateWorkOrders", true));
}

// The answer changes only whether the box can be clicked, not its check mark. An exception from
// the connection passes through to the caller and leaves the box as it was.
void TQuickBooksAdvancedOptions::ProbeConnection() {
    updateWorkOrdersCheckBox_->setEnabled(AccountingSession().GetQBConnection().SupportsQBXML30());
}

bool TQuickBooksAdvancedOptions::SaveOptions() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    settings.WriteInteger("QBPrompt", promptComboBox_->currentIndex());
    settings.WriteBool("KeepQBOpen", keepOpenCheckBox_->isChecked());
    // Written even while the box is disabled; since the box holds the loaded value, a package
    // without qbXML 3.0 does not lose the stored choice.
    settings.WriteBool("UpdateWorkOrders", updateWorkOrdersCheckBox_->isChecked());
    // Runs after the settings are written, and only when the connection is to stay open.
    if (keepOpenCheckBox_->isChecked())
        AccountingSession().UpdateInternalConnectionString();
    return true;
}

// The defaults here must match those in the constructor. With nothing stored, the page shows entry
// 0, unchecked and checked, and compares equal to 0, false and true, so an untouched page is not
// reported as changed.
bool TQuickBooksAdvancedOptions::IsModified() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    return promptComboBox_->currentIndex() != settings.ReadInteger("QBPrompt", 0) ||
           keepOpenCheckBox_->isChecked() != settings.ReadBool("KeepQBOpen", false) ||
           updateWorkOrdersCheckBox_->isChecked() != settings.ReadBool("UpdateWorkOrders", true);
}

} // namespace torvane
