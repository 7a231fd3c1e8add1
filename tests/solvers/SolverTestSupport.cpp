/*
 * Drives calculator inputs with simulated keys and clicks and reads back results and panel
 * positions. Controls are found by object name through Child, which throws when there is none.
 */
#include "SolverTestSupport.h"

#include <QAbstractSpinBox>
#include <QTest>

#include "solvers/SolverSections.h"
#include "solvers/fSolverBase.h"

namespace torvane::test {

QString Output(const QWidget& frame, const QString& name) { return Child<QLineEdit>(frame, name)->text(); }

void TypeInto(QWidget* input, const QString& text) {
    input->setFocus();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        spin->selectAll();
    if (text.isEmpty())
        QTest::keyClick(input, Qt::Key_Backspace);
    else
        QTest::keyClicks(input, text);
}

void ClickExpandButton(const QWidget& frame, const QString& section) {
    QTest::mouseClick(Child<TExpandButton>(frame, section + "ExpandButton"), Qt::LeftButton);
}

std::vector<int> VisibleTops(const TSolverBase& frame) {
    std::vector<int> tops;
    // isHidden looks at the panel's own state, so a panel merely scrolled out of view still
    // counts.
    for (QWidget* panel : frame.FillPanel()->Aligned())
        if (!panel->isHidden())
            tops.push_back(panel->y());
    return tops;
}

} // namespace torvane::test
