// Enter in a dialog: a plain field hands it to the default button the dialog
// was given; a picker, combo, completer, list or marked edit keeps it; a
// dialog given no default has none, and Enter there presses only the button
// it is typed on.
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/WidgetShot.h"
#include "utils/widgets/EnterInFields.h"

namespace torvane {
namespace {

// A dialog with two push buttons ("act" before "other", so Qt would make
// "act" the default of a dialog given none) and one field.
struct TDialog {
    QDialog dialog;
    QPushButton* act = new QPushButton(QStringLiteral("Act"));
    QPushButton* other = new QPushButton(QStringLiteral("Other"));
    QWidget* field = nullptr;
    int acted = 0;
    int othered = 0;

    TDialog(const std::function<QWidget*(QWidget* parent)>& makeField, bool actIsDefault) {
        auto* layout = new QVBoxLayout(&dialog);
        field = makeField(&dialog);
        layout->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(act);
        buttons->addWidget(other);
        layout->addLayout(buttons);
        act->setDefault(actIsDefault);
        QObject::connect(act, &QPushButton::clicked, [this] { ++acted; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++othered; });
        field->setFocus();
    }
    // Enter typed where the focus is.
    void Enter() {
        QWidget* focus = dialog.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Return);
    }
};

QWidget* LineEdit(QWidget* parent) { return new QLineEdit(QStringLiteral("PO 17"), parent); }
QWidget* SpinBox(QWidget* parent) { return new QSpinBox(parent); }
QWidget* CheckBox(QWidget* parent) { return new QCheckBox(QStringLiteral("Taxable"), parent); }
QWidget* Combo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Net 30"), QStringLiteral("Due on receipt")});
    combo->setEditText(QStringLiteral("Net"));
    return combo;
}
QWidget* PlainCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems({QStringLiteral("Cash"), QStringLiteral("Check")});
    return combo;
}
QWidget* Completing(QWidget* parent) {
    auto* edit = new QLineEdit(QStringLiteral("Hol"), parent);
    edit->setCompleter(new QCompleter(QStringList{QStringLiteral("Hollis, Grant")}, edit));
    return edit;
}
QWidget* List(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->addItems({QStringLiteral("RT-1"), QStringLiteral("RT-2")});
    list->setCurrentRow(0);
    return list;
}
QWidget* Tree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("Invoice RT-1")});
    tree->setCurrentItem(tree->topLevelItem(0));
    return tree;
}
// A picker built of plain parts: an edit inside a marked holder.
QWidget* MarkedHolder(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    auto* edit = new QLineEdit(QStringLiteral("Z"), holder);
    layout->addWidget(edit);
    holder->setFocusProxy(edit);
    KeepEnterWithin(*holder);
    return holder;
}
QWidget* MarkedEdit(QWidget* parent) {
    auto* edit = new QLineEdit(QStringLiteral("WO-12"), parent);
    KeepEnterWithin(*edit);
    return edit;
}

TEST(EnterInFields, OnlyAPlainFieldHandsEnterToTheDefaultTheDialogWasGiven) {
    const struct {
        const char* Field;
        QWidget* (*Make)(QWidget*);
        bool PressesDefault;
    } cases[] = {
        {"line of text", LineEdit, true},
        {"number", SpinBox, true},
        {"check box", CheckBox, true},
        {"editable combo", Combo, false},
        {"combo", PlainCombo, false},
        {"completing edit", Completing, false},
        {"list", List, false},
        {"tree", Tree, false},
        {"edit inside a marked picker", MarkedHolder, false},
        {"marked search edit", MarkedEdit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        TDialog window(c.Make, true);
        ASSERT_TRUE(test::ShowAndActivate(window.dialog));
        window.Enter();
        EXPECT_EQ(window.acted, c.PressesDefault ? 1 : 0);
        EXPECT_EQ(window.othered, 0);
        EXPECT_TRUE(window.dialog.isVisible());
    }
}

TEST(EnterInFields, ADialogGivenNoDefaultHasNoneAndEnterPressesOnlyTheFocusedButton) {
    for (const auto make : {LineEdit, List, CheckBox}) {
        TDialog window(make, false);
        SCOPED_TRACE(window.field->metaObject()->className());
        ASSERT_TRUE(test::ShowAndActivate(window.dialog));
        EXPECT_FALSE(window.act->isDefault()) << "Qt's choice of the first button is not made";
        window.Enter();
        EXPECT_EQ(window.acted, 0);
        // Having had the focus makes no button the default either.
        window.act->setFocus();
        window.other->setFocus();
        EXPECT_FALSE(window.act->isDefault());
        EXPECT_FALSE(window.other->isDefault());
        window.Enter();
        EXPECT_EQ(window.othered, 1) << "Enter on a button presses it";
        window.field->setFocus();
        window.Enter();
        EXPECT_EQ(window.acted, 0);
        EXPECT_EQ(window.othered, 1);
    }
}

// Qt's file dialog keeps its own ways: Enter in its file name (an edit with
// a completer) opens the file.
TEST(EnterInFields, TheFileDialogOpensTheTypedFileOnEnter) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    ASSERT_TRUE(test::ShowAndActivate(dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("walk.txt"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace torvane
