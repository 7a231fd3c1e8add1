/*
 * Shows two exclusive radio buttons for the measurement units and keeps the choice in one boolean
 * setting, true for metric. The constructor builds the page and ends with LoadOptions, which
 * checks the button that matches the setting. SaveOptions writes the state of the metric button,
 * and IsModified compares that state with the setting, so no separate flag is kept.
 */
#include "fUnitOptions.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

QLabel* Explanation(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // The left margin of 24 indents the text beneath its radio button, and the 8 below separates
    // it from the next choice.
    label->setContentsMargins(24, 0, 0, 8);
    return label;
}

} // namespace

TUnitOptionsFrame::TUnitOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("UnitOptionsFrame"));
    SetHelpContext(kUnitOptionsHelpContext);
    UnitsPanel_ = new TOptionsFlowPanel(
        QStringLiteral("UnitsPanel"), QStringLiteral("Measurement Units"),
        QStringLiteral("Use the controls below to customize the units used to display various vehicle information "
                       "measurements."),
        94, this);
    UnitsPanel_->SetClickable(false);
    ImperialRadioButton_ = new QRadioButton(QStringLiteral("Imperial"), this);
    ImperialRadioButton_->setObjectName(QStringLiteral("ImperialRadioButton"));
    // Only a starting state; LoadOptions makes the actual choice at the end of the constructor.
    ImperialRadioButton_->setChecked(true);
    MetricRadioButton_ = new QRadioButton(QStringLiteral("Metric"), this);
    MetricRadioButton_->setObjectName(QStringLiteral("MetricRadioButton"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UnitsPanel_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(ImperialRadioButton_);
    body->addWidget(Explanation(QStringLiteral("ImperialLabel"),
                                QStringLiteral("Shorter measurements will be displayed in inches, longer measurements "
                                               "in feet, and weights will be displayed in pounds."),
                                this));
    body->addWidget(MetricRadioButton_);
    body->addWidget(Explanation(QStringLiteral("MetricLabel"),
                                QStringLiteral("Shorter measurements will be displayed in millimeters, longer "
                                               "measurements in decimeters, and weights will be displayed in "
                                               "kilograms."),
                                this));
    layout->addLayout(body);
    // Takes up the spare height, so the choices stay together at the top.
    layout->addStretch(1);
    // Needs both radio buttons, so it follows their creation.
    LoadOptions();
}

void TUnitOptionsFrame::LoadOptions() {
    // Exclusive buttons: checking one clears the other.
    const bool metric = AppSettings()->ReadBool("Metric", false);
    (metric ? MetricRadioButton_ : ImperialRadioButton_)->setChecked(true);
}

bool TUnitOptionsFrame::SaveOptions() {
    // Looking at one button is enough: the two exclude each other, and imperial is stored as
    // false.
    AppSettings()->WriteBool("Metric", MetricRadioButton_->isChecked());
    return true;
}

bool TUnitOptionsFrame::IsModified() {
    // The default must be the same false as in LoadOptions; with true, a page whose setting was
    // never stored would report a change as soon as it opened.
    return MetricRadioButton_->isChecked() != AppSettings()->ReadBool("Metric", false);
}

} // namespace torvane
