/*
 * Builds the panel on which the user picks what the schedule page searches by. The constructor
 * adds a radio button and an explanation per kind through AddKind, hides the first two kinds when
 * accounting is not configured, and fixes the size last, because the height depends on the rows
 * still shown. Choices and the wish to close leave only as signals; the panel neither searches nor
 * hides itself.
 */
#include "fScheduleSearchOptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"

namespace torvane {

TScheduleSearchOptionsFrame::TScheduleSearchOptionsFrame(bool accountingConfigured, QWidget* parent) : QFrame(parent) {
    setObjectName("SearchOptionsFrame");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Has to exist before the first AddKind call, which appends to the frame's layout.
    auto* layout = new QVBoxLayout(this);
    CustomerRadioButton =
        AddKind(TScheduleSearchKind::Customer, "Search by QuickBooks customer",
                "Use this option to search for scheduled appointments by the QuickBooks customer found on the "
                "appointments' associated Work Orders.");
    WorkOrderRadioButton =
        AddKind(TScheduleSearchKind::WorkOrder, "Search by associated Work Order number",
                "This option allows you to search for scheduled appointments by the Work Order number of the "
                "appointment's associated Work Order.");
    VINNumberRadioButton =
        AddKind(TScheduleSearchKind::Vin, "Search by VIN number",
                "Use this option to search for appointments by specifying the VIN number of the vehicle associated "
                "with the appointments on the Install Details page.");
    TextRadioButton = AddKind(TScheduleSearchKind::Text, "Search by appointment text",
                              "Use this option to search for appointments with matching text in the subject, "
                              "description, or notes.");
    // Setting the check in code does not emit clicked, so no KindChosen goes out for this initial
    // choice.
    CustomerRadioButton->setChecked(true);
    layout->addStretch();

    auto* footer = new QHBoxLayout;
    HelpButton = new QToolButton(this);
    HelpButton->setObjectName("HelpButton");
    HelpButton->setText("Help");
    HelpButton->setIcon(QIcon(MainWindowImage(kHelpImage, 16)));
    HelpButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // There is help to show only while the main window offers its Help.
    HelpButton->setVisible(HelpCommandVisible());
    SetWidgetHelpContext(*this, kHelpContext);
    connect(HelpButton, &QToolButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
    CloseButton = new QToolButton(this);
    CloseButton->setObjectName("CloseButton");
    CloseButton->setText("Close");
    footer->addWidget(HelpButton);
    footer->addStretch();
    footer->addWidget(CloseButton);
    layout->addLayout(footer);
    connect(CloseButton, &QToolButton::clicked, this, &TScheduleSearchOptionsFrame::CloseClicked);

    if (!accountingConfigured) {
        // The remaining kinds move up into the places of the hidden ones.
        for (int kind : {0, 1}) {
            // The labels are indexed by the kind's numeric value, so this loop relies on Customer
            // being 0 and WorkOrder being 1.
            labels_[kind]->hide();
            (kind == 0 ? CustomerRadioButton : WorkOrderRadioButton)->hide();
        }
        // The customer button checked above is hidden now. Radio buttons under one parent exclude
        // each other, so checking this one also clears that one.
        VINNumberRadioButton->setChecked(true);
    }
    // As high as the wrapped explanations need in the window font, so none is cut.
    setFixedSize(kWidth, layout->totalHeightForWidth(kWidth));
}

QRadioButton* TScheduleSearchOptionsFrame::AddKind(TScheduleSearchKind kind, const char* caption,
                                                   const char* explanation) {
    auto* button = new QRadioButton(caption, this);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    auto* label = new QLabel(explanation, this);
    label->setWordWrap(true);
    label->setContentsMargins(20, 0, 0, 4);
    labels_[static_cast<int>(kind)] = label;
    // The cast holds because the constructor installed a QVBoxLayout.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addWidget(button);
    box->addWidget(label);
    // Listens to clicked, not toggled: SetKind stays silent, while a click on the button already
    // checked reports its kind again.
    connect(button, &QRadioButton::clicked, this, [this, kind] { emit KindChosen(kind); });
    return button;
}

void TScheduleSearchOptionsFrame::SetKind(TScheduleSearchKind kind) {
    // The order must follow the numeric values of the kinds, which have to lie in 0 to 3: a kind
    // with value 2 checks VINNumberRadioButton.
    QRadioButton* buttons[] = {CustomerRadioButton, WorkOrderRadioButton, VINNumberRadioButton, TextRadioButton};
    buttons[static_cast<int>(kind)]->setChecked(true);
}

} // namespace torvane
