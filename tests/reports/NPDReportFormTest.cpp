// The weekly market-research report's dialog against the in-process package
// (last week's invoices), the scheduling service (category numbers and the
// submission) and the tests' FTP server: the file that arrives, the
// settings written only after a successful submission, the failures that
// keep the dialog open, and the checks before anything is sent.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unzip.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/fMainCommands.h"
#include "reports/fNPDReport.h"
#include "sales/core/QBNPDReport.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/FtpStandIn.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// The tests point the program at an FTP server of their own through a configuration file, fill a
// TNPDReportForm and call its click handlers directly, then look at the uploaded file, the
// server's log, the settings, the service call counts and the collected messages. SetUp fixes the
// program's clock, catches opened addresses and reported errors, and writes two invoices into the
// company file with plain SQL. StartFtp runs before a form is made, because the dialog's warning
// and its upload depend on the configuration it writes. TearDown puts the shared hooks back.
std::vector<std::string> SplitString(const std::string& text, char separator) {
    // Starting with one empty part makes n separators give n + 1 parts: "a||" gives "a", "" and
    // "", and an empty text gives one empty part. The field counts below rely on empty fields
    // being kept.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The one entry of a zip file: its name and bytes.
std::pair<std::string, std::string> ZipEntry(const std::string& zip) {
    // The open gives null for a missing file as well as for one that is not a zip. The name "(no
    // zip)" then makes the caller's comparison fail with a readable reason.
    unzFile file = unzOpen64(zip.c_str());
    if (!file)
        return {"(no zip)", ""};
    char name[256] = {0};
    unz_file_info64 info{};
    unzGoToFirstFile(file);
    unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string data;
    unzOpenCurrentFile(file);
    char buffer[4096];
    // The read returns 0 at the end of the entry and a negative number on an error, so both end
    // the loop.
    for (int n; (n = unzReadCurrentFile(file, buffer, sizeof buffer)) > 0;)
        data.append(buffer, static_cast<std::size_t>(n));
    unzCloseCurrentFile(file);
    unzClose(file);
    return {name, data};
}

class NPDReportFormTest : public SalesPackageTest {
protected:
    void SetUp() override {
        // The base set-up goes first, because the SQL below works on companyFile_, which comes
        // from the base class.
        SalesPackageTest::SetUp();
        // This clock decides the date in the report's last line: the Sunday before 10 January 2007
        // is the 7th, which appears there as 01072007. The invoices do not follow it; their dates
        // come from SQLite's real clock.
        CommandSeams().Now = [] { return ISOToDateTime("2007-01-10T15:30:00"); }; // a Wednesday
        // Returning true reports success to the caller while the address is only recorded, so no
        // browser starts.
        CommandSeams().OpenUrl = [this](const std::string& url) {
            urls_.push_back(url);
            return true;
        };
        // Errors that would reach the user are collected here. The hook holds this fixture's
        // address, so TearDown has to remove it.
        SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
        // Last week's sales (by the package's clock): GTO-938 twice, the amplifier once.
        Sql("DELETE FROM txns WHERE txn_type = 'Invoice'");
        // Audio is the top level, with Speakers below it. GTO-938 sits under Speakers, but the
        // amplifier sits directly under Audio, so that its parent and its top level are the same
        // item.
        Sql("INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, sales_desc, "
            "sales_price_cents, quantity_on_hand, time_created, time_modified, edit_sequence) VALUES "
            "('T-1', 'Inventory', 'Audio', 'Audio', NULL, 0, '', NULL, 0, " +
            kStamp + "), ('P-1', 'Inventory', 'Speakers', 'Audio:Speakers', 'T-1', 1, '', NULL, 0, " + kStamp +
            "), ('I-1', 'Inventory', 'GTO-938', 'Audio:Speakers:GTO-938', 'P-1', 2, '6x9 coaxial', 9999, 5, " + kStamp +
            "), ('I-2', 'Inventory', 'Amplifier', 'Audio:Amplifier', 'T-1', 1, 'Four channels', 25000, 1, " + kStamp +
            ")");
        // The amount is the line's total in cents: 2 x 9999 = 19998.
        Invoice("X-1", "I-1", 2, 19998);
        Invoice("X-2", "I-2", 1, 25000);
    }
    // The hooks capture this object, so they are reset before it goes away. The configuration
    // variable is put back when StartFtp saved an earlier value.
    void TearDown() override {
        SetExceptionReporter({});
        CommandSeams() = TCommandSeams();
        if (!oldConfig_.empty())
            setenv("TORVANE_CONFIG", oldConfig_.c_str(), 1);
        SalesPackageTest::TearDown();
    }

    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        // The assertion leaves this helper only; the calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(sqlite3_open(companyFile_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    void Invoice(const std::string& id, const std::string& item, int quantity, int cents) {
        // "weekday 0" moves forward to Sunday, or stays if today is one, and 11 days back from
        // there is the Wednesday of the previous Monday-to-Sunday week. From Wednesday 10 January
        // 2007 that goes to the 14th and then to the 3rd. The customer is whichever row comes
        // first; with no customers the SELECT would insert no invoice.
        Sql("INSERT INTO txns (txn_id, txn_type, txn_number, txn_date, customer_list_id, time_created, "
            "time_modified, edit_sequence) SELECT '" +
            id + "', 'Invoice', 900, date('now', 'localtime', 'weekday 0', '-11 days'), list_id, " + kStamp +
            " FROM customers LIMIT 1");
        Sql("INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, quantity, amount_cents) VALUES ('" +
            id + "', 0, 'L-" + id + "', '" + item + "', " + std::to_string(quantity) + ", " + std::to_string(cents) +
            ")");
    }

    // The FTP server the configuration names.
    // With tls the server speaks only FTP over TLS and the configuration
    // names its certificate; without, the configuration allows plain FTP
    // unless told not to.
    void StartFtp(bool refuseDelete = false, bool allowPlain = true, bool tls = false) {
        ftp_ = std::make_unique<TFtpStandIn>("npd-user", "npd-pass", refuseDelete, tls);
        const std::string config = Home().Path() + "npd-" + std::to_string(ftp_->Port()) + ".conf";
        // The base configuration is copied and the FTP settings are added after it, so
        // torvane.conf itself stays as it was. The stream is a temporary, closed at the end of the
        // statement, so the file is complete before the variable names it.
        std::ofstream(config) << ReadAll(Home().Path() + "torvane.conf") << "\nNPDFtpHost = 127.0.0.1:" << ftp_->Port()
                              << "\nNPDRetailerHost = retail.example.test\n"
                              << (allowPlain ? "NPDAllowPlainFtp = yes\n" : "")
                              << (tls ? "NPDFtpCAFile = " + ftp_->CertificateFile() + "\n" : std::string());
        // Tests that loop call this several times. Only the first value found is kept, since later
        // calls would see a configuration written here.
        if (oldConfig_.empty() && std::getenv("TORVANE_CONFIG"))
            oldConfig_ = std::getenv("TORVANE_CONFIG");
        setenv("TORVANE_CONFIG", config.c_str(), 1);
    }

    // Gives a form ready to submit, with the user name and default password the FTP server was
    // started with. The store count of 3 differs from the dialog's default of 1, so it can be
    // recognised in the report and in the settings. The store number and the passive box keep
    // their defaults.
    std::unique_ptr<TNPDReportForm> Form(const QString& id = "123", const QString& password = "npd-pass") {
        auto form = std::make_unique<TNPDReportForm>(nullptr, 129, QStringLiteral("A report is ready for submission"));
        form->NPDIdEdit()->setText(id);
        form->UsernameEdit()->setText(QStringLiteral("npd-user"));
        form->PasswordEdit()->setText(password);
        form->StoreCountEdit()->setValue(3);
        return form;
    }

    // Values for three columns at once, time_created, time_modified and edit_sequence, so the
    // column lists above must end with these three in this order.
    const std::string kStamp = "'2020-01-01T00:00:00', '2020-01-01T00:00:00', '1'";
    std::unique_ptr<TFtpStandIn> ftp_;
    // Empty means that no earlier TORVANE_CONFIG has been saved.
    std::string oldConfig_;
    // Filled by the exception reporter over the whole test, so a loop that expects a certain
    // number of messages clears it on each pass.
    std::vector<std::string> errors_;
    std::vector<std::string> urls_;
};

TEST_F(NPDReportFormTest, TheReportArrivesZippedAndTheSubmissionIsRecorded) {
    struct Server {
        bool RefuseDelete;
        bool Tls;
    };
    // The TLS server runs with plain FTP not allowed, so that pass cannot succeed by falling back
    // to an unencrypted upload.
    for (const Server server : {Server{false, false}, Server{true, false}, Server{false, true}}) {
        const bool refuseDelete = server.RefuseDelete;
        SCOPED_TRACE(refuseDelete ? "deletion refused" : "deletion allowed");
        SCOPED_TRACE(server.Tls ? "FTP over TLS" : "plain FTP");
        StartFtp(refuseDelete, !server.Tls, server.Tls);
        const std::string remote = ftp_->Root() + "data.in/SALE123.zip";
        // An older file under the same name gives the deletion something to remove. Where deletion
        // is refused, the upload has to replace it; if this text were still there, ZipEntry would
        // answer "(no zip)".
        std::ofstream(remote) << "last week's older report";
        ClearCalls();
        dialogs_->Clear();
        // Emptied on each pass, so that finding "123" afterwards proves that this pass wrote it.
        Settings().WriteString(kNPDIdSetting, "");

        auto form = Form();
        form->SubmitButtonClick();
        // Stops here with the reported message, which explains more than the missing file would.
        ASSERT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_EQ(form->result(), QDialog::Accepted);

        const auto [entry, text] = ZipEntry(remote);
        EXPECT_EQ(entry, "SALE123.txt");
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Each step cuts one line at its CR LF and moves past the two characters. The start
        // reaches the text's end only when the last line is terminated too, which the next check
        // uses.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        // Has to stop the test on failure, because the lines are indexed below.
        ASSERT_EQ(lines.size(), 3u) << text;
        // The items in the package's order (by full name); numbers from the
        // service: the amplifier's parent and top level are one category.
        const std::vector<std::string> amplifier = SplitString(lines[0], '|');
        const std::vector<std::string> speakers = SplitString(lines[1], '|');
        ASSERT_EQ(amplifier.size(), 18u);
        ASSERT_EQ(speakers.size(), 18u);
        // The first two fields are numbers handed out by the service, so they are compared by
        // their relations further down. The other 16 are fixed: for the speakers 2 sold, 9999 and
        // 19998 cents, and 5 on hand, as SetUp stored them.
        EXPECT_EQ(std::vector<std::string>(speakers.begin() + 2, speakers.end()),
                  SplitString("|6x9 coaxial||GTO-938||2|9999|19998|5||IL|US|1|62704|Audio|Speakers", '|'));
        EXPECT_EQ(std::vector<std::string>(amplifier.begin() + 2, amplifier.end()),
                  SplitString("|Four channels||Amplifier||1|25000|25000|1||IL|US|1|62704|Audio|Audio", '|'));
        // The first field is the top level's number and the second the parent's. Both are Audio
        // for the amplifier; the speakers share the first but have Speakers as the second.
        EXPECT_FALSE(amplifier[0].empty());
        EXPECT_EQ(amplifier[1], amplifier[0]);
        EXPECT_EQ(speakers[0], amplifier[0]);
        EXPECT_FALSE(speakers[1].empty());
        EXPECT_NE(speakers[1], speakers[0]);
        // The Id 123, the date 01072007, the number of item lines and the store count from the
        // form, run together without separators.
        EXPECT_EQ(lines[2], "12301072007RECORDCOUNT=2DOORCOUNT=3");

        const std::string log = ftp_->Log();
        // The deletion must be tried before the upload, even where the server refuses it. A log
        // without the DELE gives npos, the largest value, and fails the check.
        EXPECT_LT(log.find("DELE SALE123.zip"), log.find("STOR SALE123.zip")) << log;
        if (server.Tls) {
            // The data connection has to be protected before the file goes over it.
            EXPECT_LT(log.find("PROT P"), log.find("STOR SALE123.zip")) << log;
        }
        // One request covers the categories of both items.
        EXPECT_EQ(Calls("MapIdsToNumbers"), 1);
        EXPECT_EQ(Calls("AddNPDSubmission"), 1);

        const std::vector<std::string> contents = dialogs_->Contents();
        const std::vector<std::string> expected = {
            "Your NPD report for the previous week is being generated. Please wait.",
            "Your NPD report for the previous week is being uploaded. Please wait.",
            "Report submitted successfully. Thank you!"};
        for (const std::string& content : expected)
            EXPECT_NE(std::find(contents.begin(), contents.end(), content), contents.end()) << content;

        // The settings, the user name and password sealed.
        EXPECT_EQ(Settings().ReadString(kNPDIdSetting, ""), "123");
        // Three views of one secret: the stored text is not the password, it has the sealed form,
        // and reading it through ReadStoredSecret gives the password back.
        EXPECT_NE(Settings().ReadString(kNPDPasswordSetting, ""), "npd-pass");
        EXPECT_TRUE(IsSealedString(Settings().ReadString(kNPDPasswordSetting, "")));
        EXPECT_EQ(ReadStoredSecret(Settings(), kNPDUsernameSetting), "npd-user");
        EXPECT_EQ(ReadStoredSecret(Settings(), kNPDPasswordSetting), "npd-pass");
        EXPECT_EQ(Settings().ReadInteger(kNPDStoreCountSetting, 0), 3);
        EXPECT_EQ(Settings().ReadInteger(kNPDStoreNumberSetting, 0), 1);
        EXPECT_TRUE(Settings().ReadBool(kNPDPassiveSetting, false));

        // A second dialog opens with what was stored.
        TNPDReportForm again(nullptr, 129, QString());
        EXPECT_EQ(again.NPDIdEdit()->text(), "123");
        EXPECT_EQ(again.UsernameEdit()->text(), "npd-user");
        EXPECT_EQ(again.PasswordEdit()->text(), "npd-pass");
        EXPECT_EQ(again.PasswordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(again.StoreCountEdit()->value(), 3);
    }
}

// Plain FTP is off unless torvane.conf allows it, and the dialog warns while
// it is on.
TEST_F(NPDReportFormTest, WithoutTLSTheReportIsNotSentUnlessAllowedAndTheDialogWarns) {
    for (const bool allowPlain : {false, true}) {
        SCOPED_TRACE(allowPlain ? "allowed" : "not allowed");
        // Neither pass uses TLS; what changes is whether the configuration permits plain FTP.
        StartFtp(false, allowPlain);
        ClearCalls();
        errors_.clear();
        auto form = Form();
        // The form is never shown here, so isVisible would be false in both passes. isVisibleTo
        // tells whether the label would appear once the form is shown.
        EXPECT_EQ(form->PlainFtpWarning()->isVisibleTo(form.get()), allowPlain);
        form->SubmitButtonClick();
        EXPECT_EQ(errors_.empty(), allowPlain);
        EXPECT_EQ(std::filesystem::exists(ftp_->Root() + "data.in/SALE123.zip"), allowPlain);
        // The refusal has to come before the login, so that the password does not cross an
        // unencrypted connection.
        EXPECT_EQ(ftp_->Log().find("PASS") != std::string::npos, allowPlain) << ftp_->Log();
        EXPECT_EQ(Calls("AddNPDSubmission"), allowPlain ? 1 : 0);
    }
}

TEST_F(NPDReportFormTest, AFailureKeepsTheDialogOpenAndRecordsAndWritesNothing) {
    StartFtp();
    // Different from the 3 that Form enters, so a settings write after a failure would show.
    Settings().WriteInteger(kNPDStoreCountSetting, 7);
    struct TCase {
        const char* Name;
        std::function<void()> Break;
        QString Password;
    };
    const TCase cases[] = {
        {"wrong FTP password", [] {}, "wrong-pass"},
        {"the package refuses the report",
         [this] { books_->Package().InjectError("GeneralSummaryReportQueryRq", 3100, "The report failed."); },
         "npd-pass"},
        {"the service fails", [this] { Dispatcher().InjectFault("EROServerError", "The service is resting."); },
         "npd-pass"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        errors_.clear();
        ClearCalls();
        // The fault is set up just before the form is made and submitted, so it meets this case's
        // submission.
        c.Break();
        auto form = Form("123", c.Password);
        form->SubmitButtonClick();
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_NE(form->result(), QDialog::Accepted);
        // The user must be able to correct the entry and submit again.
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(Calls("AddNPDSubmission"), 0);
        EXPECT_EQ(Settings().ReadString(kNPDIdSetting, ""), "");
        EXPECT_EQ(Settings().ReadInteger(kNPDStoreCountSetting, 0), 7);
        // The message is shown to the user, so it must not repeat the password that was typed.
        for (const std::string& error : errors_)
            EXPECT_EQ(error.find("wrong-pass"), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(ftp_->Root() + "data.in/SALE123.zip"));
    // Shows that the first case failed at the server's login and not earlier.
    EXPECT_NE(ftp_->Log().find("LOGIN-FAILED"), std::string::npos);
}

TEST_F(NPDReportFormTest, EmptyFieldsAndAnIdThatCannotNameAFileAreRefusedFirst) {
    StartFtp();
    struct TCase {
        QString Id, User, Password;
        const char* Warning;
        const char* Focused;
    };
    // Blanks count as empty, and with everything empty the Id is reported first. The Id becomes
    // part of the file name, as in SALE123.zip, so "../123" would bring a path into it.
    const TCase cases[] = {
        {"   ", "npd-user", "npd-pass", "Please specify a value for NPD Id.", "NPDIdEdit"},
        {"123", " ", "npd-pass", "Please specify a value for username.", "UsernameEdit"},
        {"123", "npd-user", "", "Please specify a value for password.", "PasswordEdit"},
        {"", "", "", "Please specify a value for NPD Id.", "NPDIdEdit"},
        {"../123", "npd-user", "npd-pass", "The NPD Id may hold only letters, digits, \"_\" and \"-\".", "NPDIdEdit"},
        {"12 3", "npd-user", "npd-pass", "The NPD Id may hold only letters, digits, \"_\" and \"-\".", "NPDIdEdit"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Warning);
        dialogs_->Clear();
        ClearCalls();
        auto form = Form(c.Id, c.Password);
        form->UsernameEdit()->setText(c.User);
        // Qt has a focus widget only while one of the program's windows is active, so the form has
        // to be shown before the focus can be checked.
        ASSERT_TRUE(ShowAndActivate(*form));
        form->SubmitButtonClick();
        // Comparing the whole list also proves that a single warning appears, even when several
        // fields are wrong.
        EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{c.Warning});
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "",
                  c.Focused);
        EXPECT_EQ(Calls("MapIdsToNumbers"), 0);
        EXPECT_TRUE(RequestTexts("GeneralSummaryReportQueryRq").empty());
    }
    // Checked after the loop, so it covers all the cases: none of them left a trace at the FTP
    // server.
    EXPECT_EQ(ftp_->Log(), "");
}

TEST_F(NPDReportFormTest, OpensWithTheDefaultsAndTheLinkOpensTheFirmsPage) {
    StartFtp();
    TNPDReportForm form(nullptr, 129, QStringLiteral("A report is ready for submission"));
    EXPECT_EQ(form.windowTitle(), "Submit NPD Report");
    EXPECT_EQ(form.NPDIdEdit()->text(), "");
    EXPECT_EQ(form.StoreCountEdit()->value(), 1);
    EXPECT_EQ(form.StoreCountEdit()->minimum(), 1);
    EXPECT_EQ(form.StoreNumberEdit()->value(), 1);
    EXPECT_TRUE(form.PassiveCheckbox()->isChecked());
    EXPECT_EQ(form.findChild<QLabel*>("HeaderLabel")->text(), "A report is ready for submission");
    // The host in the address is the NPDRetailerHost that StartFtp wrote into the configuration.
    form.LearnLabelClick();
    EXPECT_EQ(urls_, std::vector<std::string>{"https://retail.example.test/corpServlet?nextpage=retailer_s.html"});

    form.NPDIdEdit()->setText("P-4410");
    form.UsernameEdit()->setText("shop");
    form.PasswordEdit()->setText("secret");
    ASSERT_TRUE(ShowAndActivate(form));
    EXPECT_FALSE(SaveWidgetShot(form, "npd-report-dialog").empty());

    // The fields were filled in above, so the empty setting afterwards shows that cancelling
    // stores nothing.
    form.CancelButton()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Settings().ReadString(kNPDIdSetting, ""), "");
}

} // namespace
} // namespace torvane::test
