// Band captions over a grid's columns: hiding a band hides its columns,
// the band row shown or not, a band's stretch following the columns.
#include <QHeaderView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include "app/kit/GridBands.h"
#include "app/kit/GridView.h"
#include "tests/support/WidgetShot.h"

using namespace torvane;

namespace {

// Shows a grid of five columns, each 100 pixels wide, under three bands, and checks what its
// header answers after bands or columns are hidden, shown or moved. The tests act on the header
// that BandHeader returns for the grid and read the outcome as heights, band rectangles and hidden
// sections. With equal widths, a band's expected left edge is 100 times the number of visible
// columns before it.
struct TBandedGrid {
    QStandardItemModel model{2, 5};
    TGridView grid;
    TGridBandHeader* header = nullptr;

    TBandedGrid() {
        model.setHorizontalHeaderLabels({"Name", "Type", "Price", "Percent", "On Hand"});
        grid.SetSourceModel(&model);
        grid.resize(600, 200);
        header = BandHeader(&grid);
        // A stretched last section would take the rest of the 600 pixels, and "On Hand" would not
        // stay 100 wide.
        header->setStretchLastSection(false);
        for (int column = 0; column < 5; ++column)
            header->resizeSection(column, 100);
        header->SetBands({{"Item Information", {0, 1}, true}, {"Pricing", {2, 3}, true}, {"Item Totals", {4}, true}});
        grid.show();
    }
    bool Hidden(int column) const { return grid.header()->isSectionHidden(column); }
};

} // namespace

TEST(GridBands, EveryGridHasABandHeaderThatIsPlainWithoutBands) {
    TGridView grid;
    QStandardItemModel model(1, 2);
    grid.SetSourceModel(&model);
    ASSERT_NE(BandHeader(&grid), nullptr);
    EXPECT_EQ(BandHeader(&grid)->BandRowHeight(), 0);
}

TEST(GridBands, ABandSpansItsColumnsAndTheRowAddsToTheHeader) {
    TBandedGrid banded;
    // The qualified call bypasses the band header's own sizeHint, which gives the height without
    // the band row.
    const int plain = banded.header->QHeaderView::sizeHint().height();
    EXPECT_GT(banded.header->BandRowHeight(), 0);
    EXPECT_EQ(banded.header->sizeHint().height(), plain + banded.header->BandRowHeight());
    const auto pricing = banded.header->BandRects(banded.header->IndexOfBand("Pricing"));
    ASSERT_EQ(pricing.size(), 1u);
    // "Name" and "Type" come first, 2 x 100 = 200; "Price" and "Percent" make up the width.
    EXPECT_EQ(pricing[0].left(), 200);
    EXPECT_EQ(pricing[0].width(), 200);
    EXPECT_EQ(banded.header->BandOfColumn(3), 1);
    EXPECT_EQ(banded.header->BandOfColumn(7), -1);

    test::SaveWidgetShot(banded.grid, "grid-bands");
    banded.header->SetBandHeadersVisible(false);
    EXPECT_EQ(banded.header->BandRowHeight(), 0);
    EXPECT_EQ(banded.header->sizeHint().height(), plain);
}

TEST(GridBands, HidingABandHidesItsColumnsAndKeepsAColumnHiddenOnItsOwn) {
    TBandedGrid banded;
    // Hidden by itself before its band is, so showing the band again may bring back column 2
    // alone.
    banded.header->SetColumnVisible(3, false);
    banded.header->SetBandVisible(1, false);
    EXPECT_TRUE(banded.Hidden(2));
    EXPECT_TRUE(banded.Hidden(3));
    EXPECT_FALSE(banded.Hidden(4));
    EXPECT_TRUE(banded.header->BandRects(1).empty());
    // The next band moves into the room.
    EXPECT_EQ(banded.header->BandRects(2).at(0).left(), 200);

    banded.header->SetBandVisible(1, true);
    EXPECT_FALSE(banded.Hidden(2));
    EXPECT_TRUE(banded.Hidden(3));

    // A band made hidden from the start hides its columns.
    banded.header->SetBands({{"Purchase", {0, 1}, false}});
    EXPECT_TRUE(banded.Hidden(0));
    EXPECT_TRUE(banded.Hidden(1));
}

TEST(GridBands, ABandSplitByAMovedColumnShowsTwice) {
    TBandedGrid banded;
    // The visual order becomes 0, 4, 1, 2, 3, so columns 0 and 1 of the first band no longer
    // touch.
    banded.header->moveSection(4, 1); // "On Hand" between "Name" and "Type"
    EXPECT_EQ(banded.header->BandRects(0).size(), 2u);
}
