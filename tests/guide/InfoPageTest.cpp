// The vehicle information page in the main window, against the stand-in
// server on an ephemeral loopback port: the header's title, section path and
// layout, the warnings bar and dialog, the skipped rebuild of an unchanged
// selection, the routing of commands to the sheets, the live-chat bar, and a
// picture of every sheet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/PrintSystem.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/fMain.h"
#include "community/fCommunityInfo.h"
#include "content/core/dmDataAbstract.h"
#include "content/fDocumentsInfo.h"
#include "content/fProductsInfo.h"
#include "guide/fAttributeInfo.h"
#include "guide/fInfo.h"
#include "guide/fInstallsInfo.h"
#include "guide/fTabularInfo.h"
#include "guide/fVehicleCategories.h"
#include "guide/fWarnings.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// A vehicle without warnings.
constexpr std::int32_t kCivic = 4724;

class InfoPageTest : public AppWindowFixture {
protected:
    InfoPageTest() : AppWindowFixture("torvane-info-page-server-") {}

    void Start() {
        ASSERT_TRUE(StartMainWindow());
        frame = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
        ASSERT_NE(frame, nullptr);
        form_->resize(1100, 760);
        ASSERT_TRUE(ShowAndActivate(*form_));
        form_->SetActiveNavigationGroup("VehiclesGroup");
    }

    void Select(std::int32_t vehicleId) {
        ApplicationData->SelectVehicle(vehicleId);
        ASSERT_NE(frame->VehicleInfoNode, nullptr);
        page = qobject_cast<TInfoPage*>(form_->GetActivePage());
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
    }

    QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
        QTreeWidgetItem* found = nullptr;
        static_cast<TNavigatorTree*>(tree)->ForEachItem([&](QTreeWidgetItem* node) {
            if (!found && node->text(0) == text)
                found = node;
        });
        return found;
    }

    // Selects the node alone and opens it as a click does.
    void Open(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        node->treeWidget()->clearSelection();
        node->treeWidget()->setCurrentItem(node);
        node->setSelected(true);
        frame->OpenNode(node);
        QCoreApplication::processEvents();
    }

    TVehicleCategoriesFrame* frame = nullptr;
    TInfoPage* page = nullptr;
};

TEST_F(InfoPageTest, TheHeaderNamesTheVehicleAndTheNodeTopmostFirstAndStacksItsLabels) {
    Start();
    Select(kF150);
    Open(Find(frame->CategoryTree(), "Speakers"));
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::AttributesSheet);

    std::string title = AppVehicleTitle();
    EXPECT_EQ(S(page->VehicleLabel()->text()), title);
    EXPECT_EQ(page->SectionLabel()->text(), "Vehicle Information/Radio & Audio/Speakers");
    EXPECT_FALSE(page->SectionLabel()->isHidden());

    // Each label below the one before, overlapping it by 2 pixels; the panel
    // ends 8 pixels below the last.
    const int width = page->TextPanel()->width() - 12;
    int top = 2;
    for (QLabel* label : {page->VehicleLabel(), page->SectionLabel(), page->SuppressLabel()}) {
        SCOPED_TRACE(S(label->objectName()));
        EXPECT_EQ(label->geometry(), QRect(6, top, width, label->heightForWidth(width)));
        top += label->height() - 2;
    }
    EXPECT_EQ(page->HeaderPanel()->height(), top + 8);

    // A narrower page wraps the labels and the header grows with them.
    const int wideHeight = page->HeaderPanel()->height();
    form_->SetNavigationBarWidth(form_->width() - 300);
    EXPECT_TRUE(WaitFor([&] { return page->HeaderPanel()->height() > wideHeight; }));

    // A node of no known kind leaves the sheet as it was; a path of blanks
    // hides the section label and the header closes up.
    page->SetActivePageIndex(TInfoPage::ProductsSheet);
    const int withSection = page->HeaderPanel()->height();
    auto* blank = new QTreeWidgetItem(QStringList("  "));
    frame->CategoryTree()->addTopLevelItem(blank);
    Open(blank);
    EXPECT_TRUE(page->SectionLabel()->isHidden());
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::ProductsSheet);
    EXPECT_TRUE(WaitFor([&] { return page->HeaderPanel()->height() < withSection; }));
}

TEST_F(InfoPageTest, TheWarningsBarFollowsTheVehicleAndHidesOnTheInstallsSheet) {
    Start();
    Select(kF150);
    Open(Find(frame->CategoryTree(), "Speakers"));
    // The vehicle's own values of its warning attributes, in structure order.
    EXPECT_EQ(page->Warnings(),
              (std::vector<std::string>{"DISCONNECT THE BATTERY BEFORE WORKING NEAR THE STEERING COLUMN AIRBAG.",
                                        "TAPPING THE DATA BUS WRONG SETS BODY CONTROL MODULE FAULTS."}));
    EXPECT_FALSE(page->WarningsPanel()->isHidden());

    Open(frame->InstallsNode);
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::InstallsSheet);
    EXPECT_TRUE(page->WarningsPanel()->isHidden());
    EXPECT_TRUE(page->HeaderPanel()->isHidden());

    Open(Find(frame->CategoryTree(), "Speakers"));
    EXPECT_FALSE(page->WarningsPanel()->isHidden());
    EXPECT_FALSE(page->HeaderPanel()->isHidden());

    Select(kCivic);
    EXPECT_TRUE(page->Warnings().empty());
    EXPECT_TRUE(page->WarningsPanel()->isHidden());
}

TEST_F(InfoPageTest, AnUnchangedSelectionIsNotShownAgainUntilTheVehicleChanges) {
    Start();
    Select(kF150);
    // "Vehicle Information" survives every rebuild of the tree, so the same
    // node stays selected across vehicles.
    Open(frame->VehicleInfoNode);
    ASSERT_EQ(page->ActivePageIndex(), TInfoPage::AttributesSheet);

    // Moved to another sheet, the page shows whether the node was shown anew.
    page->SetActivePageIndex(TInfoPage::CommunitySheet);
    Open(frame->VehicleInfoNode);
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::CommunitySheet);
    EXPECT_EQ(page->SectionLabel()->text(), "Vehicle Information");
    page->RefreshPage();
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::CommunitySheet);

    Select(kCivic);
    ASSERT_TRUE(frame->VehicleInfoNode->isSelected());
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::AttributesSheet);

    // The blank-values switch also shows the selection anew.
    page->SetActivePageIndex(TInfoPage::CommunitySheet);
    const bool hidden = ApplicationData->GetSuppressBlankValues();
    page->SuppressLabelClick();
    EXPECT_EQ(ApplicationData->GetSuppressBlankValues(), !hidden);
    EXPECT_EQ(page->AttributeInfoFrame()->HideBlanks(), !hidden);
    EXPECT_EQ(S(page->SuppressLabel()->text()), hidden ? TInfoPage::kBlanksShownText : TInfoPage::kBlanksHiddenText);
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::AttributesSheet);
    page->SuppressLabelClick();
    EXPECT_EQ(ApplicationData->GetSuppressBlankValues(), hidden);
}

TEST_F(InfoPageTest, CommandsGoToTheFrameOfTheActiveSheet) {
    Start();
    Select(kF150);
    Open(Find(frame->CategoryTree(), "Speakers"));
    struct TCase {
        int Sheet;
        TBasePage* Prints;
        TBasePage* Searches;
    } cases[] = {
        {TInfoPage::AttributesSheet, page->AttributeInfoFrame(), page->AttributeInfoFrame()},
        {TInfoPage::DocumentsSheet, page->DocumentsInfoFrame(), page->DocumentsInfoFrame()},
        {TInfoPage::ProductsSheet, page->ProductsInfoFrame(), page->ProductsInfoFrame()},
        {TInfoPage::InstallsSheet, page->InstallsInfoFrame(), nullptr},
        // The community sheet prints the attribute sheet.
        {TInfoPage::CommunitySheet, page->AttributeInfoFrame(), nullptr},
        {TInfoPage::TabularSheet, page->TabularInfoFrame(), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sheet);
        page->SetActivePageIndex(c.Sheet);
        EXPECT_EQ(page->PrintFrame(), c.Prints);
        EXPECT_EQ(page->CanPrint(), c.Prints->CanPrint());
        EXPECT_EQ(page->SearchFrame(), c.Searches);
        EXPECT_EQ(page->CanSearch(), c.Searches && c.Searches->CanSearch());
    }
    // On the community sheet the page prints the vehicle's values.
    page->SetActivePageIndex(TInfoPage::CommunitySheet);
    ASSERT_TRUE(page->CanPrint());
    TPrintSystem* printing = ApplicationData->GetPrintSystem();
    int previews = 0;
    printing->PreviewHook = [&](QPrintPreviewDialog&) { ++previews; };
    page->Print();
    printing->PreviewHook = {};
    EXPECT_EQ(previews, 1);

    // The help of the sheets; the tabular sheet has none and takes the page's.
    const int contexts[] = {20, 22, 26, 24, 21, 20};
    for (int sheet = 0; sheet < 6; ++sheet) {
        page->SetActivePageIndex(sheet);
        EXPECT_EQ(page->HelpContext(), contexts[sheet]) << sheet;
    }
}

TEST_F(InfoPageTest, F1AsksTheHelpForTheContextOfTheSheetShown) {
    Start();
    Select(kF150);
    Open(Find(frame->CategoryTree(), "Speakers"));
    std::vector<int> asked;
    const THelpContextHook previous = SetHelpContextHook([&](int context) { asked.push_back(context); });
    const std::shared_ptr<void> restore(nullptr, [&](void*) { SetHelpContextHook(previous); });
    for (int sheet : {TInfoPage::AttributesSheet, TInfoPage::DocumentsSheet, TInfoPage::ProductsSheet,
                      TInfoPage::InstallsSheet, TInfoPage::CommunitySheet, TInfoPage::TabularSheet}) {
        page->SetActivePageIndex(sheet);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : form_.get(), Qt::Key_F1);
    }
    // The tabular sheet has no context of its own and asks for the page's.
    EXPECT_EQ(asked, (std::vector<int>{20, 22, 26, 24, 21, 20}));
}

TEST_F(InfoPageTest, AClosedLiveChatBarStaysClosedAfterARestart) {
    Start();
    // The bar never shows while the live-chat command is hidden.
    ASSERT_FALSE(form_->FindAction("CorvialAction")->isVisible());
    Select(kF150);
    EXPECT_TRUE(page->CorvialPanel()->isHidden());
    CloseMainWindow();

    Start();
    form_->FindAction("CorvialAction")->setVisible(true);
    Select(kF150);
    ASSERT_FALSE(page->CorvialPanel()->isHidden());
    page->CloseButton()->click();
    EXPECT_TRUE(page->CorvialPanel()->isHidden());
    CloseMainWindow();

    Start();
    form_->FindAction("CorvialAction")->setVisible(true);
    Select(kF150);
    EXPECT_TRUE(page->CorvialPanel()->isHidden());
}

// --- the warnings dialog

TEST(WarningsFormTest, TheDialogGrowsWithItsLinesAndKeepsItsLeastHeight) {
    const QString longLine = QString("The security gateway blocks data modules without an unlock cable. ").repeated(4);
    struct TCase {
        const char* Name;
        QFont Font;
        QStringList Lines;
        int Gap;
    } cases[] = {
        {"one short line", QFont("Tahoma", 8), {"Airbag."}, 0},
        {"many long lines", QFont("Tahoma", 8), QStringList(6, longLine), 0},
        {"Segoe UI at 9 pt", QFont("Segoe UI", 9), QStringList(3, longLine), 8},
        {"Segoe UI below 9 pt", QFont("Segoe UI", 8), QStringList(3, longLine), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWarningsForm form;
        form.setFont(c.Font);
        form.SetWarnings(c.Lines.join("\r\n"));
        ASSERT_EQ(form.TextLabels().size(), static_cast<size_t>(c.Lines.size()));
        int y = 8;
        for (size_t i = 0; i < form.TextLabels().size(); ++i) {
            const QLabel* text = form.TextLabels()[i];
            EXPECT_EQ(text->text(), c.Lines[static_cast<int>(i)]);
            EXPECT_EQ(text->geometry().topLeft(), QPoint(28, y));
            EXPECT_EQ(text->width(), 300);
            EXPECT_EQ(form.BulletLabels()[i]->pos(), QPoint(16, y - 4));
            y += text->height() + c.Gap;
        }
        EXPECT_EQ(form.height(), std::max(254, y + 154));
        EXPECT_EQ(form.width(), 346);
    }
    TWarningsForm oneLine;
    oneLine.SetWarnings("Airbag.");
    EXPECT_EQ(oneLine.height(), 254);
    // A closing line break adds no empty line.
    TWarningsForm trailing;
    trailing.SetWarnings("One.\nTwo.\n");
    EXPECT_EQ(trailing.TextLabels().size(), 2u);
}

// --- pictures

TEST_F(InfoPageTest, PicturesOfEverySheetAndOfTheWarningsDialog) {
    Start();
    // With the live-chat program at hand, the invitation shows as well.
    form_->FindAction("CorvialAction")->setVisible(true);
    Select(kF150);
    struct TShot {
        const char* Name;
        std::function<QTreeWidgetItem*()> Node;
        int Sheet;
    } shots[] = {
        {"info-page-vehicle", [&] { return Find(frame->CategoryTree(), "Speakers"); }, TInfoPage::AttributesSheet},
        {"info-page-documents", [&] { return Find(frame->CategoryTree(), "Radio Installation"); },
         TInfoPage::DocumentsSheet},
        {"info-page-products", [&] { return Find(frame->CategoryTree(), "Dash Kits"); }, TInfoPage::ProductsSheet},
        {"info-page-installs", [&] { return frame->InstallsNode; }, TInfoPage::InstallsSheet},
        {"info-page-community", [&] { return frame->CommunityNode; }, TInfoPage::CommunitySheet},
    };
    for (const TShot& shot : shots) {
        SCOPED_TRACE(shot.Name);
        Open(shot.Node());
        EXPECT_EQ(page->ActivePageIndex(), shot.Sheet);
        QCoreApplication::processEvents();
        EXPECT_FALSE(SaveWidgetShot(*form_, shot.Name).empty());
    }

    // A node that stands for a row of the horizontal categories opens the
    // tabular sheet on that category.
    TDAMemDataTable& horizontal = ContentData()->HorizontalCategoryTable;
    horizontal.Open();
    ASSERT_TRUE(horizontal.Locate("CategoryId", 1));
    auto* wiring = new QTreeWidgetItem(QStringList("Wiring"));
    frame->CategoryTree()->addTopLevelItem(wiring);
    wiring->setData(0, kCategoryNodeDataRole, QVariant::fromValue(horizontal.GetBookmark()));
    horizontal.First();
    Open(wiring);
    EXPECT_EQ(page->ActivePageIndex(), TInfoPage::TabularSheet);
    EXPECT_EQ(horizontal.GetInteger(horizontal.FieldDefs().IndexOf("CategoryId")), 1);
    EXPECT_FALSE(page->TabularInfoFrame()->GroupFrames().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveWidgetShot(*form_, "info-page-tabular").empty());

    // A click on the bar's text shows the dialog with the vehicle's lines.
    auto lines = std::make_shared<size_t>(0);
    QTimer::singleShot(0, page, [lines] {
        if (auto* dialog = qobject_cast<TWarningsForm*>(QApplication::activeModalWidget())) {
            *lines = dialog->TextLabels().size();
            SaveWidgetShot(*dialog, "info-page-warnings");
            dialog->CloseButton()->click();
        }
    });
    QTest::mouseClick(page->WarningsLabel(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(*lines, 2u);
}

} // namespace
} // namespace torvane::test
