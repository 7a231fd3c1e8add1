// The grid export: which format and name a chosen file gets, and that each
// format reopens with the grid's rows (grouped rows included, hidden columns
// left out); the workbook is read back from its sheet XML.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "app/kit/GridExport.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"

using namespace torvane;

namespace {

// Exports a small grouped grid into a temporary folder and checks the files by parsing them again.
// GridExportTargetOf turns a chosen path into a format and a final name, ExportGrid writes it, and
// the tests read the file under that final name, which can differ from the chosen one. Text goes
// back through ParseCsv, workbook parts through ZipEntry and pugixml. Some tests change the model,
// the grouping or the hidden columns between exports, and the fixture is built anew for each test.
constexpr int kNameColumn = 0;
constexpr int kGroupColumn = 1;
constexpr int kDateColumn = 2;
constexpr int kPriceColumn = 3;
constexpr int kSecretColumn = 4;

// Price shows "$x.xx" and holds the number.
class TPriceModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // Replaces the display text of the price column alone. The edit role still gives the plain
    // number, so the same cell can be exported as "$1234.25" in text and as 1234.25 in a workbook.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == kPriceColumn && role == Qt::DisplayRole)
            return QString("$%1").arg(QStandardItemModel::data(index, Qt::EditRole).toDouble(), 0, 'f', 2);
        return QStandardItemModel::data(index, role);
    }
};

// Chains the source rows, the group model and the grid. The source order is "Plain" (B), "Comma"
// (A), "Line break" (B); grouping puts A first, so files are expected to hold source rows 1, 0, 2.
// Tests that look up a row by number depend on this order.
class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        model_.setColumnCount(5);
        model_.setHorizontalHeaderLabels({"Name", "Group", "Date", "Price", "Secret"});
        struct TRow {
            const char* Name;
            const char* Group;
            QDate Date;
            double Price;
        };
        for (const TRow& row :
             {TRow{"Plain", "B", QDate(2027, 3, 1), 10.5}, TRow{"Comma, \"quoted\"", "A", QDate(2027, 3, 2), 1234.25},
              TRow{"Line\nbreak <b>&amp;</b>", "B", QDate(2027, 3, 3), 0}}) {
            QList<QStandardItem*> items;
            items << new QStandardItem(row.Name) << new QStandardItem(row.Group) << new QStandardItem;
            // Stored as a QDate rather than as text, so the value still has its type when the
            // workbook needs a serial date.
            items[2]->setData(row.Date, Qt::EditRole);
            items << new QStandardItem;
            items[3]->setData(row.Price, Qt::EditRole);
            items << new QStandardItem("hidden");
            // The model takes ownership of the items.
            model_.appendRow(items);
        }
        groups_.SetSourceModel(&model_);
        groups_.SetGroupColumn(kGroupColumn);
        grid_.SetSourceModel(&groups_);
        grid_.header()->setSectionHidden(kGroupColumn, true);
        grid_.header()->setSectionHidden(kSecretColumn, true);
        // With every group collapsed no data row is visible, so rows found in a file cannot come
        // from the visible ones alone.
        grid_.collapseAll();
    }
    std::string PathOf(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
    // Reads the bytes without the Text flag, so line ends arrive as written. A file that does not
    // open marks the test as failed but does not stop it.
    static std::string ReadAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll().toStdString();
    }

    // Declared source first: members are destroyed in reverse, so the grid goes before the group
    // model it shows, and that before its rows.
    TPriceModel model_;
    TGridGroupModel groups_;
    TGridView grid_;
    QTemporaryDir dir_;
};

// The rows of a CSV text, quoting undone.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // One empty row from the start, so that rows.back() is valid before the first line break.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one, and the second is skipped so
            // it does not close the field. In "Comma, ""quoted""" the last three quotes give one
            // quote character and then the end of the field.
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                field += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // Each line break outside quotes opens a new row, so a text ending in one leaves an empty row
    // to remove. The text must end that way, or its last row would be the one removed.
    rows.pop_back(); // after the last line break
    return rows;
}

// Unpacks one entry of a zip file into a string. A file that does not open and an entry that is
// not found both give an empty string, which pugixml then does not load as a document.
std::string ZipEntry(const std::string& zip, const char* entry) {
    unzFile file = unzOpen(zip.c_str());
    if (!file)
        return {};
    std::string text;
    if (unzLocateFile(file, entry, 0) == UNZ_OK && unzOpenCurrentFile(file) == UNZ_OK) {
        char buffer[4096];
        int read = 0;
        // Zero means the end of the entry and a negative number an error; both end the loop.
        while ((read = unzReadCurrentFile(file, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(read));
        unzCloseCurrentFile(file);
    }
    unzClose(file);
    return text;
}

// Letter case does not count, and an unknown or missing extension gives text. Only the last
// extension is replaced: "my.report.doc" becomes "my.report.txt", while "report" just gains
// ".txt".
TEST_F(GridExportTest, TheExtensionChoosesFormatAndName) {
    struct TCase {
        const char* Chosen;
        TGridExportFormat Format;
        const char* Written;
    };
    for (const TCase& c : std::vector<TCase>{{"/tmp/report.CSV", TGridExportFormat::Text, "/tmp/report.txt"},
                                             {"/tmp/report.csv", TGridExportFormat::Text, "/tmp/report.txt"},
                                             {"/tmp/report.xls", TGridExportFormat::Workbook, "/tmp/report.xlsx"},
                                             {"/tmp/report.XLSX", TGridExportFormat::Workbook, "/tmp/report.xlsx"},
                                             {"/tmp/report.Html", TGridExportFormat::Html, "/tmp/report.html"},
                                             {"/tmp/report.xml", TGridExportFormat::Xml, "/tmp/report.xml"},
                                             {"/tmp/report", TGridExportFormat::Text, "/tmp/report.txt"},
                                             {"/tmp/my.report.doc", TGridExportFormat::Text, "/tmp/my.report.txt"}}) {
        const TGridExportTarget target = GridExportTargetOf(c.Chosen);
        EXPECT_EQ(target.Format, c.Format) << c.Chosen;
        EXPECT_EQ(target.FileName, c.Written) << c.Chosen;
    }
}

TEST_F(GridExportTest, TextQuotesFieldsAndWritesEveryRowOfCollapsedGroups) {
    const TGridExportTarget target = GridExportTargetOf(PathOf("report.CSV"));
    ExportGrid(grid_, target);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("report.CSV"))));
    const auto rows = ParseCsv(ReadAll(PathOf("report.txt")));
    // One header and three data rows: the group rows get no line of their own.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Group", "Name", "Date", "Price"}))
        << "the hidden grouped column leads, other hidden columns stay out";
    // Group A first, then group B, each row with its group.
    EXPECT_EQ(rows[1][1], "Comma, \"quoted\"");
    // Text takes the price as displayed, with its dollar sign.
    EXPECT_EQ(rows[1][3], "$1234.25");
    EXPECT_EQ(rows[2][1], "Plain");
    EXPECT_EQ(rows[3][1], "Line\nbreak <b>&amp;</b>");
    EXPECT_EQ((std::vector<std::string>{rows[1][0], rows[2][0], rows[3][0]}),
              (std::vector<std::string>{"A", "B", "B"}));
    // A shown grouped column is not written twice; an ungrouped grid has none.
    grid_.header()->setSectionHidden(kGroupColumn, false);
    // Writes over the same file. Once shown, the grouped column stands at its own place after
    // "Name" instead of leading.
    ExportGrid(grid_, target);
    EXPECT_EQ(ParseCsv(ReadAll(PathOf("report.txt")))[0], (std::vector<std::string>{"Name", "Group", "Date", "Price"}));
    // Without grouping, the hidden "Group" column is left out like any other hidden one.
    groups_.SetGroupColumn(-1);
    grid_.header()->setSectionHidden(kGroupColumn, true);
    ExportGrid(grid_, target);
    EXPECT_EQ(ParseCsv(ReadAll(PathOf("report.txt")))[0], (std::vector<std::string>{"Name", "Date", "Price"}));
}

TEST_F(GridExportTest, HtmlAndXmlReopenWithTheirRows) {
    ExportGrid(grid_, GridExportTargetOf(PathOf("report.xml")));
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(PathOf("report.xml").c_str()));
    std::vector<std::string> names;
    // Picks the cell by its "column" attribute, so its position in the row does not matter.
    for (pugi::xml_node row : xml.child("rows").children("row"))
        names.push_back(row.find_child_by_attribute("cell", "column", "Name").text().get());
    EXPECT_EQ(names, (std::vector<std::string>{"Comma, \"quoted\"", "Plain", "Line\nbreak <b>&amp;</b>"}));

    ExportGrid(grid_, GridExportTargetOf(PathOf("report.html")));
    const std::string html = ReadAll(PathOf("report.html"));
    // The source text already contains "&amp;", and its ampersand must be escaped once more to
    // "&amp;amp;" for the page to show the text as it stands.
    EXPECT_NE(html.find("<td>Line\nbreak &lt;b&gt;&amp;amp;&lt;/b&gt;</td>"), std::string::npos) << html;
    std::size_t rows = 0;
    for (std::size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 4u);
}

TEST_F(GridExportTest, WorkbookHoldsTextNumbersDatesAndABoldHeader) {
    // The price column is passed along here, and its cells are expected as numbers below.
    ExportGrid(grid_, GridExportTargetOf(PathOf("report.xls")), {{kPriceColumn}});
    const std::string workbook = PathOf("report.xlsx");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(workbook)));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";

    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_string(ZipEntry(workbook, "xl/sharedStrings.xml").c_str()));
    std::vector<std::string> shared;
    for (pugi::xml_node si : strings.child("sst").children("si"))
        shared.push_back(si.child("t").text().get());
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_string(ZipEntry(workbook, "xl/worksheets/sheet1.xml").c_str()));
    // Keyed by cell reference, such as "B2", so that the checks can name cells directly.
    std::map<std::string, pugi::xml_node> cells;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node cell : row.children("c"))
            cells[cell.attribute("r").value()] = cell;
    // A cell of type "s" holds an index into the shared strings, not the text itself. Any other
    // cell gives an empty string, and an index past the end throws.
    const auto text = [&](const char* ref) {
        pugi::xml_node cell = cells[ref];
        return std::string(cell.attribute("t").value()) == "s" ? shared.at(cell.child("v").text().as_uint())
                                                               : std::string();
    };
    EXPECT_EQ(text("A1"), "Group");
    EXPECT_EQ(text("A2"), "A");
    EXPECT_EQ(text("B1"), "Name");
    EXPECT_STRNE(cells["B1"].attribute("s").value(), "") << "the header row is formatted (bold)";
    EXPECT_EQ(text("B2"), "Comma, \"quoted\"");
    EXPECT_EQ(text("B4"), "Line\nbreak <b>&amp;</b>");
    EXPECT_STREQ(cells["D2"].attribute("t").value(), "") << "money is a number";
    EXPECT_DOUBLE_EQ(cells["D2"].child("v").text().as_double(), 1234.25);
    // 1 January 2027 is serial 46388; 59 days for January and February and one more make 46448.
    EXPECT_DOUBLE_EQ(cells["C2"].child("v").text().as_double(), 46448) << "2 March 2027 as a serial date";
    EXPECT_TRUE(sheet.child("worksheet").child("cols")) << "column widths are set";
}

// A name a spreadsheet would run as a formula is written as text; numbers
// keep their sign.
TEST_F(GridExportTest, TextCellsThatWouldRunAsFormulasAreNeutralised) {
    // A leading "=", "@" or tab gets an apostrophe in front. A leading "+" or "-" gets one only
    // when the rest is not a plain number or amount, so "-$1,234.25" stays while "-2+3+cmd..." is
    // changed. An "=" further inside does not count.
    const struct {
        const char* Name;
        const char* Written;
    } cases[] = {
        {"=HYPERLINK(\"http://x.test\",\"pay\")", "'=HYPERLINK(\"http://x.test\",\"pay\")"},
        {"+1 555 0142 =1+1", "'+1 555 0142 =1+1"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"\t=1+1", "'\t=1+1"},
        {"-12.50", "-12.50"},
        {"+3", "+3"},
        {"-$1,234.25", "-$1,234.25"},
        {"Plain = fine", "Plain = fine"},
    };
    for (const auto& c : cases) {
        model_.item(0, kNameColumn)->setText(c.Name);
        ExportGrid(grid_, GridExportTargetOf(PathOf("report.csv")));
        // Item 0 is in group B, behind the header and the one row of group A, so its name is in
        // rows[2].
        const auto rows = ParseCsv(ReadAll(PathOf("report.txt")));
        ASSERT_EQ(rows.size(), 4u) << c.Name;
        EXPECT_EQ(rows[2][1], c.Written) << c.Name;
    }
}

// A workbook cell holds at most 32,767 characters: a longer text is never
// dropped from the workbook; the export is refused with a message naming the
// cell, and the other formats keep it whole.
TEST_F(GridExportTest, ATextLongerThanAWorkbookCellHoldsRefusesTheWorkbook) {
    const QString fits(32767, QLatin1Char('a'));
    // Ends in a letter of its own, so finding the whole text also shows that its last character
    // was kept.
    const QString tooLong = QString(32767, QLatin1Char('b')) + QStringLiteral("c");
    model_.item(0, kNameColumn)->setText(fits);
    ExportGrid(grid_, GridExportTargetOf(PathOf("fits.xlsx")));
    EXPECT_NE(ZipEntry(PathOf("fits.xlsx"), "xl/sharedStrings.xml").find(fits.toStdString()), std::string::npos);

    model_.item(0, kNameColumn)->setText(tooLong);
    try {
        ExportGrid(grid_, GridExportTargetOf(PathOf("long.xlsx")));
        ADD_FAILURE() << "the cell was dropped";
    } catch (const Exception& error) {
        const std::string message = error.what();
        // Rows are counted as in the sheet: the header is 1, the row of group A is 2, and item 0
        // comes third.
        EXPECT_NE(message.find("row 3 of column \"Name\""), std::string::npos) << message;
        EXPECT_NE(message.find("32767 characters"), std::string::npos) << message;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("long.xlsx"))));
    // The one file is fits.xlsx from the first export.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
    ExportGrid(grid_, GridExportTargetOf(PathOf("long.csv")));
    EXPECT_NE(ReadAll(PathOf("long.txt")).find(tooLong.toStdString()), std::string::npos);
}

// The folder "missing" does not exist, so no target file can be created in it. The final listing
// includes folders and hidden entries, and so also shows that the export did not create the
// folder.
TEST_F(GridExportTest, AFailedExportRaisesAndLeavesNoFile) {
    for (const char* name : {"missing/report.csv", "missing/report.xls", "missing/report.html"}) {
        EXPECT_THROW(ExportGrid(grid_, GridExportTargetOf(PathOf(name))), Exception) << name;
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(GridExportTest, TheChosenFileIsWrittenAndACancelWritesNothing) {
    // The hook supplies the chosen path in place of a dialog; an empty path counts as a cancel.
    SetGridExportFileHook([] { return std::string(); });
    EXPECT_FALSE(ExportGridToChosenFile(nullptr, grid_));
    SetGridExportFileHook([this] { return PathOf("chosen.html"); });
    EXPECT_TRUE(ExportGridToChosenFile(nullptr, grid_));
    // The hook outlives the test unless cleared, and the one set above holds a pointer to this
    // fixture.
    SetGridExportFileHook({});
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathOf("chosen.html"))));
}

} // namespace
