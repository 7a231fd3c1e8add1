// The product and document browse pages in the main window against the
// stand-in server: what a category lists under the manufacturer maps and the
// user's choices, the ranking, the catalogue and local searches (the
// server's request log tells which ran), the search box's colours and Esc,
// printing rights and a printout read back from PDF, the product details of
// the focused row, a failing search, and pictures of both pages.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/SearchBox.h"
#include "app/kit/TaskDialog.h"
#include "content/BrowseGridModels.h"
#include "content/fDocuments.h"
#include "content/fProductDetails.h"
#include "content/fProducts.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

constexpr std::int32_t kSoundDeadening = 16; // makers 1, 5, 6, 7, 8 and the subcategory "Door Kits"
constexpr std::int32_t kComponentSpeakers = 122;
constexpr std::int32_t kBiAmpCrossovers = 12211; // maker 8 only; one universal product
constexpr std::int32_t kInstallationParts = 2;
constexpr std::int32_t kISonic = 8;
constexpr std::int32_t kTechnicalBulletins = 4;    // documents of its own
constexpr std::int32_t kAmplifierIntegration = 41; // below it: the Camry's documents only

// Searches depth first, testing each category before those below it. Looking for 16, it compares
// category 1, then goes through the subcategories of 1 and finds it there. The recursive call
// names TCategory because it occurs only in the return type and cannot be deduced. The pointer
// belongs to the list, and null means that no level has the id.
template <class TCategory, class TList> TCategory* FindCategory(TList& list, std::int32_t id) {
    for (int i = 0; i < list.GetCount(); ++i) {
        TCategory* category = list.GetItem(i);
        if (category->CategoryId() == id)
            return category;
        if (TCategory* found = FindCategory<TCategory>(category->Categories(), id))
            return found;
    }
    return nullptr;
}

class BrowsePagesTest : public AppWindowFixture {
protected:
    BrowsePagesTest() : AppWindowFixture("torvane-browse-pages-") {}

    void SetUp() override {
        AppWindowFixture::SetUp();
        // Errors that the pages report are collected here, so a test can check their text or that
        // there were none.
        SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
    }
    void TearDown() override {
        // The reporter holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        SetExceptionReporter({});
        AppWindowFixture::TearDown();
    }

    // Comes first in each test, as the category helpers below read the loaded structure. The
    // structure is loaded here only if opening the window has not done so. It can run again after
    // CloseMainWindow, as the printing test does for a second user.
    void Start() {
        ASSERT_TRUE(StartMainWindow());
        if (!ApplicationData->ContentStructures().StructureLoaded())
            ApplicationData->ContentStructures().LoadStructure();
    }
    TProductsPage* Products() {
        auto* page = form_->OpenPage<TProductsPage>();
        page->resize(1000, 700);
        return page;
    }
    TDocumentsPage* Documents() {
        auto* page = form_->OpenPage<TDocumentsPage>();
        page->resize(1000, 600);
        return page;
    }
    // Products are fetched only while the category has none, so asking for the same category twice
    // does not load it twice. Passing false leaves the category as it is, for tests about what a
    // page shows without loaded products. An unknown id gives null.
    static ThvProductCategory* ProductCategory(std::int32_t id, bool loadProducts = true) {
        auto* category =
            FindCategory<ThvProductCategory>(*ApplicationData->ContentStructures().GetProductCategories(), id);
        if (category && loadProducts && category->Products().Count() == 0)
            category->Products().LoadProducts();
        return category;
    }
    static ThvDocumentCategory* DocumentCategory(std::int32_t id) {
        return FindCategory<ThvDocumentCategory>(*ApplicationData->ContentStructures().GetDocumentCategories(), id);
    }
    // The lowest id wins when a model year has several vehicles, which keeps the choice stable.
    // Without a match the result is -1, the value the document tests pass for no filter, so a
    // caller should check for a positive id before it filters by it.
    std::int32_t VehicleOf(int modelId, int year) {
        auto q = Database().Prepare("SELECT vehicle_id FROM vehicles WHERE model_id = ?1 AND year = ?2 "
                                    "AND deleted = 0 ORDER BY vehicle_id LIMIT 1");
        q.Bind(1, modelId).Bind(2, year);
        return q.Step() ? q.Int(0) : -1;
    }

    // The column's display texts in the grid's order.
    static std::vector<std::string> Column(TGridView* grid, int column) {
        // Reads the proxy and not the source model, so the texts come sorted as the user sees
        // them.
        std::vector<std::string> texts;
        for (int row = 0; row < grid->Proxy()->rowCount(); ++row)
            texts.push_back(S(grid->Proxy()->index(row, column).data().toString()));
        return texts;
    }
    static bool Contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Replaces whatever text was there and presses Return as a user would. The key click is
    // delivered before it returns, so the tests look at the results straight away. They activate
    // the window first, because the box takes the focus here.
    static void Search(TBrowsePageBase* page, const std::string& text) {
        page->SearchEdit()->setFocus();
        page->SearchEdit()->setText(Q(text));
        QTest::keyClick(page->SearchEdit(), Qt::Key_Return);
    }
    // The colour tells how a search went: blue with results, red with none.
    static QColor TextColor(TBrowsePageBase* page) { return page->SearchEdit()->palette().color(QPalette::Text); }

    std::vector<std::string> errors_;
};

TEST_F(BrowsePagesTest, ACategoryListsItsSubcategoriesWithDescriptionsThenItsProducts) {
    Start();
    TProductsPage* page = Products();
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    TGridView* grid = page->ProductsGrid();
    const TProductRows& rows = page->Rows();
    // One subcategory among seven rows leaves six products. The subcategories come first, so row 0
    // is "Door Kits".
    ASSERT_EQ(rows.SubcategoryCount, 1);
    EXPECT_EQ(rows.Rows[0].Name, "Door Kits"); // its products are not loaded: the maps name it
    EXPECT_EQ(rows.Rows.size(), 7u);
    EXPECT_FALSE(page->IsSearchMode());

    // The preview lines under the rows.
    std::map<std::string, std::string> previews;
    for (int row = 0; row < grid->Proxy()->rowCount(); ++row) {
        const QModelIndex index = grid->Proxy()->index(row, TProductsModel::NameColumn);
        // Keyed by name, so the checks below do not depend on the order of the rows. A name that
        // is missing would give an empty text there and fail the comparison.
        previews[S(index.data().toString())] = S(grid->PreviewText(index));
    }
    EXPECT_EQ(previews["Door Kits"], "Category for distinguishing door kit products");
    // A product without a description of its own gets this fixed text instead of an empty line.
    EXPECT_EQ(previews["NG-PLUG"], "No description available at this time");
    EXPECT_EQ(previews["SW-DM10"], "Butyl damping mat, ten sheets");

    // A category none of whose products are loaded still lists the
    // subcategories the maps name.
    ThvProductCategory* audio = ProductCategory(1, false);
    // Guards the point of this part: with loaded products the rows would be a mixture, and the
    // comparison of the subcategory count with all rows below would not hold.
    ASSERT_EQ(audio->Products().Count(), 0);
    page->ShowCategory(audio, kNoVehicleFilter);
    const std::vector<std::string> names = Column(grid, TProductsModel::NameColumn);
    EXPECT_TRUE(Contains(names, "Speakers"));
    EXPECT_TRUE(Contains(names, "Sound Deadening"));
    EXPECT_EQ(page->Rows().SubcategoryCount, static_cast<int>(names.size()));
    EXPECT_EQ(page->ShownCategory(), audio);
}

// Each step changes one setting and compares the same few categories before and after it. The page
// takes up a changed setting when it is refreshed or shows a category again.
TEST_F(BrowsePagesTest, UncheckedManufacturersAndUniversalProductsAreHidden) {
    Start();
    TProductsPage* page = Products();
    ProductCategory(kBiAmpCrossovers); // loaded: IS-XO2, and IS-XO3 universal
    ThvProductCategory* components = ProductCategory(kComponentSpeakers);
    ThvProductCategory* deadening = ProductCategory(kSoundDeadening);
    ThvProductCategory* parts = ProductCategory(kInstallationParts, false);
    TGridView* grid = page->ProductsGrid();
    TkbxSettings& ranks = *ApplicationData->GetRankSettings();
    TkbxSettings& settings = *ApplicationData->GetSettings();

    page->ShowCategory(components, kNoVehicleFilter);
    EXPECT_TRUE(Contains(Column(grid, TProductsModel::NameColumn), "Crossovers"));
    page->ShowCategory(ProductCategory(kBiAmpCrossovers), kNoVehicleFilter);
    // IS-XO3 is loaded as well but hidden, because universal products are not switched on yet.
    EXPECT_EQ(Column(grid, TProductsModel::NameColumn), std::vector<std::string>{"IS-XO2"});
    page->ShowCategory(parts, kNoVehicleFilter);
    EXPECT_FALSE(Contains(Column(grid, TProductsModel::NameColumn), "Steering Wheel Interfaces")); // universal only

    settings.WriteBool("UniversalProducts", true);
    page->RefreshPage();
    EXPECT_TRUE(Contains(Column(grid, TProductsModel::NameColumn), "Steering Wheel Interfaces"));
    page->ShowCategory(ProductCategory(kBiAmpCrossovers), kNoVehicleFilter);
    // Now IS-XO2 and the universal IS-XO3 are both listed.
    EXPECT_EQ(page->Rows().Rows.size(), 2u);

    // The maker unchecked: its products and the subcategories only it supplies go.
    ranks.WriteBool(RankCheckValueName(kISonic), false);
    page->RefreshPage();
    // The page still shows the crossovers, both of them from this maker, so no row is left even
    // though universal products stay switched on.
    EXPECT_TRUE(page->Rows().Rows.empty());
    page->ShowCategory(components, kNoVehicleFilter);
    // The subcategory goes from its parent's list too, as no checked maker supplies it.
    EXPECT_FALSE(Contains(Column(grid, TProductsModel::NameColumn), "Crossovers"));
    page->ShowCategory(deadening, kNoVehicleFilter);
    // This category has other makers, so it loses the products of the unchecked one and keeps the
    // rest.
    EXPECT_FALSE(Contains(Column(grid, TProductsModel::NameColumn), "IS-FOAM"));
    EXPECT_TRUE(Contains(Column(grid, TProductsModel::NameColumn), "SW-DM10"));
}

TEST_F(BrowsePagesTest, ByManufacturerRankedMakersComeFirstThenTheOthersByCaseSensitiveName) {
    Start();
    TkbxSettings& ranks = *ApplicationData->GetRankSettings();
    // Two makers share rank 0 on purpose: the tie is settled by name, so Kestrel comes before
    // Stillwater although it was written second.
    ranks.WriteInteger(RankValueName(5), 0); // Stillwater Acoustics
    ranks.WriteInteger(RankValueName(1), 0); // Kestrel Audio
    ranks.WriteInteger(RankValueName(6), 1); // Brightline Lighting
    TProductsPage* page = Products();
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    TGridView* grid = page->ProductsGrid();
    grid->sortByColumn(TProductsModel::ManufacturerColumn, Qt::AscendingOrder);
    // The empty name belongs to the subcategory row. After ranks 0, 0 and 1 come the makers
    // without a rank by name. Upper case sorts before lower case, so "Northgate" precedes
    // "iSonic"; a comparison that ignored case would swap them.
    EXPECT_EQ(Column(grid, TProductsModel::ManufacturerColumn),
              (std::vector<std::string>{"", "Kestrel Audio", "Stillwater Acoustics", "Brightline Lighting",
                                        "Northgate Mobile", "Northgate Mobile", "iSonic Labs"}));
    EXPECT_EQ(Column(grid, TProductsModel::NameColumn).front(), "Door Kits");

    // A changed rank counts once the page is refreshed (as the product
    // options page does after the user ranks the makers).
    ranks.WriteInteger(RankValueName(kISonic), 0);
    page->RefreshPage();
    // iSonic has moved up to rank 0, where it ties with Kestrel and Stillwater and comes last of
    // the three because of its small first letter. Brightline with rank 1 follows, then Northgate,
    // now the one maker without a rank.
    EXPECT_EQ(Column(grid, TProductsModel::ManufacturerColumn),
              (std::vector<std::string>{"", "Kestrel Audio", "Stillwater Acoustics", "iSonic Labs",
                                        "Brightline Lighting", "Northgate Mobile", "Northgate Mobile"}));

    // Subcategories stay above whatever the column.
    grid->sortByColumn(TProductsModel::NameColumn, Qt::AscendingOrder);
    EXPECT_EQ(Column(grid, TProductsModel::NameColumn).front(), "Door Kits");
}

TEST_F(BrowsePagesTest, WithoutAFilterTheServerSearchesAndEscRestoresTheCategory) {
    Start();
    TProductsPage* page = Products();
    ASSERT_TRUE(ShowAndActivate(*form_));
    ThvProductCategory* deadening = ProductCategory(kSoundDeadening);
    page->ShowCategory(deadening, kNoVehicleFilter);
    TGridView* grid = page->ProductsGrid();
    // Forgets the requests made while loading, so the counts below are those of the searches
    // alone.
    ClearCalls();

    // The blanks around the word are deliberate: the page trims them, and the text it keeps is
    // "damping".
    Search(page, "  damping ");
    EXPECT_EQ(Calls("SearchAllProducts"), 1);
    EXPECT_TRUE(page->IsSearchMode());
    EXPECT_EQ(page->CurrentSearchText(), "damping");
    // Both hits carry this text in the type column in place of a category's name.
    EXPECT_EQ(Column(grid, TProductsModel::TypeColumn), (std::vector<std::string>{"Search Results", "Search Results"}));
    EXPECT_EQ(TextColor(page), QColor(Qt::blue));
    // While results are shown the search button serves to leave them.
    EXPECT_EQ(page->SearchAction()->text(), "Cancel");

    // Starts from within search mode, so it is a second request, and the empty answer replaces the
    // two earlier rows.
    Search(page, "no such product anywhere");
    EXPECT_EQ(Calls("SearchAllProducts"), 2);
    EXPECT_EQ(grid->Proxy()->rowCount(), 0);
    EXPECT_EQ(TextColor(page), QColor(Qt::red));

    // Two searches have run since the category was shown, yet one Esc returns to it and not to the
    // first results.
    QTest::keyClick(page->SearchEdit(), Qt::Key_Escape);
    EXPECT_FALSE(page->IsSearchMode());
    EXPECT_EQ(page->ShownCategory(), deadening);
    EXPECT_EQ(page->VehicleFilter(), kNoVehicleFilter);
    EXPECT_EQ(page->Rows().Rows.size(), 7u);
    EXPECT_TRUE(page->CurrentSearchText().empty());
    // Still two: going back to the category asks the server for no search.
    EXPECT_EQ(Calls("SearchAllProducts"), 2);
}

TEST_F(BrowsePagesTest, WithAFilterOnlyTheVehiclesLoadedPartNumbersAndDescriptionsAreSearched) {
    Start();
    const std::int32_t f150 = VehicleOf(101, 2004);
    ASSERT_GT(f150, 0);
    // The vehicle is selected before the page filters by it, since this search goes through what
    // is loaded for that vehicle.
    ApplicationData->SelectVehicle(f150);
    TProductsPage* page = Products();
    ASSERT_TRUE(ShowAndActivate(*form_));
    ThvProductCategory* parts = ProductCategory(kInstallationParts, false);
    page->ShowCategory(parts, f150);
    ClearCalls();

    Search(page, "harness"); // CW-5520 "Radio harness, Ford 1995-2013"
    // No request went out, so the match was found locally. The part number does not contain the
    // word; it is the description that matches.
    EXPECT_EQ(Calls("SearchAllProducts"), 0);
    EXPECT_EQ(Column(page->ProductsGrid(), TProductsModel::NameColumn), std::vector<std::string>{"CW-5520"});
    ASSERT_NE(page->SearchResults(), nullptr);
    // Each result remembers the vehicle, so a hit found under the filter is still tied to it.
    EXPECT_EQ(page->SearchResults()->GetItem(0)->VehicleId(), f150);
    EXPECT_EQ(TextColor(page), QColor(Qt::blue));

    Search(page, "Corvane"); // the maker's name is not searched
    EXPECT_EQ(page->ProductsGrid()->Proxy()->rowCount(), 0);
    EXPECT_EQ(TextColor(page), QColor(Qt::red));

    // Esc restores the filter together with the category, and the count below shows that this too
    // happens without a server search.
    QTest::keyClick(page->SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(page->ShownCategory(), parts);
    EXPECT_EQ(page->VehicleFilter(), f150);
    EXPECT_EQ(Calls("SearchAllProducts"), 0);
}

TEST_F(BrowsePagesTest, FocusingAProductShowsItsDetails) {
    Start();
    TProductsPage* page = Products();
    ASSERT_TRUE(ShowAndActivate(*form_));
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    TGridView* grid = page->ProductsGrid();
    // The first row is the subcategory: no details.
    EXPECT_TRUE(page->ProductDetailsFrame()->isHidden());
    // Row 0 is the one subcategory, so row 1 is the first product.
    grid->setCurrentIndex(grid->Proxy()->index(1, 0));
    // GetRecordItem takes a row of the source model, while the grid's index is one of the sorted
    // proxy. Without the mapping the wrong record would come back as soon as the two orders
    // differ.
    const TProductRow* row = page->GetRecordItem(grid->MapToSource(grid->currentIndex()).row());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->Product, nullptr);
    EXPECT_FALSE(page->ProductDetailsFrame()->isHidden());
    EXPECT_EQ(page->ProductDetailsFrame()->Product(), row->Product);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    SaveWidgetShot(*form_, "browse-products");
}

TEST_F(BrowsePagesTest, CopyPutsTheSelectedRowsShownColumnsOnTheClipboardInTheGridsOrder) {
    Start();
    TProductsPage* page = Products();
    ASSERT_TRUE(ShowAndActivate(*form_));
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    TGridView* grid = page->ProductsGrid();
    // The rows picked below go up to 3, so at least four must exist.
    ASSERT_GE(grid->Proxy()->rowCount(), 4);
    ASSERT_TRUE(grid->isColumnHidden(TProductsModel::CreatedColumn));
    // At least one column has to be hidden, or the count of cells below could not tell shown
    // columns from all columns.
    int shownColumns = 0;
    for (int column = 0; column < grid->header()->count(); ++column)
        shownColumns += grid->isColumnHidden(column) ? 0 : 1;

    // Picked from the bottom up: the text still follows the grid's order.
    grid->selectionModel()->clearSelection();
    for (int row : {3, 1})
        grid->selectionModel()->select(grid->Proxy()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->setFocus();
    // The focus may arrive late, so the test waits up to two seconds for it before it asks whether
    // the page can copy.
    ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus(); }, 2000));
    ASSERT_TRUE(page->CanCopy());
    page->DoCopy();
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    // Two lines for two rows: a heading line or a line break at the end would make a third.
    ASSERT_EQ(lines.size(), 2);
    for (int line = 0; line < 2; ++line) {
        const QStringList cells = lines[line].split('\t');
        // Splitting keeps empty parts, so a cell without text still counts and the number matches
        // the shown columns exactly.
        EXPECT_EQ(cells.size(), shownColumns) << line;
        EXPECT_EQ(cells.front(), grid->Proxy()->index(line == 0 ? 1 : 3, TProductsModel::NameColumn).data().toString());
    }
    ASSERT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(BrowsePagesTest, AFailingSearchIsReportedWithTheBracketsClosed) {
    Start();
    TProductsPage* page = Products();
    ASSERT_TRUE(ShowAndActivate(*form_));
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    // Set up after the category is shown, so that the fault meets the search and not the loading
    // before it.
    Dispatcher().InjectFault("EROServerError", "The catalogue is being rebuilt.");
    Search(page, "damping");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("being rebuilt"), std::string::npos);
    // The search raises the wait and lock counts while it runs. Both must be back at 0 after the
    // exception, or the window would stay busy and the grid would no longer repaint.
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_EQ(LockUpdateCount(), 0);
    EXPECT_TRUE(page->ProductsGrid()->updatesEnabled());
    // A failed search leaves the page where it was, with the category's seven rows and not an
    // empty result list.
    EXPECT_FALSE(page->IsSearchMode());
    EXPECT_EQ(page->Rows().Rows.size(), 7u);
}

TEST_F(BrowsePagesTest, PrintingIsForEditorsAndThePrintoutReadsBackFromPdf) {
    Start();
    TProductsPage* page = Products();
    page->ShowCategory(ProductCategory(kSoundDeadening), kNoVehicleFilter);
    ASSERT_TRUE(page->CanPrint());

    const std::string pdf = Home().Path() + "/products.pdf";
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    // Stands in for the user at the preview: it points the dialog's printer at a PDF file and
    // raises the paint request itself, so the report is drawn without a click. It refers to locals
    // of this test and is removed right after printing.
    print->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Q(pdf));
        emit dialog.paintRequested(printer);
    };
    page->Print();
    print->PreviewHook = nullptr;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess text;
    // Needs the pdftotext and pdfinfo programs on the path. The "-" sends the text to standard
    // output, where it is read back. If the program cannot be started, the wait below returns
    // false and the test ends.
    text.start("pdftotext", {Q(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Product Browse")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("SW-DM10"));
    QProcess info;
    info.start("pdfinfo", {Q(pdf)});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString metadata = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(metadata.contains("Quillmark, Inc.")) << metadata.toStdString();

    // The login is stored while no window is open, and Start then opens a new one with it. The
    // page used above belongs to the closed window, so the checks below open their pages anew.
    CloseMainWindow();
    StoreLogin("viewer", "viewer");
    Start();
    EXPECT_FALSE(Products()->CanPrint());
    EXPECT_FALSE(Documents()->CanPrint());
}

TEST_F(BrowsePagesTest, DocumentsOfAVehicleSubcategoriesFirstAndNoFileNoPreview) {
    Start();
    const std::int32_t camry = VehicleOf(301, 2019);
    ASSERT_GT(camry, 0);
    ApplicationData->SelectVehicle(camry);
    std::vector<std::string> previewed;
    // Takes the place of the real preview and notes each path, so the end of the test can show
    // that nothing was opened.
    ApplicationData->MainWindow().ShowInPreview = [&](const std::string& path) { previewed.push_back(path); };
    TDocumentsPage* page = Documents();
    ASSERT_TRUE(ShowAndActivate(*form_));
    TGridView* grid = page->DocumentsGrid();
    ThvDocumentCategory* guides = DocumentCategory(1);
    ASSERT_NE(guides, nullptr);

    // Without a filter every subcategory; with a vehicle only those holding
    // its documents.
    page->ShowCategory(guides, -1);
    EXPECT_EQ(page->Rows().SubcategoryCount, guides->Categories().GetCount());
    page->ShowCategory(DocumentCategory(kAmplifierIntegration), camry);
    EXPECT_EQ(Column(grid, TDocumentsModel::NameColumn),
              (std::vector<std::string>{"CAMRY AMPLIFIER LOCATION NOTES", "CAMRY 2018-2024 AMPLIFIER INTEGRATION"}));
    ThvDocumentCategory* bulletins = DocumentCategory(kTechnicalBulletins);
    const std::int32_t f150 = VehicleOf(101, 2004);
    // The same category under two vehicles: the subcategory holds documents of the Camry alone, so
    // it is missing for the other one and listed for the Camry.
    page->ShowCategory(bulletins, f150);
    EXPECT_FALSE(Contains(Column(grid, TDocumentsModel::NameColumn), "Amplifier Integration"));
    page->ShowCategory(bulletins, camry);
    EXPECT_TRUE(Contains(Column(grid, TDocumentsModel::NameColumn), "Amplifier Integration"));

    // Subcategories above documents whatever the column.
    bulletins->Documents().LoadDocuments(false, false);
    page->ShowCategory(bulletins, -1);
    ASSERT_GT(page->Rows().Rows.size(), 1u);
    grid->sortByColumn(TDocumentsModel::UpdatedColumn, Qt::AscendingOrder);
    EXPECT_EQ(Column(grid, TDocumentsModel::TypeColumn).front(), "Document Category");
    grid->sortByColumn(TDocumentsModel::NameColumn, Qt::AscendingOrder);
    EXPECT_EQ(Column(grid, TDocumentsModel::NameColumn).front(), "Amplifier Integration");

    // The local search never matches a file name; results are documents only.
    page->ShowCategory(DocumentCategory(kAmplifierIntegration), camry);
    // The order chosen here outlives the search and the Esc after it, and two later checks rely on
    // it.
    grid->sortByColumn(TDocumentsModel::UpdatedColumn, Qt::AscendingOrder);
    ClearCalls();
    Search(page, "1824");
    EXPECT_EQ(grid->Proxy()->rowCount(), 0);
    Search(page, "amplifier");
    EXPECT_EQ(Calls("SearchAllDocuments5"), 0);
    // Still sorted by the date: in list order.
    EXPECT_EQ(Column(grid, TDocumentsModel::TypeColumn), (std::vector<std::string>{"PDF File", ""}));

    // A document without a file says so on a double click.
    QTest::keyClick(page->SearchEdit(), Qt::Key_Escape);
    // Row 1 follows from the sort by date, which is still in force; in the order first listed the
    // notes were in row 0. The assertion below makes sure that the right document is clicked.
    const QModelIndex notes = grid->Proxy()->index(1, TDocumentsModel::NameColumn);
    ASSERT_EQ(S(notes.data().toString()), "CAMRY AMPLIFIER LOCATION NOTES");
    {
        // Lives in this block alone, so it records just the dialogs of this double click.
        TTaskDialogRecorder dialogs;
        // Emitting the signal runs the page's own handler without having to aim a mouse at the
        // row.
        emit grid->doubleClicked(notes);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].Options.Content, kDocumentWithoutFileText);
    }
    // The message was shown instead of a preview, not in addition to one, and it did not count as
    // an error.
    EXPECT_TRUE(previewed.empty());
    EXPECT_TRUE(errors_.empty());

    ThvDocumentCategory* radio = DocumentCategory(11);
    radio->Documents().LoadDocuments(false, false);
    page->ShowCategory(radio, -1);
    EXPECT_GT(page->Rows().Rows.size(), 3u);
    SaveWidgetShot(*form_, "browse-documents");
}

// The counterpart of the local search above: with no vehicle chosen, the same search box sends one
// request to the server.
TEST_F(BrowsePagesTest, WithoutAFilterTheDocumentServiceSearches) {
    Start();
    TDocumentsPage* page = Documents();
    ASSERT_TRUE(ShowAndActivate(*form_));
    page->ShowCategory(DocumentCategory(1), -1);
    ClearCalls();
    Search(page, "radio installation");
    EXPECT_EQ(Calls("SearchAllDocuments5"), 1);
    EXPECT_TRUE(page->IsSearchMode());
    EXPECT_GT(page->DocumentsGrid()->Proxy()->rowCount(), 0);
    // The category shown before may have had subcategories, but the results are documents only.
    EXPECT_EQ(page->Rows().SubcategoryCount, 0);
    EXPECT_EQ(TextColor(page), QColor(Qt::blue));
}

} // namespace
} // namespace torvane::test
