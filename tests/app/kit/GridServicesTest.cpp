// Grid layouts by revision, watermark, search-hit drawing and group boxes.
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/TaskDialog.h"
#include "tests/app/kit/ApplicationKey.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

// The tests count on these three rows: two are in the Audio category, so a filter on "Audio"
// leaves 2 of 3. Prices are stored as text here, unlike the numbers a price column would sort by.
// The model owns the items given to appendRow.
std::unique_ptr<QStandardItemModel> Products() {
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    model->setHorizontalHeaderLabels({"Product", "Category", "Price"});
    for (const char* row : {"Remote Start|Security|199", "Amplifier|Audio|249", "Subwoofer|Audio|120"}) {
        const QStringList parts = QString(row).split('|');
        model->appendRow({new QStandardItem(parts[0]), new QStandardItem(parts[1]), new QStandardItem(parts[2])});
    }
    return model;
}

// GoogleTest builds a new fixture for each test, so settings, services and model start afresh.
// Members are destroyed in reverse order: the model and the services go before the settings and
// the home folder declared above them. The grids are locals of the test bodies and so are gone
// before the model they point to.
class GridLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings get their path before the services are built on them, and the services keep
        // their files under the test's own home folder.
        settings.SetPath(kAppKey);
        services = std::make_unique<TGridServices>(settings, home.Path() + "appdata/");
    }

    // A fresh grid over the model, as a page creates it.
    std::unique_ptr<TGridView> NewGrid() {
        // The source model is set before the standard set-up, so the columns exist by then. The
        // fixed size keeps the layout the same from one grid to the next.
        auto grid = std::make_unique<TGridView>();
        grid->SetSourceModel(model.get());
        SetupGridView(grid.get(), false);
        grid->resize(500, 200);
        return grid;
    }

    // Customises a grid: moved, resized, hidden, sorted and filtered.
    void Customise(TGridView& grid) {
        // moveSection takes visual positions, which equal the logical columns in a fresh grid. The
        // calls that follow take logical columns, so column 2 is still Price and column 1 still
        // Category after the move.
        grid.header()->moveSection(2, 0); // Price first
        grid.setColumnWidth(2, 210);
        grid.setColumnHidden(1, true);
        grid.sortByColumn(0, Qt::DescendingOrder);
        // The filter sits on the column just hidden, so a saved layout has to carry filters of
        // columns out of sight too.
        grid.Proxy()->SetColumnFilter(1, {"Audio"});
        grid.SetFooterSummary(2, TSummaryKind::Count);
        grid.SetFooterVisible(true);
    }

    // Compares each property with the flag instead of just asserting it, so false demands that
    // none of the changes is there. A layout applied in part fails with either value.
    static void ExpectCustomised(TGridView& grid, bool customised) {
        EXPECT_EQ(grid.header()->logicalIndex(0) == 2, customised);
        EXPECT_EQ(grid.columnWidth(2) == 210, customised);
        EXPECT_EQ(grid.isColumnHidden(1), customised);
        EXPECT_EQ(grid.header()->sortIndicatorSection() == 0, customised);
        // Amplifier and Subwoofer pass the Audio filter, hence 2 rows; without it the 3 rows of
        // Products() show.
        EXPECT_EQ(grid.Proxy()->rowCount(), customised ? 2 : 3);
        EXPECT_EQ(grid.FooterVisible(), customised);
        EXPECT_EQ(grid.FooterSummary(2) == TSummaryKind::Count, customised);
    }

    test::TestHome home;
    TkbxSettings settings;
    std::unique_ptr<TGridServices> services;
    std::unique_ptr<QStandardItemModel> model = Products();
};

} // namespace

TEST(GridHighlight, SplitsAtEveryHitWithoutCase) {
    struct TCase {
        const char* Search;
        const char* Cell;
        std::vector<std::pair<std::string, bool>> Runs;
    };
    // Hits keep the cell's own case, and neighbouring hits stay separate: "AN" in "banana" gives
    // b, an, an, a, four runs. An empty search or one without a hit gives the whole cell as one
    // plain run, and an empty cell gives no run.
    const TCase cases[] = {
        {"start", "Remote Start", {{"Remote ", false}, {"Start", true}}},
        {"AN", "banana", {{"b", false}, {"an", true}, {"an", true}, {"a", false}}},
        {"", "Audio", {{"Audio", false}}},
        {"xyz", "Audio", {{"Audio", false}}},
        {"audio", "Audio", {{"Audio", true}}},
        {"a", "", {}},
    };
    for (const auto& c : cases) {
        const auto runs = SplitHighlightedText(c.Search, c.Cell);
        // Must stop the test on a mismatch, since the loop below indexes the expected runs by the
        // actual count.
        ASSERT_EQ(runs.size(), c.Runs.size()) << c.Search << " in " << c.Cell;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, c.Runs[i].first);
            EXPECT_EQ(runs[i].Hit, c.Runs[i].second);
        }
    }
}

// The palette gets distinct colours so that each result can be told apart. With both flags set,
// normal text takes HighlightedText and hits are yellow; with the first set and the second clear,
// hits take ToolTipBase and normal text returns to Text.
TEST(GridHighlight, Colours) {
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(HighlightColors(palette, false, true).Hit, QColor(0, 0, 255));
    EXPECT_EQ(HighlightColors(palette, false, true).Normal, QColor(Qt::black));
    EXPECT_EQ(HighlightColors(palette, true, true).Hit, QColor(255, 255, 0));
    EXPECT_EQ(HighlightColors(palette, true, true).Normal, QColor(Qt::white));
    EXPECT_EQ(HighlightColors(palette, true, false).Hit, QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(HighlightColors(palette, true, false).Normal, QColor(Qt::black));
}

TEST(GridHighlight, DrawsHitsInTheHitColour) {
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read from the image.
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        DrawHighlightedText(nullptr, painter, false, image.rect(), "start", "Remote Start");
    }
    // Measures where "Start" begins, with the same 20-pixel size the painter used. The plain run
    // must end and the hit run begin at this x.
    const int split = QFontMetrics([] {
                          QFont f;
                          f.setPixelSize(20);
                          return f;
                      }())
                          .horizontalAdvance("Remote ");
    int blueLeft = 0, blueRight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits accept pure blue and slightly blended edge pixels. White fails on red and
            // green, and black text fails on blue.
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                (x < split ? blueLeft : blueRight)++;
        }
    EXPECT_EQ(blueLeft, 0);
    EXPECT_GT(blueRight, 10);
}

TEST_F(GridLayoutFixture, RoundTripWithAdvancedGrids) {
    settings.WriteBool("AdvancedGrids", true);
    {
        auto grid = NewGrid();
        // Loading before the changes follows the order of a page: load when it opens, save when it
        // closes.
        services->LoadGridLayout(grid.get(), "Products", "Products", "{R1}", "ProductsGridRevision");
        Customise(*grid);
        ASSERT_TRUE(services->SaveGridLayout(grid.get(), "Products", "{R1}", "ProductsGridRevision"));
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(services->GridViewsFolder() + "ProductsView.dat")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(services->GridViewsFolder() + "ProductsFilter.dat")));
    EXPECT_EQ(settings.ReadString("ProductsGridRevision", ""), "{R1}");
    auto grid = NewGrid();
    // The recorder has to exist before the load, so that a message shown by it would be caught.
    TTaskDialogRecorder dialogs;
    // The revision is given in lower case against the saved "{R1}": the comparison ignores case,
    // so the layout is applied without a message.
    services->LoadGridLayout(grid.get(), "Products", "Products", "{r1}", "ProductsGridRevision");
    EXPECT_TRUE(dialogs.Shown().empty());
    ExpectCustomised(*grid, true);
}

// Covers the two conditions that keep a saved layout from being applied: AdvancedGrids off, and
// defaults restored. The empty last argument leaves out the name of a revision setting.
TEST_F(GridLayoutFixture, NotAppliedWithoutAdvancedGridsOrAfterRestoredDefaultsButSaved) {
    settings.WriteBool("AdvancedGrids", true);
    {
        auto grid = NewGrid();
        Customise(*grid);
        ASSERT_TRUE(services->SaveGridLayout(grid.get(), "Products", "{R1}", ""));
    }
    settings.WriteBool("AdvancedGrids", false);
    auto plain = NewGrid();
    services->LoadGridLayout(plain.get(), "Products", "Products", "{R1}", "");
    ExpectCustomised(*plain, false);
    // Closing the page writes both files all the same.
    QFile::remove(QString::fromStdString(services->GridViewsFolder() + "ProductsView.dat"));
    // The view file was removed just before, so its presence afterwards can come only from this
    // save.
    ASSERT_TRUE(services->SaveGridLayout(plain.get(), "Products", "{R1}", ""));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(services->GridViewsFolder() + "ProductsView.dat")));

    settings.WriteBool("AdvancedGrids", true);
    {
        // The save of the plain grid has replaced the customised layout. It is written again here,
        // or the last check would find an uncustomised grid whatever the restored flag did.
        auto grid = NewGrid();
        Customise(*grid);
        services->SaveGridLayout(grid.get(), "Products", "{R1}", "");
    }
    services->SetDefaultsRestored(true);
    auto restored = NewGrid();
    services->LoadGridLayout(restored.get(), "Products", "Products", "{R1}", "");
    ExpectCustomised(*restored, false);
}

TEST_F(GridLayoutFixture, ChangedRevisionResetsTheLayoutWithAMessage) {
    settings.WriteBool("AdvancedGrids", true);
    {
        auto grid = NewGrid();
        Customise(*grid);
        services->SaveGridLayout(grid.get(), "Products", "{R1}", "ProductsGridRevision");
    }
    auto grid = NewGrid();
    TTaskDialogRecorder dialogs;
    // "Products" names the files, while "Vehicle Products" is the caption that appears in lower
    // case in the message. The saved revision is {R1}, so {R2} drops the layout.
    services->LoadGridLayout(grid.get(), "Products", "Vehicle Products", "{R2}", "ProductsGridRevision");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content,
              "Your vehicle products data grid customizations have been reset to reflect newly added data grid "
              "columns.");
    ExpectCustomised(*grid, false);
    // Saving under the new revision stores it in the settings, so the reset does not depend on the
    // old value any longer.
    services->SaveGridLayout(grid.get(), "Products", "{R2}", "ProductsGridRevision");
    EXPECT_EQ(settings.ReadString("ProductsGridRevision", ""), "{R2}");
}

// The name becomes part of a file path, so one that steps to a parent folder, or an empty one, is
// refused with false. The last check looks in appdata/ itself, where a step up from the views
// folder would lead.
TEST_F(GridLayoutFixture, NamesThatAreNotPlainFileNamesAreRefused) {
    auto grid = NewGrid();
    EXPECT_FALSE(services->SaveGridLayout(grid.get(), "../Escape", "{R1}", ""));
    EXPECT_FALSE(services->SaveGridLayout(grid.get(), "", "{R1}", ""));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.Path() + "appdata/EscapeView.dat")));
}

TEST_F(GridLayoutFixture, WatermarkCustomizingAndFirstRow) {
    QPixmap mark(32, 32);
    mark.fill(Qt::darkCyan);
    services->ImageCollection().Add(mark);
    auto grid = NewGrid();
    services->PaintGridWatermark(grid.get(), 0);
    EXPECT_FALSE(grid->Watermark().isNull());
    // No picture has index 7. Asking for it clears the watermark set before instead of leaving the
    // old one, so it is painted again below for the screenshot.
    services->PaintGridWatermark(grid.get(), 7);
    EXPECT_TRUE(grid->Watermark().isNull());
    services->PaintGridWatermark(grid.get(), 0);
    // Without rows nothing covers the watermark in the picture.
    model->removeRows(0, model->rowCount());
    test::SaveWidgetShot(*grid, "grid-watermark");

    TGridServices::SetGridCustomizing(grid.get(), true);
    EXPECT_TRUE(grid->Customizing());
    EXPECT_TRUE(grid->header()->sectionsMovable());
    TGridServices::SetGridCustomizing(grid.get(), false);
    EXPECT_FALSE(grid->header()->sectionsMovable());
}

// A picture made on first need is made once, when a grid first asks for
// it, and a picture put in its place later replaces it unmade.
TEST(GridWatermark, PictureMadeWhenFirstAskedForOnce) {
    TImageCollection pictures;
    int made = 0;
    pictures.SetMade(3, [&made] {
        ++made;
        QPixmap picture(16, 16);
        picture.fill(Qt::darkCyan);
        return picture;
    });
    pictures.SetMade(5, [&made] {
        ++made;
        return QPixmap(8, 8);
    });
    // The count is the highest index set plus one: pictures at 3 and 5 make 6. The places between
    // are empty and give a null picture, as index 2 shows.
    EXPECT_EQ(pictures.Count(), 6);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(pictures.Image(2).isNull());
    EXPECT_EQ(pictures.Image(3).size(), QSize(16, 16));
    EXPECT_EQ(pictures.Image(3).size(), QSize(16, 16));
    // Two requests for picture 3 ran its function once. Picture 5 has not been asked for, so its
    // function has not run.
    EXPECT_EQ(made, 1);
    pictures.Set(5, QPixmap(4, 4));
    EXPECT_EQ(pictures.Image(5).size(), QSize(4, 4));
    EXPECT_EQ(made, 1);
}

TEST(GridWatermark, DrawsInTheBottomRightCorner) {
    QPixmap mark(10, 10);
    mark.fill(Qt::red);
    QImage bitmap(100, 80, QImage::Format_RGB32);
    // The third argument is the distance from the bottom, the fourth from the right. In a 100 by
    // 80 image a 10 by 10 mark starts at x = 100 - 4 - 10 = 86 and y = 80 - 19 - 10 = 51, and its
    // last red pixel is (95, 60).
    DrawWatermark(mark, bitmap, 4 + 15, 4, Qt::white);
    EXPECT_EQ(bitmap.pixelColor(95, 60), QColor(Qt::red));
    EXPECT_EQ(bitmap.pixelColor(86, 51), QColor(Qt::red));
    EXPECT_EQ(bitmap.pixelColor(96, 60), QColor(Qt::white));
    EXPECT_EQ(bitmap.pixelColor(95, 61), QColor(Qt::white));
    // The image was not filled by the test, so this white comes from the background colour passed
    // to DrawWatermark.
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::white));
}

TEST(GridHighlight, DelegateShowsTheIncrementalSearch) {
    auto model = Products();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    // setItemDelegate does not take ownership; the grid as parent frees the delegate.
    grid.setItemDelegate(new THighlightDelegate(&grid));
    grid.resize(420, 150);
    // Incremental search works in the focused column, so the focus goes to the product names
    // before typing.
    grid.setCurrentIndex(grid.Proxy()->index(0, 0));
    const QImage before = test::GrabWidget(grid);
    QTest::keyClicks(&grid, "sub");
    ASSERT_EQ(grid.SearchText(), "sub");
    EXPECT_NE(test::GrabWidget(grid), before);
    test::SaveWidgetShot(grid, "grid-search-highlight");
}

TEST(GroupBoxStyle, FlatInOffice2003WithoutSkin) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* outer = new QGroupBox("Server Setup");
    auto* inner = new QGroupBox("Authentication", outer);
    // Adding the outer box to the layout makes it a child of the page. The inner box is a
    // grandchild, so the style must reach nested boxes as well.
    layout->addWidget(outer);
    TLookAndFeelController look;
    look.SetKind(lfOffice11);
    TGridServices::ApplyGroupBoxStyle(&page, look);
    EXPECT_TRUE(outer->isFlat());
    EXPECT_TRUE(inner->isFlat());
    // The kind is still lfOffice11 here: a skin name alone turns the flat look off. Below, the
    // skin is cleared and another kind also gives boxes that are not flat.
    look.SetSkinName("Blue");
    TGridServices::ApplyGroupBoxStyle(&page, look);
    EXPECT_FALSE(outer->isFlat());
    look.SetSkinName("");
    look.SetKind(lfStandard);
    TGridServices::ApplyGroupBoxStyle(&page, look);
    EXPECT_FALSE(inner->isFlat());
}
