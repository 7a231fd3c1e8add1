// The "Manufacturers" page in the main window against the stand-in server:
// who is listed (only makers with an address), the search by name, the
// contact card laid out by the shared card rules, its links, the list
// fetched once per run (the server's request log), a false answer of the
// service, and printing with the edit right only, read back from the PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <algorithm>
#include <set>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/SearchBox.h"
#include "app/shell/fMainCommands.h"
#include "content/ManufacturerCardPanel.h"
#include "content/core/uManufacturerSearch.h"
#include "content/fManufacturers.h"
#include "guide/core/hvProductStructure.h"
#include "remote/users/hvSessionManager.h"
#include "server/hvProducts_Server.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// Each row builds a TManufacturerSearch from the raw text and asks Listed() about one name and
// address. The text is trimmed and compared without regard to case as a plain substring: "  aUdIo
// " becomes "audio" and is found in "Kestrel Audio", and "strel au" matches across the space. A
// blank text matches any name, but an address that is empty or just spaces and tabs rules the
// maker out, whatever the name.
TEST(ManufacturerSearch, ListsMakersWithAnAddressWhoseNameHoldsTheText) {
    struct TCase {
        const char* Search;
        const char* Name;
        const char* Address1;
        bool Listed;
    } cases[] = {
        {"", "Kestrel Audio", "1200 Harbor Way", true},
        {"   ", "Kestrel Audio", "1200 Harbor Way", true},
        {"", "Kestrel Audio", "", false},
        {"", "Kestrel Audio", " \t ", false},
        {"audio", "Kestrel Audio", "", false},
        {"  aUdIo ", "Kestrel Audio", "1200 Harbor Way", true},
        {"harbor", "Kestrel Audio", "1200 Harbor Way", false}, // the name only
        {"strel au", "Kestrel Audio", "x", true},
        {"audios", "Kestrel Audio", "x", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Search) + " / " + c.Name + " / " + c.Address1);
        EXPECT_EQ(TManufacturerSearch(c.Search).Listed(c.Name, c.Address1), c.Listed);
    }
}

// Runs each test in a started main window, with the server's requests logged and links caught in
// opened_ so that no browser is started. The static helpers read the page through its grid model
// and card labels, as a user would see them.
class ManufacturersPageTest : public AppWindowFixture {
protected:
    ManufacturersPageTest() : AppWindowFixture("torvane-manufacturers-page-") {}

    // The ASSERT ends SetUp when the window does not start, and gtest then skips the test body.
    // The request log is switched on after the start, just before the test opens its page.
    void SetUp() override {
        AppWindowFixture::SetUp();
        ASSERT_TRUE(StartMainWindow());
        Dispatcher().EnableRequestLog();
        CommandSeams().OpenUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        // The OpenUrl lambda captures this fixture, so default seams replace it before the base
        // class takes the window down.
        CommandSeams() = TCommandSeams();
        AppWindowFixture::TearDown();
    }
    // Answers null when the active page is of another type, so callers check the result with
    // ASSERT_NE before using it. The check in here is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    TManufacturersPage* Open() {
        // The command is shown by the account's rights; here it is shown.
        form_->FindAction("ViewManufacturersAction")->setVisible(true);
        EXPECT_TRUE(form_->ExecuteAction("ViewManufacturersAction"));
        auto* page = qobject_cast<TManufacturersPage*>(form_->GetActivePage());
        if (page)
            page->resize(900, 600);
        return page;
    }
    // Reads the rows from the grid's model and not from the manufacturer list, so the result is
    // what the current search lets through, in the order shown.
    static std::vector<std::string> Names(TManufacturersPage& page) {
        std::vector<std::string> names;
        QAbstractItemModel* shown = page.ManufacturersGrid()->model();
        for (int r = 0; r < shown->rowCount(); ++r)
            names.push_back(S(shown->index(r, TManufacturersPage::ManufacturerColumn).data().toString()));
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Makes the row with exactly this name current, which is what the card follows. If the name is
    // not listed, the failure is recorded but the current row stays, and the checks after the call
    // then look at the old maker.
    static void Focus(TManufacturersPage& page, const std::string& name) {
        TGridView* grid = page.ManufacturersGrid();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, TManufacturersPage::ManufacturerColumn);
            if (S(index.data().toString()) == name) {
                grid->setCurrentIndex(index);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << name;
    }
    // Hands the text over as typed, spaces included, and runs the search directly, without waiting
    // for a key press or a timer.
    static void Search(TManufacturersPage& page, const std::string& text) {
        page.SearchEdit()->setText(Q(text));
        page.DoSearch();
    }
    // Finds a label of the card by its Qt object name. The name has to match exactly: findChild
    // answers null otherwise, and the callers use the result at once.
    static QLabel* Label(TManufacturersPage& page, const char* name) {
        return page.Card()->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // The links the page asked to open, in the order of the clicks.
    std::vector<std::string> opened_;
};

TEST_F(ManufacturersPageTest, OnlyMakersWithAnAddressAreListedAndTheSearchIsByNameOnly) {
    TManufacturersPage* page = Open();
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> all = Names(*page);
    ThvManufacturerList& list = *ApplicationData->ContentStructures().GetManufacturers();
    // The list keeps the makers the page leaves out, so it must be three longer than the grid. A
    // maker added to the seed without an address changes this number.
    ASSERT_EQ(list.Count(), static_cast<int>(all.size()) + 3); // no address, spaces, the closed maker
    for (const char* unlisted : {"Harrowgate Marine Audio", "Pellwood Remote Systems", "Foxglove Audio (closed)"})
        EXPECT_FALSE(Has(all, unlisted)) << unlisted;
    EXPECT_TRUE(Has(all, "Quenby Harness Works"));
    // Opening the page already makes the first row current.
    EXPECT_EQ(page->ManufacturersGrid()->currentIndex().row(), 0);
    // Shown: Manufacturer, City, Phone Number, Website and Email.
    std::set<int> shown;
    // Collected into a set, so the check covers which columns are visible but not the order they
    // stand in.
    for (int c = 0; c < TManufacturersPage::ColumnCount; ++c)
        if (!page->ManufacturersGrid()->isColumnHidden(c))
            shown.insert(c);
    EXPECT_EQ(shown, (std::set<int>{TManufacturersPage::ManufacturerColumn, TManufacturersPage::CityColumn,
                                    TManufacturersPage::PhoneColumn, TManufacturersPage::WebsiteColumn,
                                    TManufacturersPage::EmailColumn}));

    // Spaces around the word and capitals must not matter here either, this time through the
    // page's own edit box.
    Search(*page, "  AUDIO ");
    const std::vector<std::string> audio = Names(*page);
    ASSERT_FALSE(audio.empty());
    for (const std::string& name : audio)
        EXPECT_NE(UpperCaseAscii(name).find("AUDIO"), std::string::npos) << name;
    EXPECT_TRUE(Has(audio, "Kestrel Audio"));
    EXPECT_FALSE(Has(audio, "Harrowgate Marine Audio")); // no address, whatever the search
    // The text colour reports the outcome: blue when the search found rows, red when it found
    // none. While a search is in force its action reads "Cancel".
    EXPECT_EQ(page->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(page->SearchAction()->text(), "Cancel");

    Search(*page, "Commerce Drive"); // an address, not a name
    EXPECT_TRUE(Names(*page).empty());
    EXPECT_EQ(page->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    // With no row left there is no current maker, so the details go away as well.
    EXPECT_TRUE(page->DetailsPanel()->isHidden());

    page->CancelSearch();
    // Cancelling brings back the same names in the same order as before the first search.
    EXPECT_EQ(Names(*page), all);
    EXPECT_EQ(page->SearchText(), "");
    // One call covers opening, two searches and the cancel, so filtering works on the list already
    // loaded. Refreshing and running the command again must not raise the count.
    EXPECT_EQ(Calls("GetAllProductManufacturers"), 1);
    page->RefreshPage();
    form_->ExecuteAction("ViewManufacturersAction");
    EXPECT_EQ(Calls("GetAllProductManufacturers"), 1);
}

// For each maker the expected card is worked out from its record by LayoutManufacturerCard and
// compared with the real widgets. The fixed heights and texts further down check the layout rules
// themselves, which that comparison alone could not.
TEST_F(ManufacturersPageTest, TheCardFollowsTheSharedLayoutAndItsLinksOpenOnlyWhatMayBeOpened) {
    TManufacturersPage* page = Open();
    ASSERT_NE(page, nullptr);
    ThvManufacturerList& list = *ApplicationData->ContentStructures().GetManufacturers();
    for (const char* name :
         {"Kestrel Audio", "Corvane Wiring", "Brightline Lighting", "Northgate Mobile", "Quenby Harness Works"}) {
        SCOPED_TRACE(name);
        Focus(*page, name);
        EXPECT_FALSE(page->HeaderPanel()->isHidden());
        EXPECT_FALSE(page->DetailsPanel()->isHidden());
        const ThvManufacturer* m = nullptr;
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItem(i)->Manufacturer == name)
                m = list.GetItem(i);
        ASSERT_NE(m, nullptr);
        const TManufacturerCardLayout expected = LayoutManufacturerCard(TManufacturerCardPanel::TextsOf(*m));
        EXPECT_EQ(page->Card()->height(), expected.Height);
        EXPECT_EQ(Label(*page, "ManufacturerLabel")->text(), Q(m->Manufacturer));
        // isHidden() reports whether the label itself was hidden. isVisible() would also depend on
        // its parents being on screen.
        EXPECT_EQ(!Label(*page, "Address2Label")->isHidden(), expected.Address2Visible);
        EXPECT_EQ(!Label(*page, "RegionLabel")->isHidden(), expected.RegionVisible);
        EXPECT_EQ(!Label(*page, "PhoneLabel")->isHidden(), expected.PhoneVisible);
        EXPECT_EQ(!Label(*page, "FaxLabel")->isHidden(), expected.FaxVisible);
        EXPECT_EQ(!Label(*page, "WebsiteLabel")->isHidden(), expected.WebsiteVisible);
        EXPECT_EQ(!Label(*page, "EmailLabel")->isHidden(), expected.EmailVisible);
        // The label stands one pixel above the top the layout gives, hence the + 1.
        EXPECT_EQ(Label(*page, "EmailLabel")->y() + 1, expected.EmailTop);
    }
    // An address and nothing else: no region line, the smallest card.
    Focus(*page, "Quenby Harness Works");
    EXPECT_TRUE(Label(*page, "RegionLabel")->isHidden());
    // 121 in total, 24 less than the 145 of Corvane Wiring below, which has a region line and a
    // fax number.
    EXPECT_EQ(page->Card()->height(), 25 + 48 + 48);

    Focus(*page, "Corvane Wiring");
    EXPECT_EQ(Label(*page, "RegionLabel")->text(), "Reno, NV 89501");
    EXPECT_EQ(Label(*page, "FaxLabel")->text().left(3), "f: ");
    EXPECT_EQ(page->Card()->height(), 145);
    SaveWidgetShot(*page, "manufacturers-details");

    Focus(*page, "Kestrel Audio");
    page->WebsiteLabelClick();
    page->EmailLabelClick();
    // The whole vector is compared, so each click must open exactly one link: the website as http,
    // the email address as mailto.
    EXPECT_EQ(opened_,
              (std::vector<std::string>{"http://www.kestrel-audio.example", "mailto:support@kestrel-audio.example"}));
    page->CloseButtonClick();
    EXPECT_TRUE(page->DetailsPanel()->isHidden());
    EXPECT_TRUE(page->HeaderPanel()->isHidden());

    // A row whose maker left the list shows no card.
    list.Clear();
    page->ShowDetails();
    EXPECT_TRUE(page->DetailsPanel()->isHidden());
    EXPECT_TRUE(page->HeaderPanel()->isHidden());
}

TEST_F(ManufacturersPageTest, AFalseAnswerLeavesTheGridEmptyAndTheListLoaded) {
    server::ThvProductServices_Server products;
    int asked = 0;
    // The handler fills in a complete maker and still answers false. With its name and address the
    // row would pass the filter, so an empty grid proves that the answer was dropped and not
    // merely filtered.
    products.GetAllProductManufacturers = [&asked](server::TServerCall&, const std::string&,
                                                   std::unique_ptr<hvProductManufacturerArray>& list) {
        ++asked;
        list = std::make_unique<hvProductManufacturerArray>();
        list->AddNew()->Manufacturer = "Not Meant To Be Listed";
        list->GetItems(0)->Address1 = "1 Main Street";
        return false;
    };
    // Must come before Open(), since opening the page makes the one fetch of the run.
    products.Register(Dispatcher());
    TManufacturersPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Names(*page).empty());
    // A refused answer still counts as loaded, which is why the refresh below does not ask the
    // server again.
    EXPECT_NE(ApplicationData->ContentStructures().GetManufacturers()->Loaded(), 0);
    page->RefreshPage();
    EXPECT_EQ(asked, 1);
}

TEST_F(ManufacturersPageTest, PrintingNeedsTheEditRightAndGivesAReadablePdf) {
    TManufacturersPage* page = Open();
    ASSERT_NE(page, nullptr);
    hvLoginResult17* rights = ApplicationData->GetSessionManager()->LoginResult();
    TPrintSystem* printing = ApplicationData->GetPrintSystem();
    ASSERT_NE(printing, nullptr);
    const std::string pdf = Home().Path() + "manufacturers.pdf";
    int previews = 0;
    // Stands in for the user at the preview dialog: it points the dialog's printer at a PDF file
    // and then prints. The output format and file name have to be set before print(). An ASSERT in
    // here leaves just the lambda, not the test.
    printing->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        ++previews;
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Q(pdf));
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->print();
    };

    // The page reads the right from the session's login result at the time of the call, so
    // changing it here takes effect without a new login.
    rights->CanEdit = false;
    EXPECT_FALSE(page->CanPrint());
    // Print() must refuse by itself, not just through CanPrint(): no preview may appear.
    page->Print();
    EXPECT_EQ(previews, 0);

    rights->CanEdit = true;
    EXPECT_TRUE(page->CanPrint());
    page->Print();
    ASSERT_EQ(previews, 1);
    QProcess text;
    // Needs pdftotext on the search path; the "-" sends the text to standard output. If the
    // program cannot be started, waitForFinished() answers false and the test stops here.
    text.start("pdftotext", {QStringLiteral("-layout"), Q(pdf), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    EXPECT_NE(printed.find("Manufacturer Browse"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Kestrel Audio"), std::string::npos);
    // The printout follows the same address rule as the grid.
    EXPECT_EQ(printed.find("Harrowgate Marine Audio"), std::string::npos);
    QProcess info;
    // pdfinfo reads the document properties, so these checks cover the PDF's metadata and not the
    // text on its pages.
    info.start("pdfinfo", {Q(pdf)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const std::string details = info.readAllStandardOutput().toStdString();
    EXPECT_NE(details.find("Quillmark, Inc."), std::string::npos) << details;
    EXPECT_NE(details.find("Manufacturer Browse"), std::string::npos) << details;
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    printing->PreviewHook = nullptr;
}

} // namespace
} // namespace torvane::test
