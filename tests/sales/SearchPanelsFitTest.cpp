// The transaction and payment search panels as wide as their criteria need:
// at the width a panel asks for, at the usual font and a quarter larger,
// every criteria control and caption lies whole inside what the panel shows.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "sales/ListSearchFrame.h"
#include "sales/fPaymentSelect.h"
#include "sales/fTransactionSelect.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// The panels without their list pages: nothing is searched here.
class TLoneTransactionSelect : public TTransactionSelectFrame {
protected:
    TBasePage* OpenListPage() override { return nullptr; }
};
class TLonePaymentSelect : public TPaymentSelectFrame {
protected:
    TBasePage* OpenListPage() override { return nullptr; }
};

// Every shown widget of the criteria group whose rectangle reaches past what
// the panel's scroll box shows.
std::vector<std::string> CutControls(TListSearchFrame& frame) {
    auto* scroll = frame.findChild<QScrollArea*>("ScrollBox");
    auto* criteria = frame.findChild<QGroupBox*>("CriteriaGroupBox");
    if (!scroll || !criteria)
        return {"no criteria group"};
    const QRect seen = scroll->viewport()->rect();
    std::vector<std::string> cut;
    auto check = [&](QWidget* widget) {
        const QRect rect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        if (!seen.contains(rect)) {
            auto* label = qobject_cast<QLabel*>(widget);
            cut.push_back(widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString() +
                          (label ? " \"" + label->text().toStdString() + "\"" : std::string()));
        }
    };
    check(criteria);
    for (QWidget* widget : criteria->findChildren<QWidget*>())
        if (widget->isVisible())
            check(widget);
    return cut;
}

using SearchPanelsFitTest = SalesPackageTest;

TEST_F(SearchPanelsFitTest, EveryCriteriaControlIsWholeAtThePanelsOwnWidth) {
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TListSearchFrame>()> Make;
    };
    const TCase cases[] = {
        {"transactions", [] { return std::make_unique<TLoneTransactionSelect>(); }},
        {"payments", [] { return std::make_unique<TLonePaymentSelect>(); }},
    };
    for (const TCase& c : cases)
        for (const double scale : {1.0, 1.25}) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(scale));
            std::unique_ptr<TListSearchFrame> frame = c.Make();
            QFont font = frame->font();
            font.setPointSizeF(font.pointSizeF() * scale);
            frame->setFont(font);
            // The longest reference caption the type list gives.
            if (auto* types = frame->findChild<QComboBox*>("TransactionTypeCombo"))
                types->setCurrentText("Work Order");
            frame->resize(frame->minimumSizeHint().width(), 700);
            frame->show();
            QApplication::processEvents();
            EXPECT_EQ(CutControls(*frame), std::vector<std::string>{});
            if (scale > 1)
                SaveWidgetShot(*frame, std::string(c.Name) + "-criteria-larger-font");
        }
}

} // namespace
} // namespace torvane::test
