// Writes whose outcome the desk cannot learn at once, against the stand-in
// package: a save is never reported done with another document; an earlier
// write the package cannot tell holds back only what could collide with it
// and is settled by the user; the package answers the set statuses by their
// documented meaning.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksMessageSets.h"
#include "books/BooksPackage.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// The in-process package behind a line that drops requests before they
// reach it: a package that hangs and restarts loses them unrun.
class TDroppingLine : public IQBLocalPackage {
public:
    explicit TDroppingLine(std::shared_ptr<IQBLocalPackage> package) : package_(std::move(package)) {}
    std::string ProcessRequest(const std::string& application, const std::string& file,
                               const std::string& request) override {
        for (auto it = drops_.begin(); it != drops_.end(); ++it)
            if (request.find(it->Text) != std::string::npos) {
                // What goes on while the request is held, before it is dropped.
                const std::function<void()> meanwhile = it->Meanwhile;
                drops_.erase(it);
                if (meanwhile)
                    meanwhile();
                throw std::runtime_error("the package hung and restarted before it ran the request");
            }
        return package_->ProcessRequest(application, file, request);
    }
    // The next request holding that text is dropped (once per call), after
    // meanwhile ran.
    void Drop(const std::string& text, std::function<void()> meanwhile = {}) {
        drops_.push_back({text, std::move(meanwhile)});
    }

private:
    struct TDrop {
        std::string Text;
        std::function<void()> Meanwhile;
    };
    std::shared_ptr<IQBLocalPackage> package_;
    std::vector<TDrop> drops_;
};

// While it lives, this thread's desk is the one of that home: its journal of
// message sets and its keys are that folder's.
class TDeskHome {
public:
    explicit TDeskHome(const std::string& folder)
        : old_(std::getenv("TORVANE_HOME") ? std::getenv("TORVANE_HOME") : "") {
        ::setenv("TORVANE_HOME", folder.c_str(), 1);
    }
    ~TDeskHome() { ::setenv("TORVANE_HOME", old_.c_str(), 1); }
    TDeskHome(const TDeskHome&) = delete;
    TDeskHome& operator=(const TDeskHome&) = delete;

private:
    std::string old_;
};

class BooksUndecidedWrites : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        line_ = std::make_shared<TDroppingLine>(local_);
        RegisterQBLocalPackage(line_);
        connection_.SetConnectionString(LocalConnection());
        customerId_ = NewCustomer("Tidewater Realty");
        values_.CustomerId = customerId_;
        values_.CustomerName = "Tidewater Realty";
        values_.TransactionDate = "2026-03-02";
    }
    void TearDown() override {
        SetQBSettleQuestion({});
        SetQBSameSaleQuestion({});
        RegisterQBLocalPackage(local_);
        BooksTest::TearDown();
    }

    std::string NewCustomer(const std::string& name) {
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.CustomerName = name;
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        return customer.CustomerId;
    }

    std::unique_ptr<THeaderTransactionSaver> NewSaver() {
        return std::make_unique<THeaderTransactionSaver>(
            connection_, [this] { return LocalConnection(); }, THeaderTransactionSaver::RecordLinkFn());
    }

    static std::vector<TTransactionLine> OneLine(std::int64_t cents) {
        TTransactionLine labor;
        labor.ItemId = kLabor;
        labor.Quantity = 1;
        labor.Rate = Currency::FromRaw(cents * 100);
        labor.Amount = Currency::FromRaw(cents * 100);
        labor.TaxCodeId = kNotTaxable;
        return {labor};
    }

    // The customer's invoices in the company file: TxnID -> memo.
    std::map<std::string, std::string> Invoices(const std::string& customer = "Tidewater Realty") {
        TibqObjSearch search;
        search.QBConnectionString = LocalConnection();
        search.QueryType = 4;
        search.EntityName = customer;
        search.Search();
        std::map<std::string, std::string> invoices;
        for (int i = 0; i < search.ResultCount(); ++i) {
            pugi::xml_document ret;
            const std::string text = search.ResultAggregate(i);
            ret.load_buffer(text.data(), text.size());
            invoices[ret.document_element().child("TxnID").text().get()] =
                ret.document_element().child("Memo").text().get();
        }
        return invoices;
    }

    // The memos of the customer's invoices in the company file.
    std::multiset<std::string> InvoiceMemos(const std::string& customer = "Tidewater Realty") {
        TibqObjSearch search;
        search.QBConnectionString = LocalConnection();
        search.QueryType = 4;
        search.EntityName = customer;
        search.Search();
        std::multiset<std::string> memos;
        for (int i = 0; i < search.ResultCount(); ++i) {
            pugi::xml_document ret;
            const std::string text = search.ResultAggregate(i);
            ret.load_buffer(text.data(), text.size());
            memos.insert(ret.document_element().child("Memo").text().get());
        }
        return memos;
    }

    // An invoice the package ran for another desk (another journal).
    void AddedElsewhere(const std::string& memo) {
        const auto company = books::OpenCompanyFile(companyFile_);
        const std::string answer = local_->Package().Process(
            *company,
            QBXMLRequestText("3.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customerId_ +
                                        "</ListID></CustomerRef><TxnDate>2026-03-02</TxnDate><Memo>" + memo +
                                        "</Memo><InvoiceLineAdd><ItemRef><ListID>" + std::string(kLabor) +
                                        "</ListID></ItemRef><Quantity>1</Quantity><Rate>10.00</Rate><Amount>10.00"
                                        "</Amount><SalesTaxCodeRef><ListID>" +
                                        kNotTaxable +
                                        "</ListID></SalesTaxCodeRef></InvoiceLineAdd></InvoiceAdd>"
                                        "</InvoiceAddRq>"),
            "user:Other");
        ASSERT_NE(answer.find("statusCode=\"0\""), std::string::npos) << answer;
    }

    // Every column of the document's row and of its lines' rows, but the
    // package's own record that it was changed (when, and its edit
    // sequence).
    std::map<std::string, std::string> DocumentColumns(const std::string& txnId) {
        const auto company = books::OpenCompanyFile(companyFile_);
        std::map<std::string, std::string> columns;
        const auto read = [&](const std::string& select, const std::string& table) {
            server::TSqlStatement rows = company->Prepare(select);
            rows.Bind(1, txnId);
            for (int row = 0; rows.Step(); ++row)
                for (int i = 0; i < rows.ColumnCount(); ++i)
                    columns[table + std::to_string(row) + "." + rows.ColumnName(i)] =
                        rows.IsNull(i) ? "(null)" : rows.Text(i);
        };
        read("SELECT * FROM txns WHERE txn_id = ?1", "txns");
        read("SELECT * FROM txn_lines WHERE txn_id = ?1 ORDER BY position", "txn_lines");
        columns.erase("txns0.edit_sequence");
        columns.erase("txns0.time_modified");
        return columns;
    }

    // Another desk changes the invoice's memo.
    void ChangedElsewhere(const std::string& txnId, const std::string& memo) {
        const auto company = books::OpenCompanyFile(companyFile_);
        const std::string read = local_->Package().Process(
            *company, QBXMLRequestText("3.0", "<InvoiceQueryRq><TxnID>" + txnId + "</TxnID></InvoiceQueryRq>"),
            "user:Other");
        pugi::xml_document document;
        document.load_string(read.c_str());
        const std::string editSequence = document.select_node("//InvoiceRet/EditSequence").node().text().get();
        const std::string answer = local_->Package().Process(
            *company,
            QBXMLRequestText("3.0", "<InvoiceModRq><InvoiceMod><TxnID>" + txnId + "</TxnID><EditSequence>" +
                                        editSequence + "</EditSequence><Memo>" + memo +
                                        "</Memo></InvoiceMod></InvoiceModRq>"),
            "user:Other");
        ASSERT_NE(answer.find("statusCode=\"0\""), std::string::npos) << answer;
    }

    // The invoice's number in the company file.
    std::string RefNumberOf(const std::string& txnId) {
        const auto company = books::OpenCompanyFile(companyFile_);
        const std::string read = local_->Package().Process(
            *company, QBXMLRequestText("3.0", "<InvoiceQueryRq><TxnID>" + txnId + "</TxnID></InvoiceQueryRq>"),
            "user:Other");
        pugi::xml_document document;
        document.load_string(read.c_str());
        return document.select_node("//InvoiceRet/RefNumber").node().text().get();
    }

    std::shared_ptr<TDroppingLine> line_;
    TQBConnection connection_;
    std::string customerId_;
    THeaderDocumentValues values_;
};

// Invoice A is saved; invoice B, the same but for its memo, is lost unrun
// and so is the question about it; saved again, B is added, never answered
// with A.
TEST_F(BooksUndecidedWrites, ASaveIsNeverReportedDoneWithAnotherDocument) {
    values_.Memo = "Van A";
    const std::string a = NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(1000)).TxnId;

    auto saver = NewSaver();
    values_.Memo = "Van B";
    line_->Drop("<InvoiceAddRq>");
    line_->Drop(kQBOldMessageSetID);
    try {
        saver->Save(TTransactionKind::Invoice, values_, OneLine(1000));
        ADD_FAILURE() << "reported done";
    } catch (const EIBizQB& error) {
        EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
    }
    const TTransactionDocument b = saver->Save(TTransactionKind::Invoice, values_, OneLine(1000));
    EXPECT_NE(b.TxnId, a) << "answered with invoice A";
    EXPECT_EQ(b.Memo, "Van B");
    EXPECT_EQ(InvoiceMemos(), (std::multiset<std::string>{"Van A", "Van B"}));
}

// Two desks, each with a journal of its own, save the very same invoice into
// one package; desk A's add is dropped unsent while desk B's goes. What A's
// look-up finds then is B's, and nothing ties it to A's set: it is never
// taken for A's, neither as the answer of A's save nor as the invoice a later
// save of A's editor changes. A's user is asked, says (truly) that it is not
// A's, and A's invoice goes under A's own id.
TEST_F(BooksUndecidedWrites, AnotherDesksIdenticalInvoiceIsNeverTakenForThisDesks) {
    const struct {
        const char* Case;
        bool CheckLost;
    } cases[] = {
        {"A's status check answered", false},
        {"A's status check lost too", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const TempFolder deskB;
        values_.CustomerId = NewCustomer(std::string("Walk-in ") + (c.CheckLost ? "2" : "1"));
        values_.Memo = "Labor, one hour";
        auto saverA = NewSaver();
        std::string madeByB;
        line_->Drop("<InvoiceAddRq>", [&] {
            const TDeskHome home(deskB.Path());
            madeByB = NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(9000)).TxnId;
        });
        if (c.CheckLost)
            line_->Drop(kQBOldMessageSetID);
        try {
            const TTransactionDocument saved = saverA->Save(TTransactionKind::Invoice, values_, OneLine(9000));
            ADD_FAILURE() << "reported done with " << saved.TxnId << " (B's is " << madeByB << ")";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), c.CheckLost ? qb_codes::kPackageUnreachable : qb_codes::kEarlierWriteUndecided)
                << error.what();
        }
        ASSERT_FALSE(madeByB.empty());
        EXPECT_TRUE(saverA->CurrentTxnId().empty());

        // A saves again from the same editor, changed: the user is asked
        // about B's invoice, and answers truly.
        std::vector<TQBUndecidedWrite> asked;
        SetQBSettleQuestion([&](const TQBUndecidedWrite& write) {
            asked.push_back(write);
            return TQBSettleAnswer{TQBSettleChoice::SendAgain, {}};
        });
        THeaderDocumentValues changed = values_;
        changed.Memo = "Labor, one hour (desk A)";
        const TTransactionDocument a = saverA->Save(TTransactionKind::Invoice, changed, OneLine(9000));
        SetQBSettleQuestion({});
        ASSERT_EQ(asked.size(), 1u);
        ASSERT_EQ(asked[0].Candidates.size(), 1u);
        EXPECT_EQ(asked[0].Candidates[0].Id, madeByB) << "named, never taken";
        EXPECT_NE(a.TxnId, madeByB);
        EXPECT_EQ(saverA->TakeNotice(), "") << "no earlier save was taken";
        const std::string customer = std::string("Walk-in ") + (c.CheckLost ? "2" : "1");
        EXPECT_EQ(Invoices(customer), (std::map<std::string, std::string>{{madeByB, "Labor, one hour"},
                                                                          {a.TxnId, "Labor, one hour (desk A)"}}))
            << "B's invoice unchanged, A's its own";
    }
}

// One desk: an add's answer and its status check are lost, so the user reads
// that saving the same again does not save it twice; the program ends, and
// the same invoice is entered in a new editor (a new saver, the same
// journal). Saving it never makes a second invoice without the user's word:
// kept, nothing is sent and the earlier invoice is the saved one; another
// sale, it is saved; with nobody to ask, it is held back, unsent.
TEST_F(BooksUndecidedWrites, TheSameInvoiceFromANewEditorIsNoSecondSaleWithoutTheUsersWord) {
    const struct {
        const char* Case;
        std::optional<TQBSameSaleChoice> Answer;
        std::size_t Invoices;
    } cases[] = {
        {"kept", TQBSameSaleChoice::KeepEarlier, 1},
        {"another sale", TQBSameSaleChoice::SaveAnother, 2},
        {"nobody to ask", std::nullopt, 1},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string customer = "Walk-in " + std::to_string(++round);
        values_.CustomerId = NewCustomer(customer);
        values_.CustomerName = customer;
        values_.Memo = "Remote start";
        local_->Package().LoseAnswers("InvoiceAddRq");
        line_->Drop(kQBOldMessageSetID);
        try {
            NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(24900));
            ADD_FAILURE() << "reported done";
        } catch (const EIBizQB& error) {
            EXPECT_NE(std::string(error.what()).find("saving the same again does not save it twice"), std::string::npos)
                << error.what();
        }
        const std::map<std::string, std::string> before = Invoices(customer);
        ASSERT_EQ(before.size(), 1u) << "the first add ran";

        std::vector<TQBSameSale> asked;
        if (c.Answer)
            SetQBSameSaleQuestion([&](const TQBSameSale& sale) {
                asked.push_back(sale);
                return TQBSameSaleAnswer{*c.Answer, sale.Earlier.at(0).Id};
            });
        local_->Package().ClearRequestLog();
        auto editor = NewSaver();
        try {
            const TTransactionDocument saved = editor->Save(TTransactionKind::Invoice, values_, OneLine(24900));
            EXPECT_TRUE(c.Answer.has_value()) << "sent with nobody to ask";
            if (c.Answer == TQBSameSaleChoice::KeepEarlier) {
                EXPECT_EQ(saved.TxnId, before.begin()->first);
                EXPECT_NE(editor->TakeNotice().find("saved earlier is kept"), std::string::npos);
            } else {
                EXPECT_NE(saved.TxnId, before.begin()->first);
            }
        } catch (const EIBizQB& error) {
            EXPECT_FALSE(c.Answer.has_value()) << error.what();
            EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided);
            EXPECT_NE(std::string(error.what()).find("nothing was sent"), std::string::npos) << error.what();
        }
        SetQBSameSaleQuestion({});
        EXPECT_EQ(Invoices(customer).size(), c.Invoices);
        EXPECT_EQ(CountRequests("InvoiceAddRq"), c.Answer == TQBSameSaleChoice::SaveAnother ? 1 : 0);
        if (c.Answer) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].Customer, customer);
            EXPECT_EQ(asked[0].Amount, "249.00");
            ASSERT_EQ(asked[0].Earlier.size(), 1u);
            EXPECT_EQ(asked[0].Earlier[0].Document.Id, before.begin()->first) << "named with its number";
            EXPECT_FALSE(asked[0].Earlier[0].Document.RefNumber.empty());
        }
    }
}

// The same sale entered again from a new editor after a shop's run of other
// sales (more than the journal once looked through) is asked about, never
// saved a second time without the user's word.
TEST_F(BooksUndecidedWrites, TheSameSaleIsAskedAboutWhateverWasSavedBetween) {
    for (const int others : {64, 70}) {
        SCOPED_TRACE(others);
        const std::string customer = "Walk-in after " + std::to_string(others);
        values_.CustomerId = NewCustomer(customer);
        values_.CustomerName = customer;
        values_.Memo = "Remote start";
        const std::string first = NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(24900)).TxnId;
        THeaderDocumentValues other = values_;
        for (int i = 0; i < others; ++i) {
            other.Memo = "Sale " + std::to_string(i);
            NewSaver()->Save(TTransactionKind::Invoice, other, OneLine(1000 + i));
        }

        std::vector<TQBSameSale> asked;
        SetQBSameSaleQuestion([&](const TQBSameSale& sale) {
            asked.push_back(sale);
            return TQBSameSaleAnswer{TQBSameSaleChoice::KeepEarlier, sale.Earlier.at(0).Id};
        });
        const TTransactionDocument again = NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(24900));
        SetQBSameSaleQuestion({});
        ASSERT_EQ(asked.size(), 1u) << "a second invoice without a word";
        ASSERT_EQ(asked[0].Earlier.size(), 1u);
        EXPECT_EQ(asked[0].Earlier[0].Document.Id, first);
        EXPECT_EQ(again.TxnId, first);
        EXPECT_EQ(Invoices(customer).size(), static_cast<std::size_t>(others) + 1);
    }
}

// An add's answer is lost, and the user saves again from the same editor,
// unchanged or with a new memo: the invoice the first save added is the one
// saved, and every column the user did not change is as the first save
// wrote it: the customer's ship-to (never made the invoice's own), the terms,
// rep and taxes the package filled in, the lines.
TEST_F(BooksUndecidedWrites, ASaveAgainAfterALostAnswerChangesOnlyWhatTheUserChanged) {
    books::OpenCompanyFile(companyFile_)
        ->ExecuteFixed("UPDATE customers SET ship_addr1 = 'Grant Hollis', ship_addr2 = '9 Dock Road', ship_city = "
                       "'Pekin', ship_state = 'IL', ship_postal_code = '61554' WHERE list_id = '" +
                       std::string(kHollis) + "'");
    const struct {
        const char* Case;
        const char* Memo;
        const char* MemoSavedAgain;
    } cases[] = {
        {"saved again as it was", "Hitch, trailer A", "Hitch, trailer A"},
        {"a new memo", "Hitch, trailer B", "Hitch, trailer B (wiring too)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        values_.CustomerId = kHollis;
        values_.CustomerName = "Hollis, Grant";
        values_.Memo = c.Memo;
        auto editor = NewSaver();
        local_->Package().LoseAnswers("InvoiceAddRq");
        line_->Drop(kQBOldMessageSetID);
        EXPECT_THROW(editor->Save(TTransactionKind::Invoice, values_, OneLine(14899)), EIBizQB);
        std::string added;
        for (const auto& [txnId, memo] : Invoices("Hollis, Grant"))
            if (memo == c.Memo)
                added = txnId;
        ASSERT_FALSE(added.empty()) << "the first add ran";
        const std::map<std::string, std::string> before = DocumentColumns(added);
        ASSERT_EQ(before.at("txns0.own_ship_address"), "0") << "it ships to the customer's ship-to";
        ASSERT_NE(before.at("txns0.terms_list_id"), "(null)") << "the package filled in the customer's terms";

        THeaderDocumentValues again = values_;
        again.Memo = c.MemoSavedAgain;
        EXPECT_EQ(editor->Save(TTransactionKind::Invoice, again, OneLine(14899)).TxnId, added);
        std::map<std::string, std::string> expected = before;
        expected["txns0.memo"] = c.MemoSavedAgain;
        EXPECT_EQ(DocumentColumns(added), expected);
    }
}

// An earlier add of the customer the package cannot tell (two invoices like
// it appeared meanwhile) holds back only another add for that customer; a
// save for anyone else goes. The user settles it, and the held-back save
// goes then.
TEST_F(BooksUndecidedWrites, AnUndecidedAddHoldsBackOnlyTheCustomersAddsUntilTheUserSettlesIt) {
    auto first = NewSaver();
    values_.Memo = "Van C";
    line_->Drop("<InvoiceAddRq>");
    line_->Drop(kQBOldMessageSetID);
    EXPECT_THROW(first->Save(TTransactionKind::Invoice, values_, OneLine(1000)), EIBizQB);
    // Another desk enters the same invoice twice meanwhile.
    AddedElsewhere("Van C");
    AddedElsewhere("Van C");

    // A save for another customer goes.
    THeaderDocumentValues other = values_;
    other.CustomerId = NewCustomer("Harbor Fleet");
    other.Memo = "Truck 9";
    EXPECT_NO_THROW(NewSaver()->Save(TTransactionKind::Invoice, other, OneLine(2000)));
    EXPECT_EQ(InvoiceMemos("Harbor Fleet"), std::multiset<std::string>{"Truck 9"});

    // One for the same customer is held back while no one settles it.
    values_.Memo = "Van D";
    try {
        NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(3000));
        ADD_FAILURE() << "sent while an earlier add for the customer is undecided";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kEarlierWriteUndecided) << error.what();
    }
    EXPECT_EQ(InvoiceMemos().count("Van D"), 0u);

    // The user is asked before it goes: the earlier one is in the books.
    std::vector<TQBUndecidedWrite> asked;
    SetQBSettleQuestion([&](const TQBUndecidedWrite& write) {
        asked.push_back(write);
        return TQBSettleAnswer{TQBSettleChoice::InTheBooks, write.Candidates.at(0).Id};
    });
    EXPECT_NO_THROW(NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(3000)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Customer, "Tidewater Realty");
    EXPECT_EQ(asked[0].Amount, "10.00");
    EXPECT_EQ(asked[0].Candidates.size(), 2u);
    EXPECT_EQ(InvoiceMemos(), (std::multiset<std::string>{"Van C", "Van C", "Van D"}));
    for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
        EXPECT_TRUE(set.Answered) << "settled, and logged";
    EXPECT_TRUE(std::filesystem::exists(TMessageSetJournal().LogFile()));

    // The first editor's next save takes the one the user chose: a change
    // of it, no third "Van C".
    values_.Memo = "Van C, changed";
    EXPECT_NO_THROW(first->Save(TTransactionKind::Invoice, values_, OneLine(1000)));
    EXPECT_EQ(InvoiceMemos(), (std::multiset<std::string>{"Van C", "Van C, changed", "Van D"}));
}

// The user is asked whether the editor's earlier add is in the books as the
// one invoice found by its content, another desk's; that desk changes its
// memo after the question was put. It is never taken as it was shown: the
// user is asked again with the memo it holds now, and the answer then is
// what happens (not the other desk's: its memo stays; the user's after all:
// the save changes it as it is now).
TEST_F(BooksUndecidedWrites, ACandidateChangedAfterTheQuestionIsAskedAgainAsItIsNow) {
    const struct {
        const char* Case;
        TQBSettleChoice Second;
    } cases[] = {
        {"not the editor's", TQBSettleChoice::SendAgain},
        {"the editor's after all", TQBSettleChoice::InTheBooks},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string customer = "Walk-in " + std::to_string(++round);
        values_.CustomerId = NewCustomer(customer);
        values_.CustomerName = customer;
        values_.Memo = "Labor, one hour";
        auto editor = NewSaver();
        line_->Drop("<InvoiceAddRq>");
        line_->Drop(kQBOldMessageSetID);
        EXPECT_THROW(editor->Save(TTransactionKind::Invoice, values_, OneLine(1000)), EIBizQB);
        // Another desk makes the very same invoice.
        const TempFolder deskB;
        std::string other;
        {
            const TDeskHome home(deskB.Path());
            other = NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(1000)).TxnId;
        }

        std::vector<TQBUndecidedWrite> asked;
        SetQBSettleQuestion([&](const TQBUndecidedWrite& write) -> TQBSettleAnswer {
            asked.push_back(write);
            if (asked.size() == 1) {
                // Changed while the user reads the question.
                ChangedElsewhere(other, "Desk B: customer waits");
                return {TQBSettleChoice::InTheBooks, write.Candidates.at(0).Id};
            }
            return {c.Second, c.Second == TQBSettleChoice::InTheBooks ? write.Candidates.at(0).Id : ""};
        });
        THeaderDocumentValues changed = values_;
        changed.Memo = "Labor, one hour (desk A)";
        const TTransactionDocument saved = editor->Save(TTransactionKind::Invoice, changed, OneLine(1000));
        SetQBSettleQuestion({});
        ASSERT_EQ(asked.size(), 2u) << "taken as it was shown";
        ASSERT_EQ(asked[0].Candidates.size(), 1u);
        EXPECT_EQ(asked[0].Candidates[0].Memo, "Labor, one hour");
        ASSERT_EQ(asked[1].Candidates.size(), 1u);
        EXPECT_EQ(asked[1].Candidates[0].Id, other);
        EXPECT_EQ(asked[1].Candidates[0].Memo, "Desk B: customer waits") << "shown as it is now";
        EXPECT_NE(QBUndecidedWriteText(asked[1]).find("changed in QuickBooks after you were asked"), std::string::npos)
            << QBUndecidedWriteText(asked[1]);
        if (c.Second == TQBSettleChoice::SendAgain) {
            EXPECT_NE(saved.TxnId, other);
            EXPECT_EQ(Invoices(customer),
                      (std::map<std::string, std::string>{{other, "Desk B: customer waits"},
                                                          {saved.TxnId, "Labor, one hour (desk A)"}}));
        } else {
            EXPECT_EQ(saved.TxnId, other);
            EXPECT_EQ(Invoices(customer), (std::map<std::string, std::string>{{other, "Labor, one hour (desk A)"}}));
        }
    }
}

// An editor's add ran, but its answer and the question about it were lost:
// the user read that it may have been saved. While QuickBooks stays silent
// the desk lists it as not answered yet, for nobody to settle; once
// QuickBooks answers (the desk asks, or another save for the customer
// learns it), the desk tells which invoice it is by its number, after a
// restart too, until the user has seen it.
TEST_F(BooksUndecidedWrites, AnAddQuickBooksAnswersLaterIsListedOpenThenToldByItsNumberUntilSeen) {
    const struct {
        const char* Case;
        bool AnotherSave;
    } cases[] = {{"the desk asks", false}, {"another save learns it", true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string customer = "Fleet " + std::to_string(++round);
        values_.CustomerId = NewCustomer(customer);
        values_.CustomerName = customer;
        values_.Memo = "Van L";
        local_->Package().LoseAnswers("InvoiceAddRq");
        line_->Drop(kQBOldMessageSetID);
        try {
            NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(1000));
            ADD_FAILURE() << "reported done";
        } catch (const EIBizQB& error) {
            EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
        }
        const TQBUndecidedWrites desk(LocalConnection());
        line_->Drop(kQBOldMessageSetID);
        const std::vector<TQBUndecidedWrite> listed = desk.Ask();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_TRUE(listed[0].Open);
        EXPECT_EQ(listed[0].Why, kQBNotAnsweredYet);
        EXPECT_EQ(listed[0].Customer, customer);
        EXPECT_EQ(listed[0].Amount, "10.00");
        EXPECT_FALSE(listed[0].SentAt.empty());
        EXPECT_THROW(desk.Settle(listed[0], {TQBSettleChoice::InTheBooks, {}}), EIBizQB) << "not the user's to settle";
        EXPECT_TRUE(desk.Settled().empty());

        const std::map<std::string, std::string> ran = Invoices(customer);
        ASSERT_EQ(ran.size(), 1u);
        if (c.AnotherSave) {
            THeaderDocumentValues other = values_;
            other.Memo = "Van M";
            NewSaver()->Save(TTransactionKind::Invoice, other, OneLine(2000));
        } else {
            EXPECT_TRUE(desk.Ask().empty());
        }
        // A new desk on the same home (a restart) is told too.
        const std::vector<TQBSettledWrite> told = TQBUndecidedWrites(LocalConnection()).Settled();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].What, "invoice");
        EXPECT_EQ(told[0].Customer, customer);
        EXPECT_EQ(told[0].Amount, "10.00");
        EXPECT_FALSE(told[0].Number.empty());
        EXPECT_EQ(told[0].Number, RefNumberOf(ran.begin()->first));
        EXPECT_NE(QBSettledWriteText(told[0]).find("The invoice No. " + told[0].Number + " for " + customer),
                  std::string::npos)
            << QBSettledWriteText(told[0]);
        desk.MarkSeen(told);
        EXPECT_TRUE(desk.Settled().empty()) << "told once";
    }
}

// An editor's add whose answer another write learnt stays in the journal for
// the editor, however many answered writes follow: the editor's next save
// takes that invoice, never a second one.
TEST_F(BooksUndecidedWrites, AnAnswerAnotherWriteLearntWaitsForTheEditorThatSentIt) {
    auto editor = NewSaver();
    values_.Memo = "Van G";
    local_->Package().LoseAnswers("InvoiceAddRq");
    line_->Drop(kQBOldMessageSetID);
    EXPECT_THROW(editor->Save(TTransactionKind::Invoice, values_, OneLine(1000)), EIBizQB);
    // Another invoice for the customer learns what became of it.
    THeaderDocumentValues other = values_;
    other.Memo = "Van H";
    NewSaver()->Save(TTransactionKind::Invoice, other, OneLine(1000));
    // Many answered writes of chosen ids follow.
    TMessageSetJournal journal;
    const std::string target = MessageSetTargetDigest(QBMessageSetTarget(LocalConnection()));
    for (std::size_t i = 0; i < TMessageSetJournal::kAnsweredKept + 20; ++i) {
        TJournalledMessageSet answered;
        answered.Id = "later" + std::to_string(i);
        answered.Target = target;
        answered.Answered = answered.Chosen = answered.Claimed = true;
        journal.Put(answered);
    }
    // And the package no longer keeps the answers of those sets.
    books::OpenCompanyFile(companyFile_)->ExecuteFixed("DELETE FROM message_sets");
    values_.Memo = "Van G, changed";
    editor->Save(TTransactionKind::Invoice, values_, OneLine(1000));
    EXPECT_EQ(InvoiceMemos(), (std::multiset<std::string>{"Van G, changed", "Van H"}));
    EXPECT_NE(editor->TakeNotice().find("saved earlier is in QuickBooks"), std::string::npos);
}

// "It is not: send it again" sends the kept request under its own id (a set
// the package runs late is answered from what it kept, never run twice);
// only an id the package refused (9002: it ran, its answer unreadable) is
// left for a fresh one, on the user's word.
TEST_F(BooksUndecidedWrites, SendingAnUndecidedAddAgainUsesItsOwnIdUnlessThePackageRefusedIt) {
    const TQBUndecidedWrites undecided(LocalConnection());
    values_.Memo = "Van E";
    line_->Drop("<InvoiceAddRq>");
    line_->Drop(kQBOldMessageSetID);
    EXPECT_THROW(NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(1000)), EIBizQB);
    // QuickBooks does not have it: the user is told, and has it sent again.
    std::vector<TQBUndecidedWrite> left = undecided.Ask();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].Candidates.empty());
    EXPECT_TRUE(left[0].CanSendAgain);
    local_->Package().EnableRequestLog();
    local_->Package().ClearRequestLog();
    EXPECT_NE(undecided.Settle(left[0], {TQBSettleChoice::SendAgain, {}}).find("sent again"), std::string::npos);
    EXPECT_EQ(InvoiceMemos(), std::multiset<std::string>{"Van E"});
    bool underItsId = false;
    for (const auto& entry : local_->Package().RequestLog())
        underItsId = underItsId || (entry.Requests == "InvoiceAddRq" &&
                                    entry.Text.find("newMessageSetID=\"" + left[0].Id + "\"") != std::string::npos);
    EXPECT_TRUE(underItsId);

    values_.Memo = "Van F";
    local_->Package().LoseAnswers("InvoiceAddRq");
    line_->Drop(kQBOldMessageSetID);
    EXPECT_THROW(NewSaver()->Save(TTransactionKind::Invoice, values_, OneLine(1000)), EIBizQB);
    // The package cannot tell: its answer of the set is unreadable (9002)
    // and another desk made the same invoice.
    books::OpenCompanyFile(companyFile_)->ExecuteFixed("UPDATE message_sets SET answer = 'x'");
    AddedElsewhere("Van F");
    left = undecided.Ask();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Candidates.size(), 2u);
    undecided.Settle(left[0], {TQBSettleChoice::SendAgain, {}});
    EXPECT_EQ(InvoiceMemos().count("Van F"), 3u) << "the user said it is not there";
    for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
        EXPECT_TRUE(set.Answered) << "nothing left open";
}

// The stand-in answers the set statuses as the package documents them.
TEST_F(BooksUndecidedWrites, ThePackageAnswersSetStatusesByTheirMeaning) {
    books::TBooksPackage package;
    const auto company = books::OpenCompanyFile(companyFile_);
    const auto status = [](const std::string& answer) {
        pugi::xml_document document;
        document.load_string(answer.c_str());
        return document.child("QBXML").child("QBXMLMsgsRs").attribute(kQBMessageSetStatusCode).as_int(-1);
    };
    const auto add = [&](const std::string& name) {
        return QBXMLRequestText("2.1",
                                "<CustomerAddRq><CustomerAdd><Name>" + name + "</Name></CustomerAdd></CustomerAddRq>");
    };
    const std::string id = NewQBMessageSetID();
    const std::string first = package.Process(*company, WithQBMessageSetID(add("Status One"), id), "user:Admin");
    EXPECT_EQ(status(first), 0);
    // The same request again: the kept answer; another under its id: 9001,
    // and it does not run.
    EXPECT_EQ(package.Process(*company, WithQBMessageSetID(add("Status One"), id), "user:Admin"), first);
    EXPECT_EQ(status(package.Process(*company, WithQBMessageSetID(add("Status Two"), id), "user:Admin")),
              kQBMessageSetChecksumFailed);
    TibqObjSearch search;
    search.QBConnectionString = LocalConnection();
    search.QueryType = 12;
    search.NameStartsWith = "Status Two";
    search.Search();
    EXPECT_EQ(search.ResultCount(), 0);
    // An id of 24 characters is taken, one of 25 refused with 9004.
    EXPECT_EQ(status(package.Process(
                  *company, WithQBMessageSetID(add("Status Three"), std::string(kQBMessageSetIdMaxLength, 'b')),
                  "user:Admin")),
              0);
    const std::string tooLong = package.Process(
        *company, WithQBMessageSetID(add("Status Four"), std::string(kQBMessageSetIdMaxLength + 1, 'c')), "user:Admin");
    EXPECT_EQ(status(tooLong), kQBMessageSetIdTooLong) << tooLong;
    EXPECT_NE(tooLong.find("statusSeverity=\"Error\""), std::string::npos);
    // A kept answer that no longer opens: 9002 to a check and to the set
    // sent again, which never runs twice.
    company->ExecuteFixed("UPDATE message_sets SET answer = 'not sealed'");
    EXPECT_EQ(status(package.Process(*company, QBMessageSetCheckText("2.1", id), "user:Admin")),
              kQBMessageSetNoStoredResponse);
    EXPECT_EQ(status(package.Process(*company, WithQBMessageSetID(add("Status One"), id), "user:Admin")),
              kQBMessageSetNoStoredResponse);
}

// A company file whose kept answers predate their checksums opens and keeps
// answering them; a set kept now gets its checksum.
TEST_F(BooksUndecidedWrites, KeptAnswersOfAnOlderFileStayAnswered) {
    const auto company = books::OpenCompanyFile(companyFile_);
    company->ExecuteFixed("DROP TABLE IF EXISTS message_sets");
    company->ExecuteFixed("CREATE TABLE message_sets (owner TEXT NOT NULL, id TEXT NOT NULL, answer TEXT NOT NULL, "
                          "kept INTEGER NOT NULL, PRIMARY KEY (owner, id))");
    {
        server::TSqlTransaction transaction(*company);
        books::TBooksMessageSets::Keep(*company, "user:Admin", "old", "<QBXML/>");
        transaction.Commit();
    }
    books::TBooksPackage package;
    EXPECT_EQ(package.Process(*company, QBMessageSetCheckText("2.1", "old"), "user:Admin"), "<QBXML/>");
    const std::string id = NewQBMessageSetID();
    const std::string add = WithQBMessageSetID(
        QBXMLRequestText("2.1", "<CustomerAddRq><CustomerAdd><Name>Older File</Name></CustomerAdd></CustomerAddRq>"),
        id);
    const std::string first = package.Process(*company, add, "user:Admin");
    EXPECT_NE(first.find("statusCode=\"0\""), std::string::npos) << first;
    EXPECT_EQ(package.Process(*company, add, "user:Admin"), first);
}

} // namespace
} // namespace torvane::test
