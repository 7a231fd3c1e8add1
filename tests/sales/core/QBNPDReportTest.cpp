// The weekly market-research report: the request it sends, the rows read
// from a sales-by-item answer, the rows enriched from the items and the
// shop's address, the category numbers, the lines and the trailer; then the
// file, zip and FTP steps against the tests' FTP server.
#include <gtest/gtest.h>
#include <unzip.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/net/NetClient.h"
#include "sales/core/NPDSubmission.h"
#include "sales/core/QBNPDReport.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "tests/sales/core/RecordingPackage.h"
#include "tests/support/FtpStandIn.h"
#include "tests/support/TestHome.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

using test::Answer;

// The name is the part after the last colon: "Audio:Speakers:GTO-938" gives "GTO-938", and a full
// name without a colon is used whole. The texts go in unescaped, so they must already be valid
// XML.
std::string Item(const std::string& id, const std::string& fullName, const std::string& extra = "") {
    const std::size_t colon = fullName.rfind(':');
    const std::string name = colon == std::string::npos ? fullName : fullName.substr(colon + 1);
    return "<ItemInventoryRet><ListID>" + id + "</ListID><Name>" + name + "</Name><FullName>" + fullName +
           "</FullName>" + extra + "</ItemInventoryRet>";
}

// One custom field of an item, to be passed to Item as part of extra.
std::string Ext(const std::string& name, const std::string& value) {
    return "<DataExtRet><OwnerID>0</OwnerID><DataExtName>" + name + "</DataExtName><DataExtValue>" + value +
           "</DataExtValue></DataExtRet>";
}

// Column 2 is the quantity and column 3 the amount, both as text, so a test can pass something
// that is no number. The fixed 12.5 in column 4 appears in none of the expected lines.
std::string DataRow(const std::string& name, const std::string& quantity, const std::string& amount) {
    return "<DataRow rowNumber=\"1\"><RowData rowType=\"item\" value=\"" + name + "\" /><ColData colID=\"1\" value=\"" +
           name + "\" /><ColData colID=\"2\" value=\"" + quantity + "\" /><ColData colID=\"3\" value=\"" + amount +
           "\" /><ColData colID=\"4\" value=\"12.5\" /></DataRow>";
}

std::string Report(const std::string& rows) {
    return Answer("GeneralSummaryReportQueryRs",
                  "<ReportRet><ReportTitle>Sales by Item Summary</ReportTitle><ReportData>" + rows +
                      "</ReportData></ReportRet>");
}

// The package: the company with its address, the items, and the report.
class TReportPackage : public IQBLocalPackage {
public:
    // Picks the answer by looking for the request's element name. Anything that is neither the
    // company nor the item query gets the report, so a new kind of request would be answered with
    // it too. The request is recorded first, so the tests can count what was sent.
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        requests.push_back(request);
        // State and country are put in when the request comes, so a test can change them between
        // builds.
        if (request.find("<CompanyQueryRq") != std::string::npos)
            return Answer("CompanyQueryRs", "<CompanyRet><CompanyName>Loud Cars</CompanyName><Address><Addr1>1 Main"
                                            "</Addr1><City>Springfield</City><State>" +
                                                state + "</State><PostalCode>62701</PostalCode><Country>" + country +
                                                "</Country></Address></CompanyRet>");
        if (request.find("<ItemQueryRq") != std::string::npos)
            return Answer("ItemQueryRs", items);
        return report;
    }
    std::vector<std::string> requests;
    std::string items, report, state = "IL", country = "United States";
};

// Numbers from the test instead of the scheduling service: 100 + position.
class TTestReport : public TQBNPDReport {
public:
    // One entry for each call, even for an empty list, which lets a test see both the ids and how
    // often they were asked for.
    std::vector<std::vector<std::string>> asked;

protected:
    // The numbers follow the order of the ids: {"P1", "T1"} gives 101 for P1 and 102 for T1.
    std::vector<std::int32_t> MapIdsToNumbers(const std::vector<std::string>& ids) override {
        asked.push_back(ids);
        std::vector<std::int32_t> numbers;
        for (std::size_t i = 0; i < ids.size(); ++i)
            numbers.push_back(static_cast<std::int32_t>(101 + i));
        return numbers;
    }
};

class NPDReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration outlasts the fixture object, so TearDown has to take it back or the
        // next test would find this package.
        RegisterQBLocalPackage(package_);
        connection_.SetConnectionString("ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Shop.qbw\"");
        // The full names make the tree: T1 is the parent of P1 and I2, P1 is the parent of I1, and
        // I3 stands alone at the top. I1 has both a Make and a Brand, to show which one reaches
        // the line.
        package_->items =
            Item("T1", "Audio") + Item("P1", "Audio:Speakers") +
            Item("I1", "Audio:Speakers:GTO-938",
                 "<SalesDesc>6x9 speakers | coaxial</SalesDesc><SalesPrice>99.99</SalesPrice><QuantityOnHand>7"
                 "</QuantityOnHand>" +
                     Ext("Make", "Tonewell") + Ext("Brand", "ignored") + Ext("SKU", "GT938") + Ext("UPC", "0123")) +
            Item("I2", "Audio:Amplifier", "<SalesPrice>250.00</SalesPrice>" + Ext("Manufacturer", "Ampco")) +
            Item("I3", "Gift Card");
        // The report is given the address of connection_, which is declared before it and so is
        // destroyed after it.
        report_.SetConnection(&connection_);
        report_.SetNPDId("123");
        // Comes out as DOORCOUNT in the trailer, while the store number below goes into the item
        // lines.
        report_.SetStoreCount(3);
        report_.SetStoreNumber(4);
        report_.SetWeekEndDate(ISOToDateTime("2007-01-07"));
    }
    void TearDown() override { RegisterQBLocalPackage(nullptr); }

    // Text after the last CR LF is not returned but makes the check fail: "a\r\nb" gives one line,
    // with start at 3 and the size at 4.
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return lines;
    }

    std::shared_ptr<TReportPackage> package_ = std::make_shared<TReportPackage>();
    TQBConnection connection_;
    TTestReport report_;
};

TEST_F(NPDReportTest, BuildsOneLinePerItemRowAndTheTrailer) {
    // One row of each kind the answer can hold. Only the four data rows of type item give lines;
    // the text, subtotal, account and total rows must not be counted.
    package_->report = Report(
        "<TextRow rowNumber=\"1\" value=\"Audio\" />" + DataRow("GTO-938", "2", "199.98") +
        DataRow("Amplifier", "1", "250.00") + DataRow("Gift Card", "3", "75") + DataRow("Old Stock", "1", "9.999") +
        "<SubtotalRow rowNumber=\"5\"><RowData rowType=\"item\" value=\"Audio\" /><ColData colID=\"2\" value=\"3\" />"
        "</SubtotalRow>"
        "<DataRow><RowData rowType=\"account\" value=\"Income\" /><ColData colID=\"2\" value=\"9\" /></DataRow>"
        "<TotalRow><RowData rowType=\"total\" value=\"TOTAL\" /><ColData colID=\"2\" value=\"7\" /></TotalRow>");
    const std::string text = report_.Build();

    // The request exactly as written, sent after the company probe and the item fill.
    EXPECT_EQ(std::count(package_->requests.begin(), package_->requests.end(), TQBNPDReport::RequestText()), 1);
    // Spelled out in full, because the count above compares with RequestText() itself and would
    // not notice a change in it.
    EXPECT_EQ(TQBNPDReport::RequestText(),
              "<?xml version=\"1.0\" ?><?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
              "<GeneralSummaryReportQueryRq><GeneralSummaryReportType>SalesByItemSummary</GeneralSummaryReportType>"
              "<ReportDateMacro>LastWeek</ReportDateMacro></GeneralSummaryReportQueryRq></QBXMLMsgsRq></QBXML>");

    const std::vector<std::string> lines = Lines(text);
    // The first two fields are the top level's number and then the parent's, so GTO-938 under P1
    // and T1 starts with 102|101. Prices and amounts are in cents, with a part of a cent dropped:
    // 9.999 gives 999 and not 1000. The unlisted item also lacks the state, country, store number
    // and postal code. The trailer is the id 123, the date as 01072007 and the two counts.
    const std::vector<std::string> expected = {
        // Numbers: parent first, then top level, each id once.
        "102|101|GT938|6x9 speakers | coaxial|Tonewell|GTO-938|0123|2|9999|19998|7||IL|US|4|62701|Audio|Speakers",
        "102|102|||Ampco|Amplifier||1|25000|25000|0||IL|US|4|62701|Audio|Audio",
        "|||||Gift Card||3|0|7500|0||IL|US|4|62701||",
        // An item that is not in the list keeps its name, quantity and amount.
        "0|0||||Old Stock||1|0|999|0||||0|||",
        "12301072007RECORDCOUNT=4DOORCOUNT=3",
    };
    EXPECT_EQ(lines, expected);
    // One call for the whole report. T1 is listed once although both I1 and I2 lie under it, and
    // Gift Card adds nothing, having no parent.
    EXPECT_EQ(report_.asked, (std::vector<std::vector<std::string>>{{"P1", "T1"}}));

    TQBNPDRow& first = *report_.Rows().Items(0);
    EXPECT_EQ(first.TopLevelId, "T1");
    EXPECT_EQ(first.ParentId, "P1");
    EXPECT_EQ(first.Quantity, 2);
    EXPECT_EQ(first.Amount, 19998);

    // A second build reuses the item list and asks for the report again.
    const std::size_t before = package_->requests.size();
    EXPECT_EQ(report_.Build(), text);
    // The one new request is the report, so neither the company nor the items are asked for again.
    EXPECT_EQ(package_->requests.size(), before + 1);
}

TEST_F(NPDReportTest, AnAnswerWithoutReportDataGivesTheTrailerAlone) {
    // In turn: an empty response element, a report without its data, and no response element at
    // all.
    for (const std::string& answer :
         {Answer("GeneralSummaryReportQueryRs", ""),
          Answer("GeneralSummaryReportQueryRs", "<ReportRet><ReportTitle>x</ReportTitle></ReportRet>"),
          std::string("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs></QBXMLMsgsRs></QBXML>")}) {
        package_->report = answer;
        EXPECT_EQ(report_.Build(), "12301072007RECORDCOUNT=0DOORCOUNT=3\r\n");
    }
    // The service is asked also when there is no id.
    EXPECT_EQ(report_.asked.back(), std::vector<std::string>{});
}

TEST_F(NPDReportTest, AQuantityOrAmountThatIsNoNumberFailsTheBuild) {
    package_->report = Report(DataRow("GTO-938", "two", "1.00"));
    EXPECT_THROW(report_.Build(), EConvertError);
    // A comma is not taken as a decimal separator.
    package_->report = Report(DataRow("GTO-938", "2", "1,00"));
    EXPECT_THROW(report_.Build(), EConvertError);
    // A part quantity is rounded.
    package_->report = Report(DataRow("GTO-938", "1.6", "1.00"));
    report_.Build();
    // 1.6 becomes 2, whereas a part of a cent in an amount is dropped.
    EXPECT_EQ(report_.Rows().Items(0)->Quantity, 2);
}

TEST_F(NPDReportTest, TheShopsCountryAndStateAsTheLinesShowThem) {
    struct TCase {
        const char* Country;
        const char* State;
        const char* Expected; // positions 13 and 14
    };
    // A state is kept, in its own case, only if it has two characters: "il" stays, while
    // "Illinois" and "I" leave the field empty. The country field is either US or empty, and "a"
    // counts as US.
    const TCase cases[] = {
        {"United States", "IL", "IL|US"},
        {"U.S.", "il", "il|US"},
        {"usa", "Illinois", "|US"},
        {"US", "", "|US"},
        {"Canada", "ON", "ON|"},
        {"", "IL", "IL|"},
        {"a", "IL", "IL|US"},
        {"United Kingdom", "I", "|"},
    };
    // Amplifier has no quantity on hand, which gives the 0 and the empty field that the search
    // below expects before the state.
    package_->report = Report(DataRow("Amplifier", "1", "1"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Country);
        package_->country = c.Country;
        package_->state = c.State;
        // A new report each time, because one that has built before does not ask for the company
        // again and would keep the first address. Its store number is not set and shows as 0.
        TTestReport report;
        report.SetConnection(&connection_);
        const std::string line = Lines(report.Build()).front();
        // The fields on both sides are part of the search, so an empty state or country is pinned
        // to its place: Canada has to give "|0||ON||0|62701|".
        EXPECT_NE(line.find(std::string("|0||") + c.Expected + "|0|62701|"), std::string::npos) << line;
    }
}

// The file is one record a line: a line break inside a text (an item name
// from the package) becomes a blank; a "|" stays as it is.
TEST(NPDReportValues, ALineBreakInsideATextStaysOnItsRecordsLine) {
    TQBNPDRow row;
    // Each break character becomes one blank, so CR LF leaves two; that keeps the length of the
    // text.
    row.ItemName = "Two\r\nlines\nand | more";
    row.Description = "carriage\rreturn";
    const std::string line = row.Line();
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_NE(line.find("|Two  lines and | more|"), std::string::npos) << line;
    EXPECT_NE(line.find("|carriage return|"), std::string::npos) << line;
}

TEST(NPDReportValues, IdsAndTrailer) {
    // Letters, digits, "-" and "_" pass. The id becomes part of a file name, so separators, dots,
    // blanks and characters outside ASCII are refused.
    for (const char* good : {"123", "P-4410", "shop_7"})
        EXPECT_TRUE(IsValidNPDId(good)) << good;
    for (const char* bad : {"", " ", "12 3", "../x", "a/b", "a\\b", "x.y", "Größe", "a*"})
        EXPECT_FALSE(IsValidNPDId(bad)) << bad;

    EXPECT_EQ(NPDTrailer("123", ISOToDateTime("2007-01-07"), 2, 3), "12301072007RECORDCOUNT=2DOORCOUNT=3");
    // A port may follow the host. A slash, an "@" or a blank would change which part of the URL is
    // the host, so those throw.
    EXPECT_EQ(NPDFolderUrl("ftp.example.test:2121"), "ftp://ftp.example.test:2121/data.in/");
    for (const char* bad : {"", "a/b", "user@host", "a b"})
        EXPECT_THROW(NPDFolderUrl(bad), Exception) << bad;
}

// The report's file steps run in a temporary folder of their own.
class NPDUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        // Empty stands for not set, and TearDown then removes the variable.
        oldTemp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", temp_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTemp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTemp_.c_str(), 1);
    }
    // Throws if the folder itself is gone, so it also notices a clean-up that deleted too much.
    bool TempEmpty() const { return std::filesystem::is_empty(temp_); }

    // Started before the temporary folder is changed, so its files lie elsewhere.
    test::TFtpStandIn server_{"npd-user", "npd-pass"};
    test::TempFolder tempFolder_{"torvane-npd-temp-"};
    // Has to follow tempFolder_, since members are initialized in the order they are declared.
    std::string temp_ = tempFolder_.Path();
    std::string oldTemp_;
    TNetClient client_;
};

std::string UnzipOnly(const std::string& zip, std::string& name) {
    unzFile file = unzOpen64(zip.c_str());
    // The returned text cannot equal a report, so a missing zip shows up in the caller's
    // comparison.
    if (!file)
        return "(no zip)";
    std::string data;
    EXPECT_EQ(unzGoToFirstFile(file), UNZ_OK);
    // unzip ends the name with a 0 only if it is shorter than the buffer, which holds for the
    // short names used here.
    char entry[256] = {0};
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(file, &info, entry, sizeof entry, nullptr, 0, nullptr, 0);
    name = entry;
    unzOpenCurrentFile(file);
    char buffer[4096];
    // Stops at 0, the end of the entry, and also at a negative error code; an error then shows as
    // text that is too short.
    for (int n; (n = unzReadCurrentFile(file, buffer, sizeof buffer)) > 0;)
        data.append(buffer, static_cast<std::size_t>(n));
    unzCloseCurrentFile(file);
    // A second entry in the zip fails here.
    EXPECT_EQ(unzGoToNextFile(file), UNZ_END_OF_LIST_OF_FILE);
    unzClose(file);
    return data;
}

TEST_F(NPDUploadTest, TheZipOfTheTextFileReachesTheFirmsFolderAndNothingStaysBehind) {
    const test::TFtpStandIn& server = server_;
    const std::string text = "line|1\r\n12301072007RECORDCOUNT=1DOORCOUNT=3\r\n";
    // The last flag permits sending without TLS, which this server needs; the test below leaves it
    // out to see the upload refused.
    UploadNPDReport(client_, {server.Url() + "data.in/", "npd-user", "npd-pass", true, true}, "123", text);
    std::string entry;
    // The id gives both names: SALE123.zip on the server and SALE123.txt inside it.
    EXPECT_EQ(UnzipOnly(server.Root() + "data.in/SALE123.zip", entry), text);
    EXPECT_EQ(entry, "SALE123.txt");
    EXPECT_TRUE(TempEmpty());

    // A failure (a wrong password) still deletes the folder.
    EXPECT_THROW(UploadNPDReport(client_, {server.Url() + "data.in/", "npd-user", "wrong", true, true}, "123", text),
                 ENetError);
    EXPECT_TRUE(TempEmpty());
    // An id that would leave the folder makes no file at all.
    EXPECT_THROW(
        UploadNPDReport(client_, {server.Url() + "data.in/", "npd-user", "npd-pass", true, true}, "../1", text),
        Exception);
    EXPECT_TRUE(TempEmpty());
}

// While the report is on its way its folder and files are the user's alone;
// without TLS (and without the setting that allows that) nothing is sent.
TEST_F(NPDUploadTest, TheFilesAreTheUsersAloneAndWithoutTLSNothingIsSent) {
    namespace fs = std::filesystem;
    const test::TFtpStandIn& server = server_;
    int checked = 0;
    // The files exist only during the upload, so they are looked at from the progress callback. It
    // refers to the local counter while client_ outlives this function, so nothing may use the
    // client after the test body ends.
    client_.OnProgress = [&](const TNetProgress&) {
        for (const fs::directory_entry& folder : fs::directory_iterator(temp_)) {
            // The mask leaves out the special bits, so only the permissions of owner, group and
            // others are compared: 0700 here and 0600 for the files.
            EXPECT_EQ(folder.status().permissions() & fs::perms::all, fs::perms::owner_all);
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
                EXPECT_EQ(file.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                    << file.path();
            ++checked;
        }
    };
    const std::string text = "line|1\r\n12301072007RECORDCOUNT=1DOORCOUNT=3\r\n";
    UploadNPDReport(client_, {server.Url() + "data.in/", "npd-user", "npd-pass", true, true}, "123", text);
    // Without this the test would pass even if the callback had never seen a folder.
    EXPECT_GT(checked, 0);
    // The first upload has logged its own PASS, so the search below starts after it.
    const std::size_t logged = server.Log().size();
    // The id differs from the first upload's, so the zip that one left on the server cannot be
    // mistaken for this one.
    EXPECT_THROW(UploadNPDReport(client_, {server.Url() + "data.in/", "npd-user", "npd-pass", true}, "124", text),
                 ENetError);
    EXPECT_FALSE(fs::exists(server.Root() + "data.in/SALE124.zip"));
    EXPECT_EQ(server.Log().find("PASS", logged), std::string::npos) << server.Log();
    EXPECT_TRUE(TempEmpty());
}

} // namespace
} // namespace torvane
