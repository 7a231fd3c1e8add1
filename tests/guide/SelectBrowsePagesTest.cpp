// The select and browse pages in the main window against the stand-in
// server: the optional Trim Level and Chassis rows and where the link goes,
// the vehicle each page announces, the browse grid's rows and Chassis
// column, a make browsed once per run, the grid's group order, Year filter
// list and row-end lines, and its print-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/core/VehicleMessages.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/shell/fMain.h"
#include "guide/VehicleBrowseModel.h"
#include "guide/fBrowse.h"
#include "guide/fSelect.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/ScrollBoxEx.h"

namespace torvane::test {
namespace {

class SelectBrowsePagesTest : public AppWindowFixture {
protected:
    SelectBrowsePagesTest() : AppWindowFixture("torvane-select-browse-server-") {}

    static void Choose(QComboBox* picker, const char* text) {
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text;
        picker->setCurrentIndex(index);
    }

    // The browse page with a make chosen.
    TBrowsePage* BrowseMake(const char* make) {
        auto* page = form_->OpenPage<TBrowsePage>();
        if (page)
            Choose(page->MakeComboBox(), make);
        return page;
    }

    // The models of the grid's group rows, top to bottom.
    static QStringList GroupModels(const TGridView& grid) {
        const auto* groups = qobject_cast<const TGridGroupModel*>(grid.SourceModel());
        QStringList models;
        for (int row = 0; groups && row < grid.Proxy()->rowCount(); ++row)
            models << groups->GroupValue(grid.MapToSource(grid.Proxy()->index(row, 0))).toString();
        return models;
    }

    // What a poppler tool prints of the file on its standard output.
    static QString PdfOutput(const char* tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static const QStringList kToyotaModels;
};

const QStringList SelectBrowsePagesTest::kToyotaModels = {"CAMRY",        "COROLLA", "HILUX",
                                                          "LAND CRUISER", "RAV4",    "TACOMA"};

TEST_F(SelectBrowsePagesTest, OptionalRowsAndTheLinkFollowTheCountOfTrimsAndChassis) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TSelectPage>();
    ASSERT_NE(page, nullptr);
    using P = TSelectPage;
    auto shown = [page](P::TPicker picker) { return page->Picker(picker)->isVisibleTo(page); };
    auto linkBelow = [page](P::TPicker picker) { return page->Picker(picker)->y() + TSelectPage::kLinkGap; };

    struct TCase {
        const char *Make, *Model, *Year, *BodyType;
        bool TrimShown, ChassisShown;
        std::int32_t VehicleId; // the first trim's first chassis
    };
    const TCase cases[] = {
        // One trim, one chassis: both rows hidden, the link below Body Type.
        {"FORD", "F150", "2004", "EXTENDED CAB PICKUP", false, false, 309},
        // Two trims, one chassis: the link below Trim Level.
        {"FORD", "F150", "2004", "REGULAR CAB PICKUP", true, false, 109},
        // One trim, both drive sides: Chassis takes the Trim Level row.
        {"TOYOTA", "HILUX", "2005", "REGULAR CAB PICKUP", false, true, 4310},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Make) + " " + c.Model + " " + c.BodyType);
        Choose(page->Picker(P::Make), c.Make);
        Choose(page->Picker(P::Model), c.Model);
        Choose(page->Picker(P::Year), c.Year);
        Choose(page->Picker(P::BodyType), c.BodyType);
        EXPECT_EQ(shown(P::TrimLevel), c.TrimShown);
        EXPECT_EQ(page->PickerLabel(P::TrimLevel)->isVisibleTo(page), c.TrimShown);
        EXPECT_EQ(shown(P::Chassis), c.ChassisShown);
        EXPECT_EQ(page->Picker(P::Chassis)->y(),
                  page->Picker(P::TrimLevel)->y() + (c.TrimShown ? TSelectPage::kRowPitch : 0));
        const P::TPicker last = c.ChassisShown ? P::Chassis : c.TrimShown ? P::TrimLevel : P::BodyType;
        EXPECT_EQ(page->DisplayLabel()->y(), linkBelow(last));
        EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, c.VehicleId);
    }
    form_->resize(900, 600);
    // The faint vehicle behind the pickers, in the scroll box's corner.
    ASSERT_TRUE(ShowAndActivate(*form_));
    form_->OpenPage<TSelectPage>();
    QApplication::processEvents();
    ASSERT_NE(page->ScrollBox()->Images(), nullptr);
    EXPECT_EQ(page->ScrollBox()->Images()->Count(), 1);
    EXPECT_EQ(page->ScrollBox()->ImageIndex(), 0);
    EXPECT_TRUE(page->ScrollBox()->ImagePosition().has_value());
    SaveWidgetShot(*page, "select-page");
}

// Typing in the browse grid finds a model from any row, the model being the
// grouped (hidden) column.
TEST_F(SelectBrowsePagesTest, IncrementalSearchFindsAModelFromAnyRow) {
    ASSERT_TRUE(StartMainWindow());
    TBrowsePage* page = BrowseMake("TOYOTA");
    ASSERT_NE(page, nullptr);
    TGridView& grid = *page->BrowseView();
    using M = TVehicleBrowseModel;
    const QModelIndex camry = grid.Proxy()->index(0, 0);
    ASSERT_GT(grid.Proxy()->rowCount(camry), 0);
    const auto modelAtCurrent = [&grid] {
        return grid.currentIndex().siblingAtColumn(M::ModelColumn).data().toString();
    };
    struct TCase {
        QModelIndex From;
        QString Typed;
        QString Model;
    };
    const TCase cases[] = {
        {grid.Proxy()->index(0, M::YearColumn, camry), "ra", "RAV4"},
        {grid.Proxy()->index(0, M::BodyTypeColumn, camry), "TAC", "TACOMA"},
        {grid.Proxy()->index(2, M::YearColumn), "land", "LAND CRUISER"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        grid.ClearSearch();
        grid.setCurrentIndex(c.From);
        for (const QChar typed : c.Typed)
            grid.keyboardSearch(QString(typed));
        EXPECT_EQ(modelAtCurrent(), c.Model);
        EXPECT_EQ(grid.SearchText(), c.Typed);
    }
    // A model no row has leaves the focus where it was.
    grid.ClearSearch();
    grid.setCurrentIndex(grid.Proxy()->index(0, M::YearColumn, camry));
    grid.keyboardSearch("Q");
    EXPECT_EQ(modelAtCurrent(), "CAMRY");
}

TEST_F(SelectBrowsePagesTest, FillingThePickersAnnouncesNothingAndAMakeAnnouncesItsFirstVehicle) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->GetSelectedVehicle()->VehicleID = 0;
    auto* page = form_->OpenPage<TSelectPage>();
    page->RefreshPage();
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, 0);
    // A make without vehicles is not offered.
    EXPECT_LT(page->Picker(TSelectPage::Make)->findText("SATURN"), 0);
    Choose(page->Picker(TSelectPage::Make), "HONDA");
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->GetMake()->Make, "HONDA");
    EXPECT_GT(ApplicationData->GetSelectedVehicle()->VehicleID, 0);
}

TEST_F(SelectBrowsePagesTest, AMakeIsBrowsedOnceAndItsGridShowsChassisOnlyWithBothSides) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TBrowsePage>();
    ASSERT_NE(page, nullptr);
    ClearCalls();

    Choose(page->MakeComboBox(), "TOYOTA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 1);
    EXPECT_TRUE(page->ChassisColumnShown());
    const auto& rows = page->BrowseModel()->Rows();
    ASSERT_FALSE(rows.empty());
    // The Tacoma regular cab has no trim level: a single blank.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TVehicleBrowseRow& row) {
        return row.Model == "TACOMA" && row.TrimLevel == " ";
    }));
    // The first data row is focused and announced.
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->GetMake()->Make, "TOYOTA");
    form_->resize(1000, 650);
    SaveWidgetShot(*page, "select-browse-page");

    Choose(page->MakeComboBox(), "HONDA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 2);
    EXPECT_FALSE(page->ChassisColumnShown()); // every Honda is left-hand drive

    Choose(page->MakeComboBox(), "TOYOTA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 2);
    EXPECT_TRUE(page->ChassisColumnShown());
}

TEST_F(SelectBrowsePagesTest, TheBrowsePageFollowsAVehicleChosenElsewhere) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TBrowsePage>();
    ASSERT_EQ(form_->GetActivePage(), page);
    hvVehicle2 vehicle;
    vehicle.GetMake()->Make = "JEEP";
    vehicle.VehicleID = 6666;
    ApplicationData->GetMessageDispatcher()->Broadcast(kMsgVehicleSelected, &vehicle, nullptr);
    EXPECT_EQ(page->MakeComboBox()->currentText(), "JEEP");
    const QModelIndex current = page->BrowseView()->currentIndex();
    EXPECT_EQ(current.siblingAtColumn(TVehicleBrowseModel::VehicleIdColumn).data().toInt(), 6666);
}

// The page opens on the vehicle chosen elsewhere (at start the vehicle bar's
// first choice, the oldest Camaro: the last row of the make's first model,
// more rows than the grid shows): the list shows from that model's heading,
// with the vehicle focused.
TEST_F(SelectBrowsePagesTest, TheBrowseListOpensAtTheFocusedVehiclesModelHeading) {
    ASSERT_TRUE(StartMainWindow());
    form_->resize(1000, 650);
    ASSERT_TRUE(ShowAndActivate(*form_));
    hvVehicle2& chosen = *ApplicationData->GetSelectedVehicle();
    ASSERT_EQ(chosen.GetMake()->Make, "CHEVROLET");
    ASSERT_TRUE(form_->ExecuteAction("BrowseVehiclesAction"));
    auto* page = qobject_cast<TBrowsePage*>(form_->GetActivePage());
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    TGridView& grid = *page->BrowseView();
    using M = TVehicleBrowseModel;
    const QModelIndex current = grid.currentIndex();
    EXPECT_EQ(current.siblingAtColumn(M::VehicleIdColumn).data().toInt(), chosen.VehicleID);
    const QModelIndex heading = current.parent().siblingAtColumn(M::YearColumn);
    ASSERT_EQ(heading, grid.Proxy()->index(0, M::YearColumn)) << "the vehicle is of the first model";
    ASSERT_GT(current.row() * grid.visualRect(current.siblingAtColumn(M::YearColumn)).height(),
              grid.viewport()->height())
        << "the model fits the grid";
    const QRect shown = grid.visualRect(heading);
    EXPECT_TRUE(shown.isValid());
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), grid.viewport()->height());
}

TEST_F(SelectBrowsePagesTest, ModelGroupsStayInNameOrderWhicheverColumnIsSorted) {
    ASSERT_TRUE(StartMainWindow());
    TBrowsePage* page = BrowseMake("TOYOTA");
    ASSERT_NE(page, nullptr);
    TGridView& grid = *page->BrowseView();
    EXPECT_EQ(GroupModels(grid), kToyotaModels);

    using M = TVehicleBrowseModel;
    struct TSort {
        int Column;
        Qt::SortOrder Order;
    };
    // The grid's own order first (Year newest first under each model), then
    // sorts a user may pick; the caption column (Year) is the one that used
    // to reorder the groups.
    const TSort sorts[] = {{M::ModelColumn, Qt::AscendingOrder},
                           {M::YearColumn, Qt::AscendingOrder},
                           {M::YearColumn, Qt::DescendingOrder},
                           {M::BodyTypeColumn, Qt::DescendingOrder},
                           {M::UpdatedColumn, Qt::AscendingOrder}};
    for (const TSort& sort : sorts) {
        SCOPED_TRACE(testing::Message() << "column " << sort.Column << " order " << sort.Order);
        if (sort.Column != M::ModelColumn)
            grid.sortByColumn(sort.Column, sort.Order);
        EXPECT_EQ(GroupModels(grid), kToyotaModels);
        // The rows of each group follow the sorted column.
        const int column = sort.Column == M::ModelColumn ? int(M::YearColumn) : sort.Column;
        const int expectedSign = sort.Column == M::ModelColumn || sort.Order == Qt::DescendingOrder ? -1 : 1;
        for (int group = 0; group < grid.Proxy()->rowCount(); ++group) {
            const QModelIndex parent = grid.Proxy()->index(group, 0);
            ASSERT_GT(grid.Proxy()->rowCount(parent), 0);
            for (int row = 1; row < grid.Proxy()->rowCount(parent); ++row) {
                const int order = CompareGridValues(grid.Proxy()->index(row, column, parent).data(Qt::EditRole),
                                                    grid.Proxy()->index(row - 1, column, parent).data(Qt::EditRole));
                EXPECT_NE(order, -expectedSign) << "group " << group << " row " << row;
            }
        }
    }
}

TEST_F(SelectBrowsePagesTest, TheYearFilterListsTheNewestYearFirstAndFiltersByTheChosenYear) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->GetSettings()->WriteBool("AdvancedGrids", true);
    TBrowsePage* page = BrowseMake("TOYOTA");
    ASSERT_NE(page, nullptr);
    page->ApplySettings();
    TGridView& grid = *page->BrowseView();
    ASSERT_TRUE(grid.Customizing());

    std::set<int, std::greater<>> years;
    std::set<std::string> bodyTypes;
    for (const TVehicleBrowseRow& row : page->BrowseModel()->Rows()) {
        years.insert(row.Year);
        bodyTypes.insert(row.BodyType);
    }
    QStringList newestFirst;
    for (int year : years)
        newestFirst << QString::number(year);
    ASSERT_GT(newestFirst.size(), 2);
    EXPECT_EQ(grid.ColumnFilterValues(TVehicleBrowseModel::YearColumn), newestFirst);
    // Other columns keep their own ascending order.
    QStringList ascending;
    for (const std::string& bodyType : bodyTypes)
        ascending << Q(bodyType);
    EXPECT_EQ(grid.ColumnFilterValues(TVehicleBrowseModel::BodyTypeColumn), ascending);

    // The column's filter list in the header menu: the same years; one
    // chosen leaves that year's rows only.
    QMenu menu;
    grid.PopupMenu()->FillHeaderMenu(menu, TVehicleBrowseModel::YearColumn);
    auto* filter = menu.findChild<QMenu*>("FilterValuesMenu");
    ASSERT_NE(filter, nullptr);
    QStringList offered;
    for (QAction* action : filter->actions())
        offered << action->text();
    EXPECT_EQ(offered, newestFirst);
    filter->actions().at(1)->trigger();
    const int chosen = newestFirst.at(1).toInt();
    const auto& rows = page->BrowseModel()->Rows();
    const auto expected = std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.Year == chosen; });
    long shown = 0;
    for (int group = 0; group < grid.Proxy()->rowCount(); ++group) {
        const QModelIndex parent = grid.Proxy()->index(group, 0);
        for (int row = 0; row < grid.Proxy()->rowCount(parent); ++row, ++shown)
            EXPECT_EQ(grid.Proxy()->index(row, TVehicleBrowseModel::YearColumn, parent).data().toInt(), chosen);
    }
    EXPECT_EQ(shown, expected);
    // The list still offers every year, the chosen one checked.
    QMenu again;
    grid.PopupMenu()->FillHeaderMenu(again, TVehicleBrowseModel::YearColumn);
    auto* filterAgain = again.findChild<QMenu*>("FilterValuesMenu");
    ASSERT_NE(filterAgain, nullptr);
    ASSERT_EQ(filterAgain->actions().size(), newestFirst.size());
    EXPECT_TRUE(filterAgain->actions().at(1)->isChecked());
    EXPECT_FALSE(filterAgain->actions().at(0)->isChecked());
}

TEST_F(SelectBrowsePagesTest, DataRowsEndWithALineAtTheirLastCellAndPreviewLine) {
    ASSERT_TRUE(StartMainWindow());
    form_->resize(1000, 650);
    ASSERT_TRUE(ShowAndActivate(*form_));
    TBrowsePage* page = BrowseMake("TOYOTA");
    ASSERT_NE(page, nullptr);
    TGridView& grid = *page->BrowseView();
    const QImage image = GrabWidget(*grid.viewport());
    const QRgb line = grid.palette().color(QPalette::Dark).rgb();
    const int last = LastVisibleColumn(*grid.header());
    ASSERT_EQ(last, TVehicleBrowseModel::UpdatedColumn);
    const int right = grid.header()->sectionViewportPosition(last) + grid.header()->sectionSize(last) - 1;

    const QModelIndex group = grid.Proxy()->index(0, TVehicleBrowseModel::YearColumn);
    // The second vehicle: neither focused nor selected.
    const QModelIndex vehicle = grid.Proxy()->index(1, TVehicleBrowseModel::YearColumn, group.siblingAtColumn(0));
    ASSERT_TRUE(vehicle.isValid());
    const QRect row = grid.visualRect(vehicle);
    const int cellMiddle = row.top() + (row.height() - grid.PreviewLineHeight()) / 2;
    const int previewMiddle = row.bottom() - grid.PreviewLineHeight() / 2;
    EXPECT_EQ(image.pixel(right, cellMiddle), line);
    EXPECT_EQ(image.pixel(right, previewMiddle), line);
    EXPECT_NE(image.pixel(right - 2, cellMiddle), line);
    // Group rows have no such line.
    const QRect groupRow = grid.visualRect(group);
    EXPECT_NE(image.pixel(right, groupRow.center().y()), line);
}

TEST_F(SelectBrowsePagesTest, TheBrowseGridPrintsForEditorsAsTheVehicleBrowseReport) {
    ASSERT_TRUE(StartMainWindow());
    TBrowsePage* page = BrowseMake("TOYOTA");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->CanPrint());

    const QString pdf = Q(Home().Path() + "/vehicle-browse.pdf");
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    print->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        emit dialog.paintRequested(printer);
    };
    page->Print();
    print->PreviewHook = nullptr;
    ASSERT_TRUE(std::filesystem::exists(S(pdf)));

    // Words as printed, narrow cells' line breaks aside.
    const QString text = PdfOutput("pdftotext", {pdf, "-"}).simplified();
    EXPECT_TRUE(text.contains("Vehicle Browse")) << text.toStdString();
    // Every model group in the grid's order, with its vehicles' cells and
    // trim levels (the preview line).
    qsizetype previous = -1;
    for (const QString& model : kToyotaModels) {
        const qsizetype at = text.indexOf("Model: " + model);
        EXPECT_GT(at, previous) << model.toStdString();
        previous = at;
    }
    for (const char* cell : {"Body Type", "Date Modified", "TRD OFF-ROAD", "LIMITED", "2026"})
        EXPECT_TRUE(text.contains(cell)) << cell << "\n" << text.toStdString();
    // A cell that wraps in its narrow column reads with the next cell's first
    // line between its own two lines.
    EXPECT_TRUE(text.contains(QRegularExpression("RIGHT HAND (\\S+ )?DRIVE"))) << text.toStdString();
    const QString info = PdfOutput("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains("Quillmark, Inc.")) << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString(); // letter paper

    CloseMainWindow();
    StoreLogin("viewer", "viewer");
    ASSERT_TRUE(StartMainWindow());
    EXPECT_FALSE(form_->OpenPage<TBrowsePage>()->CanPrint());
}

} // namespace
} // namespace torvane::test
