// F1 in the main window asks the help handler for the context of the part
// that holds the focus (nearest first), else of the active page: the
// catalogue, install, community and calculator pages, the post editor, the
// navigators' category frames and the information page's sheets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "guide/fAttributeInfo.h"
#include "guide/fInfo.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// The first widget below root of that class (its name without namespace).
QWidget* FindByClass(QWidget* root, const char* className) {
    const std::string wanted = std::string("torvane::") + className;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (wanted == widget->metaObject()->className())
            return widget;
    return nullptr;
}

class HelpContextsTest : public AppWindowFixture {
protected:
    HelpContextsTest() : AppWindowFixture("torvane-help-server-") {}

    void SetUp() override {
        AppWindowFixture::SetUp();
        previous_ = SetHelpContextHook([this](int context) { asked_.push_back(context); });
    }

    void TearDown() override {
        SetHelpContextHook(previous_);
        CloseMainWindow();
        AppWindowFixture::TearDown();
    }

    // What F1 asks for with the focus on the widget.
    int ContextAt(QWidget* focus) const {
        return TBasePage::FocusedHelpContext(focus, form_.get(), form_->GetActivePage());
    }

    std::vector<int> asked_;
    THelpContextHook previous_;
};

TEST_F(HelpContextsTest, EachPageFrameAndSheetAsksForItsOwnContext) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));

    struct TPageCase {
        const char* PageClass;
        int Context;
    };
    for (const TPageCase& expected :
         {TPageCase{"TProductsPage", 14}, TPageCase{"TDocumentsPage", 13}, TPageCase{"TInstallsPage", 15},
          TPageCase{"TForumsPage", 16}, TPageCase{"TSolversPage", 29}}) {
        TBasePage* page = form_->OpenPage(std::string(expected.PageClass));
        ASSERT_NE(page, nullptr) << expected.PageClass;
        EXPECT_EQ(ContextAt(nullptr), expected.Context) << expected.PageClass;
        asked_.clear();
        // The help key itself, with the focus on the page.
        page->setFocus();
        HelpKeyPressed(*form_);
        EXPECT_EQ(asked_, std::vector<int>{expected.Context}) << expected.PageClass;
    }

    // The post editor inside the community page.
    TBasePage* forums = form_->OpenPage(std::string("TForumsPage"));
    QWidget* editor = FindByClass(forums, "TForumPostFrame");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ContextAt(editor), 18);

    struct TGroupCase {
        const char* Group;
        int Context;
    };
    for (const TGroupCase& expected :
         {TGroupCase{"DocumentsGroup", 13}, TGroupCase{"ProductsGroup", 14}, TGroupCase{"InstallsGroup", 15},
          TGroupCase{"CommunityGroup", 16}, TGroupCase{"FavoritesGroup", 19}}) {
        form_->SetActiveNavigationGroup(expected.Group);
        QWidget* frame = form_->GroupFrame(expected.Group);
        ASSERT_NE(frame, nullptr) << expected.Group;
        // A child of the frame (its tree) has none of its own.
        QWidget* inside = frame->findChild<QWidget*>();
        EXPECT_EQ(ContextAt(inside ? inside : frame), expected.Context) << expected.Group;
    }
}

TEST_F(HelpContextsTest, TheInformationSheetsAskForTheirOwn) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->SelectVehicle(kF150);
    auto* page = form_->OpenPage<TInfoPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ContextAt(nullptr), TInfoPage::kPageHelpContext);
    struct TSheetCase {
        const char* FrameName;
        int Context;
    };
    for (const TSheetCase& expected : {TSheetCase{"CommunityInfoFrame", 21}, TSheetCase{"DocumentsInfoFrame", 22},
                                       TSheetCase{"InstallsInfoFrame", 24}, TSheetCase{"ProductDetailsFrame", 25},
                                       TSheetCase{"ProductsInfoFrame", 26}}) {
        // The products sheet has a details panel of its own.
        QWidget* within = std::string(expected.FrameName) == "ProductDetailsFrame"
                              ? static_cast<QWidget*>(page->AttributeInfoFrame())
                              : static_cast<QWidget*>(page);
        auto* frame = within->findChild<QWidget*>(expected.FrameName);
        ASSERT_NE(frame, nullptr) << expected.FrameName;
        EXPECT_EQ(ContextAt(frame), expected.Context) << expected.FrameName;
    }
    // The attribute sheet has none of its own: the page's.
    QWidget* attributes = page->AttributeInfoFrame();
    ASSERT_NE(attributes, nullptr);
    page->SetActivePageIndex(TInfoPage::AttributesSheet);
    EXPECT_EQ(ContextAt(attributes), TInfoPage::kPageHelpContext);
}

} // namespace
} // namespace torvane::test
