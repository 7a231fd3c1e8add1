// The charge card form offscreen: the card number shown masked with the full
// number kept behind it, however it got there, and the focus on the first
// empty field when the form opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "sales/CardNumberEdit.h"
#include "sales/fChargeCard.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"

namespace torvane {
namespace {

// Checks the two readings of the card field side by side: the text on screen and the number the
// form keeps. A shared fixture fills the form through its setters. Tests that depend on focus then
// show and activate it, because focus only moves in an active window, and simulate entering,
// typing and leaving from there. The opening-focus test builds its own forms instead, since each
// row needs a first opening.
constexpr const char* kNumber = "4111111111111111";

class ChargeCardForm : public ::testing::Test {
protected:
    ChargeCardForm() { home_.WriteConfig(test::DefaultTestConfig()); }

    // The form as the caller fills it from the customer's stored card.
    void FillAll() {
        form_.NameOnCardEdit()->setText(QStringLiteral("Dana Whitfield"));
        form_.SetCardNumber(kNumber);
        form_.MonthEdit()->setValue(7);
        form_.YearEdit()->setValue(2031);
        form_.StreetAddressEdit()->setText(QStringLiteral("12 Harbour Road"));
        form_.VeriCodeEdit()->setValue(123);
        form_.ZipCodeEdit()->setText(QStringLiteral("30301"));
    }
    // Moving the focus makes the field being left handle its focus loss; draining the event queue
    // lets anything posted meanwhile finish before the test reads the form.
    void Leave(QWidget* to) {
        to->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::string Shown() const { return form_.CreditCardEdit()->text().toStdString(); }

    // Declared before form_, so the home is built first and outlives the form. The configuration
    // is written in the constructor body, when form_ already exists.
    test::TestHome home_;
    TChargeCardForm form_;
};

TEST_F(ChargeCardForm, ANumberSetFromOutsideIsShownMaskedAndKeptThroughEnteringAndLeaving) {
    FillAll();
    EXPECT_EQ(Shown(), "xxxxxxxxxxxx1111");
    EXPECT_EQ(form_.KeptCardNumber(), kNumber);
    ASSERT_TRUE(test::ShowAndActivate(form_));
    // Entering and leaving without typing must not feed the mask back in: a form that took the
    // field's text on leaving would now keep xxxxxxxxxxxx1111.
    form_.CreditCardEdit()->setFocus(Qt::TabFocusReason);
    Leave(form_.MonthEdit());
    EXPECT_EQ(form_.KeptCardNumber(), kNumber);
    EXPECT_EQ(Shown(), "xxxxxxxxxxxx1111");

    // Only the name changes: the number stays as it was.
    QTest::keyClicks(form_.NameOnCardEdit(), " Jr.");
    Leave(form_.StreetAddressEdit());
    EXPECT_EQ(form_.NameOnCardEdit()->text(), QStringLiteral("Dana Whitfield Jr."));
    EXPECT_EQ(form_.KeptCardNumber(), kNumber);
}

TEST_F(ChargeCardForm, ATypedNumberIsKeptInFullAndShownMasked) {
    struct TRow {
        const char* Typed;
        const char* Shown;
    };
    // The mask keeps the length and the last four digits: 16 digits give twelve x's and 4444, 15
    // give eleven and 0005. For 1234 and 12 the last four would be the whole number, so both show
    // the same XXXX.
    const TRow rows[] = {
        {"5555555555554444", "xxxxxxxxxxxx4444"},
        {"378282246310005", "xxxxxxxxxxx0005"},
        {"1234", "XXXX"},
        {"12", "XXXX"},
    };
    FillAll();
    ASSERT_TRUE(test::ShowAndActivate(form_));
    // The rows share one form, so each starts with the previous number kept and its mask in the
    // field.
    for (const TRow& row : rows) {
        form_.CreditCardEdit()->setFocus(Qt::TabFocusReason);
        // The typed digits have to replace the mask; without the selection they would be inserted
        // into it.
        form_.CreditCardEdit()->selectAll();
        QTest::keyClicks(form_.CreditCardEdit(), row.Typed);
        EXPECT_EQ(form_.KeptCardNumber(), "") << row.Typed; // typing drops the kept number
        Leave(form_.MonthEdit());
        EXPECT_EQ(form_.KeptCardNumber(), row.Typed);
        EXPECT_EQ(Shown(), row.Shown);
    }
}

TEST_F(ChargeCardForm, ChargingStraightFromTheCardEditKeepsTheTypedNumber) {
    FillAll();
    ASSERT_TRUE(test::ShowAndActivate(form_));
    form_.CreditCardEdit()->setFocus(Qt::TabFocusReason);
    form_.CreditCardEdit()->selectAll();
    QTest::keyClicks(form_.CreditCardEdit(), "6011111111111117");
    QTest::keyClick(form_.CreditCardEdit(), Qt::Key_Return); // the default button, focus never left
    // A dialog's result starts as Rejected, so Accepted shows that Return really closed the form
    // through charging.
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_EQ(form_.KeptCardNumber(), "6011111111111117");
}

TEST_F(ChargeCardForm, OpeningFocusesTheFirstEmptyField) {
    struct TRow {
        const char* Empty; // the field left empty, by object name
        const char* Focused;
    };
    const TRow rows[] = {
        {"NameOnCardEdit", "NameOnCardEdit"},
        {"CreditCardEdit", "CreditCardEdit"},
        {"MonthEdit", "MonthEdit"},
        {"YearEdit", "YearEdit"},
        {"StreetAddressEdit", "StreetAddressEdit"},
        {"VeriCodeEdit", "VeriCodeEdit"},
        {"ZipCodeEdit", "ZipCodeEdit"},
        {"", "ChargeButton"},
    };
    for (const TRow& row : rows) {
        TChargeCardForm form;
        form.NameOnCardEdit()->setText(QStringLiteral("Dana Whitfield"));
        form.SetCardNumber(kNumber);
        form.MonthEdit()->setValue(7);
        form.YearEdit()->setValue(2031);
        form.StreetAddressEdit()->setText(QStringLiteral("12 Harbour Road"));
        form.VeriCodeEdit()->setValue(123);
        form.ZipCodeEdit()->setText(QStringLiteral("30301"));
        if (row.Empty[0] != '\0') {
            // findChild matches the type as well as the name, so a spin box's name finds nothing
            // here and is handled by the second lookup.
            if (auto* edit = form.findChild<QLineEdit*>(QString::fromUtf8(row.Empty)))
                edit->clear();
            // A spin box always holds a number, so zero plays the part of empty.
            if (auto* number = form.findChild<QSpinBox*>(QString::fromUtf8(row.Empty)))
                number->setValue(0);
        }
        ASSERT_TRUE(test::ShowAndActivate(form)) << row.Empty;
        // Stops the test on null, because the focused widget is dereferenced below.
        ASSERT_NE(QApplication::focusWidget(), nullptr) << row.Empty;
        // A spin box's focus sits on its inner line edit.
        QWidget* focused = QApplication::focusWidget();
        if (qobject_cast<QSpinBox*>(focused->parentWidget()))
            focused = focused->parentWidget();
        EXPECT_EQ(focused->objectName().toStdString(), row.Focused) << row.Empty;
        form.hide();
    }
}

TEST_F(ChargeCardForm, Picture) {
    FillAll();
    form_.VeriCodeEdit()->setValue(0);
    // Checks only that the call returns something; the picture itself is not compared.
    EXPECT_FALSE(test::SaveWidgetShot(form_, "charge-card-form").empty());
}

} // namespace
} // namespace torvane
