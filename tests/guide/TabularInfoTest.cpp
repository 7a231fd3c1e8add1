// The tabular sheet against the stand-in server on an ephemeral loopback
// port, offscreen: the groups of a horizontal category for a selected
// vehicle, what blank removal leaves, the column widths, the help panel, the
// focused cell across groups, the refit through message 0x809 and the
// printed report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/PrintSystem.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "content/core/dmDataAbstract.h"
#include "guide/TabularGroupContent.h"
#include "guide/TabularReportLink.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/fTabularGroup.h"
#include "guide/fTabularInfo.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/ScrollBoxEx.h"

namespace torvane::test {
namespace {

constexpr std::int32_t kWiring = 1;
constexpr std::int32_t kSpeakers = 2;

// What the tests add to the seed's tabular views: width hints of 0 and 200,
// a row of static texts only, a row whose only attribute is blank (3099: an
// attribute of the vehicle with no value and no default), a row of
// negative order, and a group with nothing but blanks and static texts.
const char* const kExtraContent = R"sql(
INSERT INTO attributes VALUES (3099, 31, 0, 8, 'Spare Wire', '', '', 99);
UPDATE "HorizontalColumns" SET "WidthHint" = 0 WHERE "ColumnId" = 112;
UPDATE "HorizontalColumns" SET "WidthHint" = 200 WHERE "ColumnId" = 113;
INSERT INTO "HorizontalRows" VALUES (1104, 11, 'Notes', 4, 43525.3, 45779.3),
  (1105, 11, 'Spare', 5, 43525.3, 45779.3), (1106, 11, 'Accessory', -2, 43525.3, 45779.3),
  (1301, 13, 'Remote Start', 1, 43525.3, 45779.3);
INSERT INTO "HorizontalCells" VALUES (111, 1104, NULL, 'Notes', 43525.3, 45779.3, 11),
  (112, 1104, NULL, 'SEE MANUAL', 43525.3, 45779.3, 11), (113, 1104, NULL, '3021', 43525.3, 45779.3, 11),
  (112, 1105, 3099, NULL, 43525.3, 45779.3, 11), (113, 1105, NULL, 'N/A', 43525.3, 45779.3, 11),
  (111, 1106, NULL, 'Accessory', 43525.3, 45779.3, 11), (112, 1106, 3021, NULL, 43525.3, 45779.3, 11),
  (131, 1301, 3099, NULL, 43525.3, 45779.3, 13), (132, 1301, NULL, 'Optional', 43525.3, 45779.3, 13);
INSERT INTO "HorizontalGroups" VALUES (13, 1, 'Remote Start', 3, 43525.3, 45779.3);
INSERT INTO "HorizontalColumns" VALUES (131, 13, 'Wire', 1, 100, 43525.3, 45779.3),
  (132, 13, 'Note', 2, 100, 43525.3, 45779.3);
UPDATE attributes SET description = '  Measured by BMR technicians; BMR lists the factory size.  ' WHERE attribute_id = 2011;
UPDATE attributes SET description = '' WHERE attribute_id = 2022;
UPDATE attribute_values SET value = 'F150_2004_DASH.JPG' WHERE vehicle_id = 409 AND attribute_id = 2016;
INSERT INTO "HorizontalColumns" VALUES (214, 21, 'Photo', 4, 100, 43525.3, 45779.3);
INSERT INTO "HorizontalCells" VALUES (214, 2101, 2016, NULL, 43525.3, 45779.3, 21),
  (214, 2102, 2026, NULL, 43525.3, 45779.3, 21);
)sql";

// Whether a group's records are all one line decides whether its height is
// counted or measured: a line feed or a Unicode line or paragraph separator
// in a row caption or a shown text breaks a record, other characters of the
// same UTF-8 lead bytes do not.
TEST(TabularGroupLayoutTest, ARecordBreaksAtALineFeedOrAUnicodeLineOrParagraphSeparator) {
    struct TCase {
        std::string Caption;
        std::string Shown;
        bool OneLine;
    };
    const std::string enDash = "\xE2\x80\x93";
    const std::string lineSeparator = "\xE2\x80\xA8";
    const std::string paragraphSeparator = "\xE2\x80\xA9";
    for (const TCase& c : std::vector<TCase>{
             {"Constant 12V", "WHITE/BLACK", true},
             {"Constant 12V", "WHITE" + enDash + "BLACK", true},
             {"Constant 12V", "", true},
             {"Constant\n12V", "WHITE/BLACK", false},
             {"Constant 12V", "BEHIND\nKICK PANEL", false},
             {"Constant 12V", "BEHIND" + lineSeparator + "KICK PANEL", false},
             {"Constant 12V", "BEHIND" + paragraphSeparator + "KICK PANEL", false},
         }) {
        TTabularGroupLayout layout;
        layout.Columns.push_back({1, "Color", 150, false});
        layout.Rows.push_back({1, 0, "Starter", {"3031"}, {"DARK BLUE/ORANGE"}});
        layout.Rows.push_back({2, 1, c.Caption, {"3011"}, {c.Shown}});
        EXPECT_EQ(layout.HasOneLineRecords(), c.OneLine) << c.Caption << " / " << c.Shown;
    }
}

// Whether a group's column header is as high as another's decides whether
// a group out of sight can be counted: every shown caption must be one line
// and not empty, and some column must be shown.
TEST(TabularGroupLayoutTest, ColumnCaptionsAreOneLineWhenEveryShownOneIsOneNonEmptyLine) {
    struct TCase {
        std::vector<TTabularColumn> Columns;
        bool OneLine;
    };
    for (const TCase& c : std::vector<TCase>{
             {{{1, "Color", 150, false}, {2, "Location", 150, false}}, true},
             {{{1, "Color", 150, false}, {2, "", 150, true}}, true},
             {{{1, "Color", 150, false}, {2, "", 150, false}}, false},
             {{{1, "Wire\nColor", 150, false}}, false},
             {{{1,
                "Wire"
                "\xE2\x80\xA8"
                "Color",
                150, false}},
              false},
             {{{1, "Wire\nColor", 150, true}, {2, "Color", 150, false}}, true},
             {{{1, "Color", 150, true}}, false},
             {{}, false},
         }) {
        TTabularGroupLayout layout;
        layout.Columns = c.Columns;
        std::string captions;
        for (const TTabularColumn& column : c.Columns)
            captions += "[" + column.Caption + (column.Hidden ? " hidden]" : "]");
        EXPECT_EQ(layout.HasOneLineColumnCaptions(), c.OneLine) << captions;
    }
}

class TabularInfoTest : public AppWindowFixture {
protected:
    TabularInfoTest() : AppWindowFixture("torvane-tabular-server-") {}

    void AddRoutes(httplib::Server& http) override {
        AppWindowFixture::AddRoutes(http);
        // The seed's own files only: the made-up ones would fill the gap of
        // the picture these tests need missing.
        server::RegisterSampleDocumentsHost(http, server::StandInSeedFolder(),
                                            server::StandInSeedFolder() + "documents/");
    }

    void TearDown() override {
        if (ApplicationData)
            ApplicationData->MainWindow().ShowInPreview = nullptr;
        CommandSeams().TickCount = nullptr;
        // The download progress dialog takes the active window (this host)
        // as its parent but belongs to the application data module: the
        // module goes first.
        CloseMainWindow();
        host_.reset();
        AppWindowFixture::TearDown();
    }

    // The main window with the F150 loaded and the sheet on a window of its
    // own, the horizontal categories read from the server.
    void Start(bool extraContent = true) {
        if (extraContent)
            ExecuteSql(kExtraContent);
        ASSERT_TRUE(StartMainWindow());
        ApplicationData->SelectVehicle(kF150);
        ASSERT_NE(ContentData(), nullptr);
        ContentData()->HorizontalCategoryTable.Open();
        host_ = std::make_unique<QWidget>();
        host_->resize(640, 560);
        auto* layout = new QVBoxLayout(host_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        frame = new TTabularInfoFrame(host_.get());
        layout->addWidget(frame);
        ASSERT_TRUE(ShowAndActivate(*host_));
    }

    void ShowCategory(std::int32_t categoryId) {
        ASSERT_TRUE(ContentData()->HorizontalCategoryTable.Locate("CategoryId", categoryId));
        frame->LoadGroups();
        ProcessEvents();
    }

    static void ProcessEvents() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static std::string AttributeText(std::int32_t attributeId) {
        ThvAttribute* attribute =
            ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(attributeId);
        EXPECT_NE(attribute, nullptr) << attributeId;
        std::string text;
        if (attribute)
            GetAttributeDisplayText(*ApplicationData->ContentStructures().GetAttributeStructure(), *attribute, text);
        return text;
    }

    // The shown texts of a group's grid, record by record, visible columns
    // from the row captions on.
    static std::vector<std::vector<std::string>> GridTexts(const TTabularGroupFrame& group) {
        const TGridView* grid = group.TabularGrid();
        std::vector<std::vector<std::string>> texts;
        for (int record = 0; record < grid->model()->rowCount(); ++record) {
            std::vector<std::string> row;
            for (int column = TTabularGroupFrame::kCaptionColumn; column < grid->model()->columnCount(); ++column)
                if (!grid->isColumnHidden(column))
                    row.push_back(grid->model()->index(record, column).data().toString().toStdString());
            texts.push_back(std::move(row));
        }
        return texts;
    }

    TTabularGroupFrame* Group(const std::string& caption) const {
        for (TTabularGroupFrame* group : frame->GroupFrames())
            if (group->Layout().Caption == caption)
                return group;
        return nullptr;
    }

    std::unique_ptr<QWidget> host_;
    TTabularInfoFrame* frame = nullptr;
    std::uint64_t tick_ = 500000;
};

TEST_F(TabularInfoTest, GroupsShowTheVehiclesValuesAndLeaveOutRowsWithoutAnAttributeValue) {
    Start();
    ShowCategory(kWiring);
    ASSERT_EQ(frame->GroupFrames().size(), 3u);
    EXPECT_EQ(frame->GroupFrames()[0]->HeaderPanel()->Caption(), "Ignition Harness");
    EXPECT_EQ(frame->GroupFrames()[1]->HeaderPanel()->Caption(), "Door Locks");

    // Blanks removed (the default): the "Wire" column holds only static
    // texts and is left out; "Notes" (static texts only, one reading as an
    // attribute id) and "Spare" (its attribute blank) never show; the
    // negative order reads as 0 and comes first.
    TTabularGroupFrame* ignition = Group("Ignition Harness");
    ASSERT_NE(ignition, nullptr);
    EXPECT_EQ(GridTexts(*ignition), (std::vector<std::vector<std::string>>{
                                        {"Accessory", AttributeText(3021), ""},
                                        {"Constant 12V", AttributeText(3011), AttributeText(3012)},
                                        {"Ignition 1", AttributeText(3021), AttributeText(3022)},
                                        {"Starter", AttributeText(3031), AttributeText(3032)},
                                    }));
    EXPECT_EQ(AttributeText(3021), "GREEN/WHITE");
    // The grid keeps the raw text: the attribute's id.
    EXPECT_EQ(ignition->RawText(ignition->TabularGrid()->model()->index(1, TTabularGroupFrame::kFirstDataColumn)),
              "3011");
    // A group of blanks and static texts only is hidden; printing still has
    // the others.
    EXPECT_TRUE(Group("Remote Start")->isHidden());
    EXPECT_FALSE(ignition->isHidden());
    EXPECT_TRUE(frame->CanPrint());

    // Blanks kept: every column is created, the rows stay the same (a row
    // needs an attribute value whatever the setting), the blank group shows
    // its header and column captions.
    ApplicationData->SetSuppressBlankValues(false);
    frame->LoadGroups();
    ignition = Group("Ignition Harness");
    EXPECT_EQ(GridTexts(*ignition), (std::vector<std::vector<std::string>>{
                                        {"Accessory", "Accessory", AttributeText(3021), ""},
                                        {"Constant 12V", "Constant 12V", AttributeText(3011), AttributeText(3012)},
                                        {"Ignition 1", "Ignition 1", AttributeText(3021), AttributeText(3022)},
                                        {"Starter", "Starter", AttributeText(3031), AttributeText(3032)},
                                    }));
    TTabularGroupFrame* remote = Group("Remote Start");
    EXPECT_FALSE(remote->isHidden());
    EXPECT_EQ(remote->TabularGrid()->model()->rowCount(), 0);
    EXPECT_EQ(remote->Layout().ShownColumnCount(), 2);
}

TEST_F(TabularInfoTest, ColumnWidthsFollowTheHints) {
    EXPECT_EQ(TabularColumnWidth(100), 150);
    EXPECT_EQ(TabularColumnWidth(-20), 150);
    EXPECT_EQ(TabularColumnWidth(33), 50); // 49.5 rounds up
    Start();
    ApplicationData->SetSuppressBlankValues(false);
    ShowCategory(kWiring);
    TTabularGroupFrame* ignition = Group("Ignition Harness");
    ASSERT_NE(ignition, nullptr);
    std::map<std::string, int> widths;
    for (const TTabularColumn& column : ignition->Layout().Columns)
        widths[column.Caption] = column.Width;
    // "Wire" has the seed's hint 120; the tests set 0 on "Color", 200 on
    // "Location".
    EXPECT_EQ(widths, (std::map<std::string, int>{{"Wire", 180}, {"Color", 150}, {"Location", 300}}));
    // Best fit then shares the grid's width among the shown columns, at most
    // 200 pixels each for the data before the share.
    const TGridView* grid = ignition->TabularGrid();
    int total = 0;
    for (int column = TTabularGroupFrame::kCaptionColumn; column < grid->model()->columnCount(); ++column)
        total += grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
    EXPECT_EQ(total, grid->viewport()->width());
}

TEST_F(TabularInfoTest, TheHelpPanelDescribesTheFocusedAttributeAndOneCellIsFocusedAcrossGroups) {
    Start();
    ShowCategory(kSpeakers);
    ASSERT_EQ(frame->GroupFrames().size(), 1u);
    TTabularGroupFrame* sizes = frame->GroupFrames()[0];
    TGridView* grid = sizes->TabularGrid();
    // Loading focuses the first data cell: the front doors' speaker size,
    // whose description names the maker.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), TTabularGroupFrame::kFirstDataColumn);
    EXPECT_EQ(frame->HelpPanel()->Title(), "Speaker Size");
    EXPECT_EQ(frame->HelpPanel()->Caption(), "Measured by Quillmark technicians; Quillmark lists the factory size.");
    EXPECT_FALSE(frame->HelpPanel()->isHidden());
    // Another attribute: its own description.
    grid->setCurrentIndex(grid->model()->index(1, TTabularGroupFrame::kFirstDataColumn + 1));
    EXPECT_EQ(frame->HelpPanel()->Title(), "Mounting Depth");
    EXPECT_TRUE(frame->HelpPanel()->isHidden()) << "its description is empty";
    grid->setCurrentIndex(grid->model()->index(0, TTabularGroupFrame::kFirstDataColumn + 1));
    EXPECT_EQ(frame->HelpPanel()->Caption(), "Depth available behind the mounting surface.");
    EXPECT_FALSE(frame->HelpPanel()->isHidden());
    // A row caption hides it.
    grid->setCurrentIndex(grid->model()->index(0, TTabularGroupFrame::kCaptionColumn));
    EXPECT_TRUE(frame->HelpPanel()->isHidden());

    // Entering one group's grid takes the focused cell from the others.
    ShowCategory(kWiring);
    TTabularGroupFrame* ignition = Group("Ignition Harness");
    TTabularGroupFrame* locks = Group("Door Locks");
    EXPECT_TRUE(ignition->TabularGrid()->currentIndex().isValid());
    EXPECT_FALSE(locks->TabularGrid()->currentIndex().isValid());
    locks->TabularGrid()->setFocus();
    ProcessEvents();
    EXPECT_FALSE(ignition->TabularGrid()->currentIndex().isValid());
}

TEST_F(TabularInfoTest, AnImageCellLinksToThePictureAndOpensItWhenItIsFound) {
    Start();
    std::vector<std::string> previewed;
    ApplicationData->MainWindow().ShowInPreview = [&](const std::string& path) { previewed.push_back(path); };
    ShowCategory(kSpeakers);
    TTabularGroupFrame* sizes = frame->GroupFrames()[0];
    const QAbstractItemModel* view = sizes->TabularGrid()->model();
    const int photo = view->columnCount() - 1;
    ASSERT_EQ(view->headerData(photo, Qt::Horizontal).toString(), "Photo");
    const QModelIndex dash = view->index(0, photo); // its picture is on the documents host
    const QModelIndex rear = view->index(1, photo); // its picture is nowhere
    EXPECT_EQ(dash.data().toString(), "Click to view image");
    EXPECT_EQ(dash.data(Qt::ForegroundRole).value<QBrush>().color(), RootLookAndFeel().LinkColor());
    EXPECT_NE(view->index(0, photo - 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              RootLookAndFeel().LinkColor());

    emit sizes->TabularGrid()->clicked(rear);
    EXPECT_TRUE(previewed.empty());
    emit sizes->TabularGrid()->clicked(view->index(0, photo - 1)); // not an image
    EXPECT_TRUE(previewed.empty());
    emit sizes->TabularGrid()->clicked(dash);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_TRUE(previewed[0].ends_with("F150_2004_DASH.JPG")) << previewed[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(previewed[0]));
}

// Every record is as high as its tallest text (one of two lines among
// records of one line here) and the group as high as its records; a second
// vehicle's groups, in the frames of the first, are laid out as a fresh
// sheet's.
TEST_F(TabularInfoTest, AGroupIsAsHighAsItsRecords) {
    ExecuteSql("UPDATE attribute_values SET value = 'BEHIND' || char(10) || 'KICK PANEL' "
               "WHERE vehicle_id = 409 AND attribute_id = 3022;");
    Start();
    ShowCategory(kWiring);
    frame->RefitGroups();
    ASSERT_NE(AttributeText(3022).find('\n'), std::string::npos);
    const auto groupHeights = [this] {
        std::vector<int> heights;
        for (TTabularGroupFrame* group : frame->GroupFrames())
            heights.push_back(group->height());
        return heights;
    };
    const std::vector<int> heights = groupHeights();
    std::set<int> recordHeights;
    for (TTabularGroupFrame* group : frame->GroupFrames()) {
        if (group->isHidden())
            continue;
        TGridView* grid = group->TabularGrid();
        const int records = grid->model()->rowCount();
        ASSERT_GT(records, 0) << group->Layout().Caption;
        for (int record = 0; record < records; ++record) {
            const QRect shown = grid->visualRect(grid->model()->index(record, TTabularGroupFrame::kCaptionColumn));
            EXPECT_EQ(shown.height(), grid->sizeHintForRow(record)) << group->Layout().Caption << " " << record;
            recordHeights.insert(shown.height());
        }
        // The last record ends inside the grid: nothing cut off, no gap.
        const QRect last = grid->visualRect(grid->model()->index(records - 1, TTabularGroupFrame::kCaptionColumn));
        EXPECT_LE(last.bottom(), grid->viewport()->height() - 1) << group->Layout().Caption;
        EXPECT_GE(last.bottom(), grid->viewport()->height() - 1 - records * 2) << group->Layout().Caption;
    }
    EXPECT_EQ(recordHeights.size(), 2u) << "one line and two lines";

    // The sheet's frames again, for the same groups: heights as before.
    const std::vector<TTabularGroupFrame*> frames = frame->GroupFrames();
    TTabularGroupFrame* ignition = Group("Ignition Harness");
    ASSERT_NE(ignition, nullptr);
    ignition->SetExpanded(false);
    frame->LoadGroups();
    ProcessEvents();
    frame->RefitGroups();
    EXPECT_EQ(frame->GroupFrames(), frames) << "the frames are kept";
    EXPECT_TRUE(ignition->Expanded());
    EXPECT_EQ(groupHeights(), heights);
}

// Count groups of Rows records over the vehicle's wiring values: a row
// caption, a static text column (left out with blanks removed) and two
// attributes. The group numbered TwoLines has row captions of two lines,
// so it is measured rather than counted.
std::vector<TTabularGroupDef> WiringGroups(int count, int rows, int twoLines) {
    static const std::int32_t wiring[] = {3011, 3012, 3021, 3022, 3031, 3032};
    std::vector<TTabularGroupDef> groups(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        TTabularGroupDef& group = groups[static_cast<std::size_t>(g)];
        group.Caption = "Group " + std::to_string(g);
        for (int c = 0; c < 3; ++c)
            group.Columns.push_back({g * 10 + c, "Column " + std::to_string(c), 100});
        for (int r = 0; r < rows; ++r) {
            const std::int32_t row = g * 100 + r;
            group.Rows.push_back({row, (g == twoLines ? "Row\n" : "Row ") + std::to_string(r), r});
            group.Cells.push_back({g * 10, row, std::nullopt, "SEE NOTE"});
            group.Cells.push_back({g * 10 + 1, row, wiring[(g + r) % 6], {}});
            group.Cells.push_back({g * 10 + 2, row, wiring[(g + r + 1) % 6], {}});
        }
    }
    return groups;
}

// A long sheet fills the groups in sight (and the one measured for its
// second line); the others stand as high as their records and are filled
// when scrolled to or entered, without taking the focused cell. The printed
// copy has every group filled.
TEST_F(TabularInfoTest, AGroupOutOfSightIsFilledWhenItComesIntoSightAndPrintingHasEveryGroup) {
    constexpr int kGroups = 30;
    constexpr int kRecords = 8;
    constexpr int kTwoLines = 20;
    Start();
    const std::vector<TTabularGroupDef> groups = WiringGroups(kGroups, kRecords, kTwoLines);
    frame->LoadGroups(groups);
    ProcessEvents();
    const std::vector<TTabularGroupFrame*> frames = frame->GroupFrames();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kGroups));
    const auto filled = [&] {
        std::vector<int> numbers;
        for (int g = 0; g < kGroups; ++g)
            if (frames[static_cast<std::size_t>(g)]->Filled())
                numbers.push_back(g);
        return numbers;
    };
    QScrollBar* bar = frame->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_LT(filled().size(), 10u) << "the groups in sight only";
    EXPECT_EQ(filled().front(), 0);
    EXPECT_EQ(filled().back(), kTwoLines);
    EXPECT_EQ(frames.back()->TabularGrid()->model()->rowCount(), 0);
    std::vector<int> heights;
    for (TTabularGroupFrame* group : frames)
        heights.push_back(group->height());

    // The last group scrolled to: filled with its records, the groups
    // scrolled past still waiting; the focused cell stays in the first.
    bar->setValue(bar->maximum());
    ProcessEvents();
    EXPECT_FALSE(SaveWidgetShot(*host_, "info-tabular-scrolled").empty());
    ASSERT_TRUE(frames.back()->Filled());
    const std::vector<std::vector<std::string>> last = GridTexts(*frames.back());
    ASSERT_EQ(last.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(last[0], (std::vector<std::string>{"Row 0", AttributeText(3032), AttributeText(3011)}));
    EXPECT_EQ(last[1], (std::vector<std::string>{"Row 1", AttributeText(3011), AttributeText(3012)}));
    EXPECT_FALSE(frames[kGroups / 2]->Filled());
    EXPECT_TRUE(frames.front()->TabularGrid()->currentIndex().isValid());
    EXPECT_FALSE(frames.back()->TabularGrid()->currentIndex().isValid());
    const ThvAttribute* focused =
        ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(3011);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(frame->HelpPanel()->Title(), Q(Trim(focused->Caption()))) << "the first group's focused attribute";

    // Entered by the keyboard before it was in sight: filled.
    frames[kGroups / 2]->TabularGrid()->setFocus();
    ProcessEvents();
    EXPECT_TRUE(frames[kGroups / 2]->Filled());

    // Scrolled through: every group filled, each as high as it stood.
    for (int value = 0; value < bar->maximum(); value += bar->pageStep() / 2) {
        bar->setValue(value);
        ProcessEvents();
    }
    EXPECT_EQ(filled().size(), static_cast<std::size_t>(kGroups));
    frame->RefitGroups();
    for (int g = 0; g < kGroups; ++g)
        EXPECT_EQ(frames[static_cast<std::size_t>(g)]->maximumHeight(), heights[static_cast<std::size_t>(g)])
            << "group " << g;

    // A new load waits again; the printed copy fills and reports them all.
    bar->setValue(0);
    frame->LoadGroups(groups);
    ProcessEvents();
    ASSERT_FALSE(frames.back()->Filled());
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    ASSERT_NE(print, nullptr);
    std::vector<int> printedRecords;
    QString report;
    print->PreviewHook = [&](QPrintPreviewDialog&) {
        auto* copy = qobject_cast<TTabularInfoFrame*>(frame->TabularReportLink().Component());
        ASSERT_NE(copy, nullptr);
        for (TTabularGroupFrame* group : copy->GroupFrames())
            printedRecords.push_back(group->TabularGrid()->model()->rowCount());
        QTextDocument document;
        frame->TabularReportLink().BuildDocument(document);
        report = document.toPlainText();
    };
    frame->Print();
    print->PreviewHook = nullptr;
    EXPECT_EQ(printedRecords, std::vector<int>(kGroups, kRecords));
    for (const char* expectedText : {"Group 0", "Group 15", "Group 29"})
        EXPECT_TRUE(report.contains(QLatin1String(expectedText))) << expectedText;
    EXPECT_EQ(report.count(Q(AttributeText(3011))), kGroups * kRecords * 2 / 6);
}

// Another vehicle's groups while the sheet stands scrolled half-way, some
// groups filled and some not: the frames are kept, no group shows a record
// of the last vehicle, a group out of sight whose column caption breaks
// into two lines is measured at once, and every group stands as high as it
// is once filled.
TEST_F(TabularInfoTest, AnotherVehicleWhileSomeGroupsWaitShowsOnlyItsOwnRecordsAtTheirHeights) {
    Start();
    frame->LoadGroups(WiringGroups(30, 8, -1));
    ProcessEvents();
    QScrollBar* bar = frame->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    ProcessEvents();
    const std::vector<TTabularGroupFrame*> before = frame->GroupFrames();
    std::vector<int> filledBefore;
    for (int g = 0; g < 30; ++g)
        if (before[static_cast<std::size_t>(g)]->Filled())
            filledBefore.push_back(g);
    ASSERT_GT(filledBefore.size(), 1u);
    ASSERT_LT(filledBefore.size(), 15u);

    constexpr int kGroups = 24;
    constexpr int kRecords = 5;
    constexpr int kTwoLineCaption = 3;
    std::vector<TTabularGroupDef> groups = WiringGroups(kGroups, kRecords, -1);
    groups[kTwoLineCaption].Columns[1].Caption = "Wire\nColor";
    frame->LoadGroups(groups);
    ProcessEvents();
    const std::vector<TTabularGroupFrame*> frames = frame->GroupFrames();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kGroups));
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), before.begin())) << "the frames are kept";
    int waiting = 0;
    for (int g = 0; g < kGroups; ++g) {
        TTabularGroupFrame* group = frames[static_cast<std::size_t>(g)];
        if (!group->Filled()) {
            ++waiting;
            EXPECT_FALSE(group->HasGrid() && group->TabularGrid()->model()->rowCount() > 0) << "group " << g;
        }
    }
    EXPECT_GT(waiting, 0);
    EXPECT_TRUE(frames[kTwoLineCaption]->Filled()) << "measured, not counted";
    EXPECT_GT(frames[kTwoLineCaption]->height(), frames[kTwoLineCaption + 1]->height());
    std::vector<int> heights;
    for (TTabularGroupFrame* group : frames)
        heights.push_back(group->maximumHeight());

    // Scrolled through: each group shows this vehicle's records, as high
    // as it stood.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep() / 2) {
        bar->setValue(value);
        ProcessEvents();
    }
    bar->setValue(bar->maximum());
    ProcessEvents();
    frame->RefitGroups();
    static const std::int32_t wiring[] = {3011, 3012, 3021, 3022, 3031, 3032};
    for (int g = 0; g < kGroups; ++g) {
        TTabularGroupFrame* group = frames[static_cast<std::size_t>(g)];
        ASSERT_TRUE(group->Filled()) << "group " << g;
        const std::vector<std::vector<std::string>> texts = GridTexts(*group);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(kRecords)) << "group " << g;
        EXPECT_EQ(texts[kRecords - 1], (std::vector<std::string>{"Row " + std::to_string(kRecords - 1),
                                                                 AttributeText(wiring[(g + kRecords - 1) % 6]),
                                                                 AttributeText(wiring[(g + kRecords) % 6])}))
            << "group " << g;
        EXPECT_EQ(group->maximumHeight(), heights[static_cast<std::size_t>(g)]) << "group " << g;
    }
}

// The keyboard leaves a group's last cell for the next group in table
// order, also into groups whose grid is not made yet (made, filled and
// scrolled into sight as they are entered), and comes back the same way.
TEST_F(TabularInfoTest, TabRunsThroughTheGroupsInTableOrderIntoGroupsNotYetFilled) {
    Start();
    frame->LoadGroups(WiringGroups(30, 8, -1));
    ProcessEvents();
    const std::vector<TTabularGroupFrame*> frames = frame->GroupFrames();
    std::size_t last = 0; // the last group in sight
    while (last + 1 < frames.size() && frames[last + 1]->Filled())
        ++last;
    ASSERT_LT(last + 4, frames.size());
    // HASGRID
    QWidget* viewport = frame->ScrollBox()->viewport();
    frames[last]->TabularGrid()->setFocus(Qt::OtherFocusReason);
    ProcessEvents();
    for (std::size_t g = last; g < last + 3; ++g) {
        TGridView* grid = frames[g]->TabularGrid();
        ASSERT_EQ(QApplication::focusWidget(), grid) << "group " << g;
        const QAbstractItemModel* model = grid->model();
        grid->setCurrentIndex(model->index(model->rowCount() - 1, model->columnCount() - 1));
        QTest::keyClick(grid, Qt::Key_Tab);
        ProcessEvents();
        TTabularGroupFrame* next = frames[g + 1];
        // HASGRID2
        EXPECT_TRUE(next->Filled()) << "group " << g + 1;
        EXPECT_EQ(QApplication::focusWidget(), next->TabularGrid()) << "group " << g + 1;
        const QRect shown(next->TabularGrid()->mapTo(viewport, QPoint(0, 0)), next->TabularGrid()->size());
        EXPECT_TRUE(viewport->rect().intersects(shown)) << "group " << g + 1;
    }
    TGridView* grid = frames[last + 3]->TabularGrid();
    grid->setCurrentIndex(grid->model()->index(0, TTabularGroupFrame::kCaptionColumn));
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), frames[last + 2]->TabularGrid());
}

class TCountingTabularFrame : public ITabularInfoFrame {
public:
    void RefitGroups() override { ++Refits; }
    int Refits = 0;
};

TEST_F(TabularInfoTest, ARefitAskedWithinTheIntervalRunsOnceWhenItEnds) {
    Start();
    CommandSeams().TickCount = [this] { return tick_; };
    ShowCategory(kWiring);
    // The first request after the load refit the groups at once.
    TTabularGroupFrame* ignition = Group("Ignition Harness");
    const int expandedHeight = ignition->height();
    EXPECT_GT(expandedHeight, TTabularGroupFrame::kHeaderHeight + 4 * 10);

    // Collapsing within the interval: the layout waits, it is not lost.
    tick_ += 400;
    ignition->SetExpanded(false);
    TCountingTabularFrame counted;
    for (int i = 0; i < 3; ++i)
        form_->PostMessage(WM_REFITGROUPS, counted.MessageParam());
    ProcessEvents();
    EXPECT_EQ(ignition->height(), expandedHeight);
    EXPECT_EQ(counted.Refits, 0);

    // A frame that goes away meanwhile is skipped.
    auto gone = std::make_unique<TCountingTabularFrame>();
    form_->PostMessage(WM_REFITGROUPS, gone->MessageParam());
    ProcessEvents();
    gone.reset();

    tick_ += 601; // the interval since the last refit is over
    ASSERT_TRUE(WaitFor([&] { return ignition->height() == TTabularGroupFrame::kHeaderHeight; }));
    EXPECT_EQ(counted.Refits, 1);
    // Nothing more is pending: no further refit comes.
    tick_ += 5000;
    ProcessEvents();
    EXPECT_EQ(counted.Refits, 1);

    // Expanding again well after: fitted at once. Requests the collapse's
    // own relayout posts may land late on a busy machine and refit then;
    // let them land first, so the expansion comes well after them too.
    WaitFor([] { return false; }, 200);
    tick_ += 5000;
    ignition->SetExpanded(true);
    ASSERT_TRUE(WaitFor([&] { return ignition->height() == expandedHeight; }));
}

TEST_F(TabularInfoTest, PrintingFitsEveryGroupAtThePrintedWidthAndHoldsTheValues) {
    Start();
    ShowCategory(kWiring);
    const std::string pdf = Home().Path() + "/tabular.pdf";
    TPrintSystem* print = ApplicationData->GetPrintSystem();
    ASSERT_NE(print, nullptr);
    std::vector<int> printedWidths;
    bool expandButtonsShown = false;
    print->PreviewHook = [&](QPrintPreviewDialog& dialog) {
        auto* copy = qobject_cast<TTabularInfoFrame*>(frame->TabularReportLink().Component());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, frame);
        for (TTabularGroupFrame* group : copy->GroupFrames())
            if (!group->isHidden()) {
                printedWidths.push_back(group->width());
                expandButtonsShown = expandButtonsShown || !group->ExpandButton()->isHidden();
            }
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Q(pdf));
        emit dialog.paintRequested(printer);
    };
    frame->Print();
    print->PreviewHook = nullptr;
    EXPECT_EQ(printedWidths, (std::vector<int>{TTabularInfoFrame::kPrintWidth, TTabularInfoFrame::kPrintWidth}));
    EXPECT_FALSE(expandButtonsShown);
    EXPECT_EQ(frame->TabularReportLink().Component(), frame) << "the copy is gone";

    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess text;
    text.start("pdftotext", {Q(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    std::string title = AppVehicleTitle();
    for (const std::string& expected :
         {std::string("Ignition Harness"), std::string("Door Locks"), std::string("Constant 12V"), AttributeText(3012),
          AttributeText(3211), AttributeText(3221), title})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
    EXPECT_EQ(printed.find("Remote Start"), std::string::npos) << "a hidden group is not printed";
}

TEST_F(TabularInfoTest, Screenshot) {
    Start(false); // the sample vehicle as the seed has it
    ShowCategory(kWiring);
    host_->resize(560, 420);
    ProcessEvents();
    frame->RefitGroups();
    const std::string shot = SaveWidgetShot(*host_, "info-tabular");
    ASSERT_FALSE(shot.empty());
    std::error_code error;
    std::filesystem::copy_file(shot, "/work/shots/info-tabular.png", std::filesystem::copy_options::overwrite_existing,
                               error);
    // The speakers: the help panel describes the focused size.
    ShowCategory(kSpeakers);
    frame->RefitGroups();
    EXPECT_FALSE(frame->HelpPanel()->isHidden());
    EXPECT_FALSE(SaveWidgetShot(*host_, "info-tabular-speakers").empty());
}

} // namespace
} // namespace torvane::test
