// The vehicle's document and product sheets in the main window against the
// stand-in server, offscreen: their column layouts kept apart from the
// catalogue pages', the watermark repainted only while the information page
// shows the sheet, and subcategories opened in the Vehicles navigator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/fMain.h"
#include "content/BrowseGridModels.h"
#include "content/VehicleSheetPlacement.h"
#include "content/fDocuments.h"
#include "content/fDocumentsInfo.h"
#include "content/fProducts.h"
#include "content/fProductsInfo.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/fVehicleCategories.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

namespace standin {

// A stand-in for the information page (the main window lists its pages by
// class name): a page whose page control shows one of three sheets, the
// documents and products sheets at their indexes.
class TInfoPage : public TBasePage {
    Q_OBJECT
public:
    // Q_INVOKABLE puts this constructor into the meta-object, so the page can also be created
    // through Qt's meta-object system. The owner parameter keeps the QWidget* form that such a
    // call passes.
    Q_INVOKABLE explicit TInfoPage(QWidget* owner = nullptr) : TBasePage(owner) {
        auto* layout = new QVBoxLayout(this);
        PageControl = new QStackedWidget(this);
        PageControl->setObjectName("PageControl");
        // The plain widget takes index 0, so the documents sheet lands at index 1 and the products
        // sheet at 2. The watermark test needs these positions to agree with
        // kVehicleDocumentsSheetIndex and kVehicleProductsSheetIndex; keep the order of the
        // addWidget calls.
        PageControl->addWidget(new QWidget);
        Documents = new TDocumentsInfoFrame;
        PageControl->addWidget(Documents);
        Products = new TProductsInfoFrame;
        PageControl->addWidget(Products);
        layout->addWidget(PageControl);
    }
    QStackedWidget* PageControl;
    TDocumentsInfoFrame* Documents;
    TProductsInfoFrame* Products;
};

} // namespace standin

class VehicleSheetsTest : public AppWindowFixture {
protected:
    VehicleSheetsTest() : AppWindowFixture("torvane-vehicle-sheets-") {}

    void Start() {
        ASSERT_TRUE(StartMainWindow());
        // Loading is skipped when starting the window has already brought in the structure, so the
        // tests can read the category lists right after Start.
        if (!ApplicationData->ContentStructures().StructureLoaded())
            ApplicationData->ContentStructures().LoadStructure();
    }

    // Gives the lowest id among the undeleted vehicles of that model and year, so the answer stays
    // the same when several match. Without a match it is -1, which callers catch by asserting an
    // id above 0.
    std::int32_t VehicleOf(int modelId, int year) {
        auto q = Database().Prepare("SELECT vehicle_id FROM vehicles WHERE model_id = ?1 AND year = ?2 "
                                    "AND deleted = 0 ORDER BY vehicle_id LIMIT 1");
        q.Bind(1, modelId).Bind(2, year);
        return q.Step() ? q.Int(0) : -1;
    }
};

// One sheet kind against its catalogue page.
struct TSheetKind {
    const char* Name;
    // Both factories hand out a bare new object that the caller owns; the test puts each one into
    // a unique_ptr at once.
    std::function<TBrowsePageBase*()> NewSheet;
    std::function<TBrowsePageBase*()> NewCataloguePage;
};

TEST_F(VehicleSheetsTest, TheSheetsKeepColumnLayoutsApartFromTheCataloguePages) {
    Start();
    // Written before any page is built, so that the sheet and the catalogue page of each kind load
    // and save under the same setting.
    ApplicationData->GetSettings()->WriteBool("AdvancedGrids", true);
    const TSheetKind kinds[] = {
        {"documents", [] { return new TDocumentsInfoFrame; }, [] { return new TDocumentsPage; }},
        {"products", [] { return new TProductsInfoFrame; }, [] { return new TProductsPage; }},
    };
    constexpr int kColumn = 0; // the name column of both grids
    for (const TSheetKind& kind : kinds) {
        std::unique_ptr<TBrowsePageBase> sheet(kind.NewSheet());
        sheet->LoadLayout();
        // 111 and 222 just have to differ from each other and from the default width. If sheet and
        // catalogue page shared one stored layout, the catalogue page would load 111 here, or the
        // sheet would come back with 222 after the catalogue page saved.
        sheet->Grid()->setColumnWidth(kColumn, 111);
        sheet->SaveLayout();
        std::unique_ptr<TBrowsePageBase> catalogue(kind.NewCataloguePage());
        catalogue->LoadLayout();
        const int catalogueWidth = catalogue->Grid()->columnWidth(kColumn);
        EXPECT_NE(catalogueWidth, 111) << kind.Name;
        catalogue->Grid()->setColumnWidth(kColumn, 222);
        catalogue->SaveLayout();

        // A fresh object has no width of its own from the steps above, so a width of 111 can come
        // only from what the first sheet saved.
        std::unique_ptr<TBrowsePageBase> sheetAgain(kind.NewSheet());
        sheetAgain->LoadLayout();
        EXPECT_EQ(sheetAgain->Grid()->columnWidth(kColumn), 111) << kind.Name;
        std::unique_ptr<TBrowsePageBase> catalogueAgain(kind.NewCataloguePage());
        catalogueAgain->LoadLayout();
        EXPECT_EQ(catalogueAgain->Grid()->columnWidth(kColumn), 222) << kind.Name;
    }
    // Working with the layouts has also left each sheet's revision in the settings. The read falls
    // back to an empty string when the key is missing.
    EXPECT_EQ(ApplicationData->GetSettings()->ReadString(TDocumentsInfoFrame::kLayoutRevisionKey, ""),
              TDocumentsInfoFrame::kLayoutRevision);
    EXPECT_EQ(ApplicationData->GetSettings()->ReadString(TProductsInfoFrame::kLayoutRevisionKey, ""),
              TProductsInfoFrame::kLayoutRevision);
}

TEST_F(VehicleSheetsTest, TheWatermarkFollowsTheSheetTheInformationPageShows) {
    Start();
    auto* page = form_->OpenPage<standin::TInfoPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(form_->GetActivePage(), page);
    // Qt delivers a resize event at once to a visible widget but holds it back for a hidden one,
    // so the window has to be up before the cases resize the grids.
    ASSERT_TRUE(ShowAndActivate(*form_));
    // The pages' watermark pictures, which the program loads with its skin.
    TImageCollection& pictures = ApplicationData->GetGridServices()->ImageCollection();
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    // Index n needs n + 1 pictures, so the loop adds copies until the count exceeds the larger of
    // the two indexes. It adds none if the collection is already long enough.
    while (pictures.Count() <= std::max(TDocumentsBase::kWatermark, TProductsBase::kWatermark))
        pictures.Add(picture);
    // One row per page control index: index 0 is the plain widget, where neither sheet may
    // repaint, and the other two expect just the shown sheet to do so.
    struct TCase {
        int ShownIndex;
        bool DocumentsRepainted;
        bool ProductsRepainted;
    };
    for (const TCase& c : {TCase{0, false, false}, TCase{kVehicleDocumentsSheetIndex, true, false},
                           TCase{kVehicleProductsSheetIndex, false, true}}) {
        page->PageControl->setCurrentIndex(c.ShownIndex);
        for (TBrowsePageBase* sheet :
             {static_cast<TBrowsePageBase*>(page->Documents), static_cast<TBrowsePageBase*>(page->Products)}) {
            // The watermark is cleared after the switch of sheets, so a picture set by the switch
            // itself does not count. What is found afterwards was put there by the resize.
            sheet->Grid()->SetWatermark(QPixmap());
            // The new size has to differ from the old one, as Qt sends no resize event for an
            // unchanged size.
            sheet->Grid()->resize(sheet->Grid()->width() + 7, sheet->Grid()->height() + 5);
        }
        EXPECT_EQ(!page->Documents->Grid()->Watermark().isNull(), c.DocumentsRepainted) << c.ShownIndex;
        EXPECT_EQ(!page->Products->Grid()->Watermark().isNull(), c.ProductsRepainted) << c.ShownIndex;
    }
    // Another page in front: no repaint.
    form_->OpenPage("THomePage");
    ASSERT_NE(form_->GetActivePage(), page);
    page->Documents->Grid()->SetWatermark(QPixmap());
    page->PageControl->setCurrentIndex(kVehicleDocumentsSheetIndex);
    // The index matches the documents sheet, yet the answer is false because its page is not the
    // active one. Both conditions have to hold for a sheet to count as shown.
    EXPECT_FALSE(IsVehicleSheetShown(page->Documents, kVehicleDocumentsSheetIndex));
}

TEST_F(VehicleSheetsTest, ASubcategoryOpensInTheVehiclesNavigatorAndADocumentDoesNot) {
    Start();
    const std::int32_t camry = VehicleOf(301, 2019);
    ASSERT_GT(camry, 0);
    form_->SetActiveNavigationGroup("VehiclesGroup");
    ApplicationData->SelectVehicle(camry);
    auto* navigator = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
    ASSERT_NE(navigator, nullptr);
    auto* page = form_->OpenPage<standin::TInfoPage>();

    // The first document category with a subcategory for the vehicle.
    TDocumentsInfoFrame* documents = page->Documents;
    ThvDocumentCategoryList& roots = *ApplicationData->ContentStructures().GetDocumentCategories();
    const TDocumentRow* subcategory = nullptr;
    // The loop ends on the first root with a subcategory and leaves the sheet showing that root,
    // which the grid search below depends on.
    for (int i = 0; i < roots.GetCount() && !subcategory; ++i) {
        documents->ShowCategory(roots.GetItem(i), camry);
        // Record 0 is taken as the subcategory, which relies on subcategories standing before the
        // documents in the sheet's records.
        if (documents->Rows().SubcategoryCount > 0)
            subcategory = documents->GetRecordItem(0);
    }
    ASSERT_NE(subcategory, nullptr);
    // The category is kept apart from the row, since it is the object that both the grid's records
    // and the navigator's nodes can be compared with.
    ThvDocumentCategory* opened = subcategory->Category;
    TGridView* grid = documents->DocumentsGrid();
    QModelIndex row;
    // The view's order can differ from the order of the records, so each proxy row is mapped to
    // its source row before the record is fetched.
    for (int r = 0; r < grid->Proxy()->rowCount(); ++r)
        if (documents->GetRecordItem(grid->MapToSource(grid->Proxy()->index(r, 0)).row())->Category == opened)
            row = grid->Proxy()->index(r, TDocumentsModel::NameColumn);
    ASSERT_TRUE(row.isValid());
    // Emitting the signal stands in for the mouse. Directly connected slots have run when emit
    // returns, so the navigator can be checked on the next line.
    emit grid->doubleClicked(row);
    QTreeWidgetItem* current = navigator->CategoryTree()->currentItem();
    ASSERT_NE(current, nullptr);
    // The comparison is by object and not by caption, so another category with the same name would
    // not pass.
    EXPECT_EQ(NodeObjectAs<ThvDocumentCategory>(current, kDocumentCategoryNode), opened);
    EXPECT_TRUE(current->isSelected());

    // The same for a product subcategory.
    TProductsInfoFrame* products = page->Products;
    ThvProductCategoryList& productRoots = *ApplicationData->ContentStructures().GetProductCategories();
    const TProductRow* productSubcategory = nullptr;
    // Here a candidate must also have a node in the navigator. The break leaves just the inner
    // loop; the outer one then stops on its condition, before another ShowCategory could replace
    // the rows the pointer leads into.
    for (int i = 0; i < productRoots.GetCount() && !productSubcategory; ++i) {
        products->ShowCategory(productRoots.GetItem(i), camry);
        for (const TProductRow& candidate : products->Rows().Rows)
            if (candidate.Category && navigator->FindNodeByData(NodeData(candidate.Category))) {
                productSubcategory = &candidate;
                break;
            }
    }
    ASSERT_NE(productSubcategory, nullptr);
    ThvProductCategory* productOpened = productSubcategory->Category;
    TGridView* productGrid = products->ProductsGrid();
    QModelIndex productRow;
    for (int r = 0; r < productGrid->Proxy()->rowCount(); ++r)
        if (products->GetRecordItem(productGrid->MapToSource(productGrid->Proxy()->index(r, 0)).row())->Category ==
            productOpened)
            productRow = productGrid->Proxy()->index(r, 0);
    ASSERT_TRUE(productRow.isValid());
    emit productGrid->doubleClicked(productRow);
    // From here on current is the product category's node, the one the last check expects to find
    // unchanged.
    current = navigator->CategoryTree()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(NodeObjectAs<ThvProductCategory>(current, kProductCategoryNode), productOpened);

    // A document row is the base's (the preview of its file, when it has
    // one): the navigator stays where it is.
    std::vector<std::string> previewed;
    // The hook collects the paths in place of a real preview. The list is not checked, since a
    // document row need not have a file.
    ApplicationData->MainWindow().ShowInPreview = [&](const std::string& path) { previewed.push_back(path); };
    for (int r = 0; r < grid->Proxy()->rowCount(); ++r) {
        const TDocumentRow* item = documents->GetRecordItem(grid->MapToSource(grid->Proxy()->index(r, 0)).row());
        if (item && item->Document) {
            emit grid->doubleClicked(grid->Proxy()->index(r, TDocumentsModel::NameColumn));
            break;
        }
    }
    // Comparing the item pointers shows that the double click on the document did not move the
    // navigator's selection to another node.
    EXPECT_EQ(navigator->CategoryTree()->currentItem(), current);
}

} // namespace
} // namespace torvane::test

#include "VehicleSheetsTest.moc"
#include "content/core/ContentNodeKinds.h"
