/*
 * Builds a box with three radio buttons, their explanations and two date editors, and keeps what
 * is enabled in step with the choice. The builder checks no button and connects no signals, so
 * that state is set only when ShowChoice is called. The widgets belong to their Qt parents; the
 * struct merely points at them, so a copy of it reaches the same widgets.
 */
#include "ReportDateGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace torvane {

void TReportDateGroup::ShowChoice(int chosen) const {
    for (int at = 0; at < 3; ++at) {
        // The buttons share a parent and exclude each other, so the checked one ignores
        // setChecked(false); checking the chosen one is what clears it.
        Choices[at]->setChecked(at == chosen);
        Explanations[at]->setEnabled(at == chosen);
    }
    const bool custom = chosen == 2;
    // The casts give the list one element type, without which the loop would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(FromLabel), static_cast<QWidget*>(ToLabel), FromEdit, ToEdit})
        widget->setEnabled(custom);
}

TReportDateGroup CreateReportDateGroup(QWidget* parent, const TReportDateNames& names, const TDateEditMaker& makeEdit) {
    TReportDateGroup group;
    group.Box = new QGroupBox(QStringLiteral("Date"), parent);
    group.Box->setObjectName(QStringLiteral("DateGroupBox"));
    group.Layout = new QGridLayout(group.Box);
    for (int at = 0; at < 3; ++at) {
        group.Choices[at] = new QRadioButton(group.Box);
        group.Choices[at]->setObjectName(QString::fromUtf8(names.Choices[at]));
    }
    group.Choices[2]->setText(QStringLiteral("Custom date span"));
    for (int at = 0; at < 3; ++at) {
        QLabel* label = new QLabel(group.Box);
        label->setObjectName(QString::fromUtf8(names.Explanations[at]));
        label->setWordWrap(true);
        label->setIndent(20);
        group.Explanations[at] = label;
    }
    group.FromLabel = new QLabel(QStringLiteral("From:"), group.Box);
    group.FromLabel->setObjectName(QStringLiteral("FromLabel"));
    group.ToLabel = new QLabel(QStringLiteral("To:"), group.Box);
    group.ToLabel->setObjectName(QStringLiteral("ToLabel"));
    group.FromEdit = makeEdit(group.Box, "FromEdit");
    group.ToEdit = makeEdit(group.Box, "ToEdit");
    for (int at = 0; at < 3; ++at) {
        // Each choice takes two rows: the custom one sits in row 4 and its explanation in row 5,
        // which leaves row 6 for the editors.
        group.Layout->addWidget(group.Choices[at], 2 * at, 0, 1, 4);
        group.Layout->addWidget(group.Explanations[at], 2 * at + 1, 0, 1, 4);
    }
    group.Layout->addWidget(group.FromLabel, 6, 0);
    group.Layout->addWidget(group.FromEdit, 6, 1);
    group.Layout->addWidget(group.ToLabel, 6, 2);
    group.Layout->addWidget(group.ToEdit, 6, 3);
    return group;
}

} // namespace torvane
