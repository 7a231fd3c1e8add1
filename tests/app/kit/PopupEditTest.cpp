// The drop-down edit hosting a picker grid: the picked text, Enter and Escape
// swallowed, a click on a row, the sizes of the pop-up.
#include <QKeyEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "tests/support/WidgetShot.h"

using namespace torvane;

namespace {

// Counts the keys that reach the grid's own handling.
class TKeyCountingGrid : public TGridView {
public:
    int Keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++Keys;
        TGridView::keyPressEvent(event);
    }
};

struct TPicker {
    QWidget window;
    TPopupEdit* edit = new TPopupEdit(&window);
    TKeyCountingGrid* grid = new TKeyCountingGrid;
    QStandardItemModel model{0, 1};
    int opened = 0;

    TPicker() {
        for (const char* name : {"Tax", "Non", "Out"})
            model.appendRow(new QStandardItem(name));
        grid->SetSourceModel(&model);
        edit->SetPopupControl(grid);
        edit->SetPopupSize({200, 100});
        edit->SetPickGrid(grid, [this]() -> std::optional<QString> {
            const QModelIndex current = grid->currentIndex();
            if (!current.isValid())
                return std::nullopt;
            return current.siblingAtColumn(0).data().toString();
        });
        QObject::connect(edit, &TPopupEdit::AboutToPopup, [this] { ++opened; });
        window.resize(300, 60);
        window.show();
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
    }
};

} // namespace

TEST(PopupEdit, EnterPicksTheCurrentRowAndEscapeClosesUnchanged) {
    TPicker picker;
    picker.edit->DropDown();
    EXPECT_EQ(picker.opened, 1);
    ASSERT_TRUE(picker.edit->IsPoppedUp());
    EXPECT_EQ(picker.edit->Popup()->size(), QSize(200, 100));

    // No entry chosen: Enter keeps the pop-up open.
    picker.grid->setCurrentIndex({});
    picker.Key(Qt::Key_Return);
    EXPECT_TRUE(picker.edit->IsPoppedUp());
    EXPECT_FALSE(picker.edit->IsModified());

    picker.grid->setCurrentIndex(picker.grid->Proxy()->index(1, 0));
    int changed = 0;
    QObject::connect(picker.edit, &TPopupEdit::EditValueChanged, [&] { ++changed; });
    picker.Key(Qt::Key_Return);
    EXPECT_EQ(picker.edit->Text(), "Non");
    EXPECT_TRUE(picker.edit->IsModified());
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(picker.edit->IsPoppedUp());

    picker.edit->DropDown();
    picker.grid->setCurrentIndex(picker.grid->Proxy()->index(2, 0));
    picker.Key(Qt::Key_Escape);
    EXPECT_FALSE(picker.edit->IsPoppedUp());
    EXPECT_EQ(picker.edit->Text(), "Non");
    EXPECT_EQ(changed, 1);
    // Neither key reached the grid.
    EXPECT_EQ(picker.grid->Keys, 0);
    picker.Key(Qt::Key_Down);
    EXPECT_EQ(picker.grid->Keys, 1);
}

TEST(PopupEdit, AClickOnARowPicksItAndTheEmptyAreaDoesNot) {
    TPicker picker;
    picker.edit->DropDown();
    const QRect row = picker.grid->visualRect(picker.grid->Proxy()->index(2, 0));
    QTest::mouseClick(picker.grid->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(picker.edit->Text(), "Out");
    EXPECT_FALSE(picker.edit->IsPoppedUp());

    picker.edit->SetText("");
    picker.edit->DropDown();
    picker.grid->setCurrentIndex({});
    QTest::mouseClick(picker.grid->viewport(), Qt::LeftButton, {}, QPoint(5, picker.grid->viewport()->height() - 3));
    EXPECT_EQ(picker.edit->Text(), "");
    EXPECT_TRUE(picker.edit->IsPoppedUp());
}

TEST(PopupEdit, TypingMarksModifiedAndTheSizingGripComesOnlyWhenAsked) {
    TPicker picker;
    EXPECT_EQ(picker.edit->Popup()->findChild<QSizeGrip*>(), nullptr);
    picker.edit->SetText("set by the program");
    EXPECT_FALSE(picker.edit->IsModified());
    QTest::keyClicks(picker.edit->Edit(), "x");
    EXPECT_TRUE(picker.edit->IsModified());

    picker.edit->SetPopupSizeable(true);
    picker.edit->SetPopupSize({300, 250});
    picker.edit->DropDown();
    EXPECT_NE(picker.edit->Popup()->findChild<QSizeGrip*>(), nullptr);
    EXPECT_EQ(picker.edit->Popup()->size(), QSize(300, 250));
    test::SaveWidgetShot(*picker.edit->Popup(), "popup-edit-dropped");

    // The size the user gives it stays for the next opening; a new size from
    // the program starts again from that.
    picker.edit->Popup()->resize(480, 320);
    picker.edit->ClosePopup();
    picker.edit->DropDown();
    EXPECT_EQ(picker.edit->Popup()->size(), QSize(480, 320));
    picker.edit->ClosePopup();
    picker.edit->SetPopupSize({300, 250});
    picker.edit->DropDown();
    EXPECT_EQ(picker.edit->Popup()->size(), QSize(300, 250));
    picker.edit->ClosePopup();
}

// A sizeable pop-up is never narrower than the edit it drops from.
TEST(PopupEdit, ASizeablePopupIsAtLeastAsWideAsItsEdit) {
    TPicker picker;
    picker.edit->resize(360, picker.edit->height());
    picker.edit->SetPopupSizeable(true);
    picker.edit->SetPopupSize({200, 150});
    picker.edit->DropDown();
    EXPECT_EQ(picker.edit->Popup()->size(), QSize(360, 150));
    picker.edit->ClosePopup();
}

// Wherever its edit stands, a sizeable pop-up opens whole on the screen and
// no smaller than its picker needs, even where that is taller than the room
// below and above the edit.
TEST(PopupEdit, ASizeablePopupOpensWholeOnTheScreenAtItsPickersHeight) {
    TPicker picker;
    const QRect area = picker.window.screen()->availableGeometry();
    picker.grid->setMinimumHeight(area.height() * 3 / 4);
    picker.edit->SetPopupSizeable(true);
    picker.edit->SetPopupSize({200, 150});
    for (const int top : {area.top(), area.center().y() - 30, area.bottom() - 60}) {
        SCOPED_TRACE(top);
        picker.window.move(area.left(), top);
        picker.edit->DropDown();
        const QRect shown = picker.edit->Popup()->frameGeometry();
        EXPECT_GE(shown.height(), picker.grid->minimumHeight());
        EXPECT_TRUE(area.contains(shown)) << shown.top() << " to " << shown.bottom();
        picker.edit->ClosePopup();
    }
}
