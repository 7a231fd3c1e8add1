// A query's answer read as its bytes arrive gives what the kit makes of the
// same answer read whole: the same records of the query's response element,
// or the same error, however the bytes are cut into pieces and the records
// into slices; a status that refuses the query stops it before any record
// is read; and records are read while the rest of the answer is still to
// come.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sales/core/QBAnswerSlicer.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"

namespace torvane {
namespace {

// Both readers take the query's name from here: ReadWhole turns it into the response element's
// name, while the slicer gets it as it is. They must share it, or the two outcomes would no longer
// describe the same element.
constexpr const char* kRequest = "ReceivePaymentQueryRq";

// The records read (each as pugixml writes it) or the error.
struct TOutcome {
    // Kept in the order read, so a record handed out twice, dropped or out of order makes two
    // outcomes unequal.
    std::vector<std::string> Records;
    // Stays 0, with an empty Message, as long as no EIBizQB was caught.
    int Code = 0;
    std::string Message;
    // Compares the message too, so the first test wants the same error text from both readers and
    // not just the same code.
    bool operator==(const TOutcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of TOutcome; otherwise failures print raw bytes.
void PrintTo(const TOutcome& outcome, std::ostream* out) {
    *out << "code " << outcome.Code << " \"" << outcome.Message << "\", " << outcome.Records.size() << " records:";
    for (const std::string& record : outcome.Records)
        *out << "\n  " << record;
}

// Appends and never clears, because the slicer may call back several times for one answer. Each
// record is turned into text at once, so nothing refers to a node after the callback returns.
void AddRecords(const pugi::xml_node& parent, std::vector<std::string>& records) {
    ForEachChildElement(parent, [&](const pugi::xml_node& record) { records.push_back(OuterXml(record)); });
}

// As the kit reads a whole answer: the status checked, then the response
// element's records.
TOutcome ReadWhole(const std::string& answer) {
    TOutcome outcome;
    try {
        // A pugi::xml_node is only a handle into its document, so the document has to live until
        // the records have been copied out as strings.
        pugi::xml_document document;
        const pugi::xml_node messages = ParseQBXMLResponse(answer, document);
        // Has to come before the records are added: a refusal throws here, and the outcome then
        // holds the error alone.
        CheckQBXMLStatus(messages);
        AddRecords(ChildNoCase(messages, QBResponseName(kRequest)), outcome.Records);
    } catch (const EIBizQB& error) {
        // Replaces the whole outcome, so records and an error never stand together. Another type
        // of exception is not caught and fails the test.
        outcome = {{}, error.Code(), error.Text()};
    }
    return outcome;
}

// The answer written in pieces ending at the cuts, read in slices of about
// sliceBytes.
TOutcome ReadSliced(const std::string& answer, const std::vector<std::size_t>& cuts, std::size_t sliceBytes) {
    // Declared before the slicer, whose callback holds a reference to it.
    TOutcome outcome;
    try {
        TQBAnswerSlicer slicer(
            kRequest, [&](const pugi::xml_node& parent) { AddRecords(parent, outcome.Records); }, sliceBytes);
        std::size_t from = 0;
        // The cuts must ascend and not pass the answer's end: cut - from is unsigned and would
        // wrap, and substr throws when from lies beyond the end. Equal cuts are allowed and write
        // an empty piece. Ten bytes with cuts 3, 3 and 7 are written as 3, 0, 4 and, after the
        // loop, 3 bytes.
        for (const std::size_t cut : cuts) {
            slicer.Write(std::string_view(answer).substr(from, cut - from));
            from = cut;
        }
        // The rest after the last cut, which is the whole answer when there are no cuts and empty
        // when the last cut is the answer's size.
        slicer.Write(std::string_view(answer).substr(from));
        // Inside the try block, so an error that shows only once the answer has ended is recorded
        // like one thrown by Write.
        slicer.Finish();
    } catch (const EIBizQB& error) {
        // A kit error leaves the list empty (the queries clear it).
        outcome = {{}, error.Code(), error.Text()};
    }
    return outcome;
}

// Cases that need another prolog, such as a document type, an encoding or none at all, write out
// their own envelope instead.
std::string Answer(const std::string& messages) { return "<?xml version=\"1.0\" ?><QBXML>" + messages + "</QBXML>"; }

// Attribute text only; it has to be placed inside a start tag.
const std::string kOk = "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"";
const std::string kPayment = "<ReceivePaymentRet><TxnID>P1</TxnID><TotalAmount>12.50</TotalAmount></ReceivePaymentRet>";
// The escaped characters make both readers decode and write out the same entities.
const std::string kOther = "<ReceivePaymentRet><TxnID>P2</TxnID><Memo>a &lt; b &amp; c</Memo></ReceivePaymentRet>";

struct TCase {
    // Shown in the failure trace and used as the key by CaseNamed, so it must be unique: a second
    // entry of the same name would never be found there.
    const char* Name;
    // May hold a byte 0. Such text has to be built with an explicit length, as in
    // std::string("x\0y", 3), since a plain literal would end at the 0.
    std::string Answer;
};

// Built on the first call and never changed, so references into it stay valid. The case cut off
// inside a record depends on exact lengths: 128 bytes lead up to the first record and its start
// tag takes 19, so 150 bytes end in "<Tx". Changing kOk or Answer moves that point.
const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"records", Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment + "\n " + kOther +
                           "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"names in any case", "<qbxml><QbXmlMsgsRS><receivepaymentqueryrs " + kOk + ">" + kPayment +
                                  "</receivepaymentqueryrs></QbXmlMsgsRS></qbxml>"},
        {"comments, instructions and CDATA holding markup",
         Answer("<!-- <QBXMLMsgsRs> --><?pi <x> ?><QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk +
                "><!-- </ReceivePaymentQueryRs> -->" +
                "<ReceivePaymentRet><Memo><![CDATA[</ReceivePaymentRet> <a> ]]></Memo><?pi </Memo> ?></"
                "ReceivePaymentRet>" +
                kOther + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"attributes holding > and />",
         Answer("<QBXMLMsgsRs note=\"a > b\"><ReceivePaymentQueryRs statusCode=\"0\" statusSeverity='Info' "
                "statusMessage=\"x /> y\"><ReceivePaymentRet kind='a>b' other=\"'/>\"><TxnID a=\"</x>\">P3</TxnID>"
                "</ReceivePaymentRet>" +
                kPayment + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"a record holding one of its own name",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk +
                "><ReceivePaymentRet><ReceivePaymentRet><TxnID>In</TxnID></ReceivePaymentRet><TxnID>Out</TxnID>"
                "</ReceivePaymentRet></ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"empty records and text between them",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">one<ReceivePaymentRet/>two" + kPayment +
                "<ReceivePaymentRet /></ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"no match", Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs statusCode=\"1\" statusSeverity=\"Info\" "
                            "statusMessage=\"None.\"/></QBXMLMsgsRs>")},
        {"the query refused, its records left unread",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs statusCode=\"3010\" statusSeverity=\"Error\" "
                "statusMessage=\"Too large.\">" +
                kPayment + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"the message refused",
         Answer("<QBXMLMsgsRs statusCode=\"9001\" statusSeverity=\"Error\" statusMessage=\"Refused.\">"
                "<ReceivePaymentQueryRs " +
                kOk + ">" + kPayment + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"another response refused before",
         Answer("<QBXMLMsgsRs><CustomerQueryRs statusCode=\"500\" statusSeverity=\"Error\" statusMessage=\"No.\"/>"
                "<ReceivePaymentQueryRs " +
                kOk + ">" + kPayment + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"another response refused after",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                "</ReceivePaymentQueryRs><CustomerQueryRs statusCode=\"500\" statusSeverity=\"Error\" "
                "statusMessage=\"Later.\"/></QBXMLMsgsRs>")},
        {"two responses of the query's name",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment + "</ReceivePaymentQueryRs>" +
                "<ReceivePaymentQueryRs " + kOk + ">" + kOther + "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"the response inside another element",
         Answer("<QBXMLMsgsRs><Wrapper><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                "</ReceivePaymentQueryRs></Wrapper><ReceivePaymentQueryRs " + kOk + ">" + kOther +
                "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"a document type with an internal subset",
         "<?xml version=\"1.0\"?><!DOCTYPE QBXML [ <!ENTITY x \"<QBXML>\"> <!-- ] > --> ]><QBXML><QBXMLMsgsRs>"
         "<ReceivePaymentQueryRs " +
             kOk + ">" + kPayment + "</ReceivePaymentQueryRs></QBXMLMsgsRs></QBXML>"},
        {"a byte order mark", "\xEF\xBB\xBF" + Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                                                      "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QBXML><QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk +
             "><ReceivePaymentRet><Memo>Caf\xE9</Memo></ReceivePaymentRet></ReceivePaymentQueryRs></QBXMLMsgsRs>"
             "</QBXML>"},
        {"cut off inside a record",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment).substr(0, 150)},
        {"cut off after the records", "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk +
                                          ">" + kPayment + "</ReceivePaymentQueryRs>"},
        {"a record not well-formed",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                "<ReceivePaymentRet><TxnID>P9</Memo></ReceivePaymentRet></ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"a byte 0 among the records",
         Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment + std::string("x\0y", 3) + kOther +
                "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"a byte 0 after the answer", Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                                             "</ReceivePaymentQueryRs></QBXMLMsgsRs>") +
                                          std::string("\0<x", 3)},
        {"an end tag too many", Answer("<QBXMLMsgsRs></Extra><ReceivePaymentQueryRs " + kOk + ">" + kPayment +
                                       "</ReceivePaymentQueryRs></QBXMLMsgsRs>")},
        {"no messages", Answer("<Other/>")},
        {"an error page", "<html><body><h1>502 Bad Gateway</h1></body></html>"},
        {"no XML", "The package is busy."},
        {"nothing", ""},
    };
    return cases;
}

const TCase& CaseNamed(std::string_view name) {
    for (const TCase& c : Cases())
        if (c.Name == name)
            return c;
    // Not an EIBizQB, so a misspelt name fails the test instead of being taken for a reading
    // error.
    throw std::logic_error("no such case");
}

TEST(QBAnswerSlicer, ReadsWhatTheWholeAnswerHoldsHoweverItIsCut) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const TOutcome whole = ReadWhole(c.Answer);
        // One byte is less than any record, so it puts the slice boundaries as close together as
        // they can be; the other size is the slicer's own constant.
        for (const std::size_t sliceBytes : {std::size_t(1), kQBAnswerSliceBytes}) {
            SCOPED_TRACE(testing::Message() << "slices of " << sliceBytes << " bytes");
            EXPECT_EQ(ReadSliced(c.Answer, {}, sliceBytes), whole) << "at once";
            // Cut in two at every byte, and a byte at a time.
            for (std::size_t cut = 1; cut < c.Answer.size(); ++cut)
                ASSERT_EQ(ReadSliced(c.Answer, {cut}, sliceBytes), whole) << "cut at " << cut;
            // An answer of n bytes gets n - 1 cuts and so n writes of one byte. Together with the
            // two-piece loop this splits every tag, comment opening and byte order mark at each of
            // its bytes. The work grows at least with the square of the answer's length, so cases
            // should stay short.
            std::vector<std::size_t> bytes;
            for (std::size_t cut = 1; cut < c.Answer.size(); ++cut)
                bytes.push_back(cut);
            EXPECT_EQ(ReadSliced(c.Answer, bytes, sliceBytes), whole) << "a byte at a time";
        }
    }
}

// Answers damaged at random read sliced as they read whole: the same records
// when the whole answer reads, an error of the same code when it does not.
TEST(QBAnswerSlicer, DamagedAnswersReadAsTheyReadWhole) {
    // Each name must match an entry of Cases() exactly, or CaseNamed throws.
    const char* const sound[] = {"records",
                                 "comments, instructions and CDATA holding markup",
                                 "attributes holding > and />",
                                 "a record holding one of its own name",
                                 "empty records and text between them",
                                 "a document type with an internal subset",
                                 "two responses of the query's name",
                                 "the response inside another element"};
    // Mostly characters that open, close or quote markup, so that a single edit often makes or
    // breaks a tag, a comment or an attribute.
    const std::string marks = "<>/=\"'!?-[]& \nRsx";
    // The fixed seed and the plain remainders below give the same damage on each run and with each
    // standard library, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 4000; ++round) {
        // A copy, so the edits do not reach the shared table.
        std::string answer = CaseNamed(sound[random() % std::size(sound)]).Answer;
        for (int edit = 1 + static_cast<int>(random() % 4); edit > 0; --edit) {
            // The answer must not become empty, as a remainder by 0 is undefined. At most four
            // edits of at most four bytes remove 16, far fewer than the shortest of these answers
            // has.
            const std::size_t at = random() % answer.size();
            switch (random() % 3) {
            case 0:
                // Near the end fewer bytes may go, as erase stops at the end of the string.
                answer.erase(at, 1 + random() % 4);
                break;
            case 1:
                answer.insert(at, 1, marks[random() % marks.size()]);
                break;
            default:
                // May write the character that was there already, so some rounds read an undamaged
                // answer.
                answer[at] = marks[random() % marks.size()];
            }
        }
        std::vector<std::size_t> cuts;
        for (int cut = 0; cut < 3; ++cut)
            cuts.push_back(random() % (answer.size() + 1));
        // ReadSliced needs ascending cuts. Equal ones, or one at 0 or at the end, stay in and test
        // empty writes.
        std::sort(cuts.begin(), cuts.end());
        const TOutcome whole = ReadWhole(answer);
        const TOutcome sliced = ReadSliced(answer, cuts, random() % 2 ? 1 : 64);
        // The message is not compared. The answer is printed because a damaged text has no case
        // name to find it by.
        ASSERT_EQ(sliced.Code, whole.Code) << answer;
        ASSERT_EQ(sliced.Records, whole.Records) << answer;
    }
}

// A status of severity Error on the query's response element stops the read
// before any record is handed out; one on another response element reaches
// the reader too.
TEST(QBAnswerSlicer, ARefusedQueryHandsOutNoRecord) {
    int handed = 0;
    // With slices of one byte no record waits for a slice to fill, so a count of 0 shows that the
    // status stopped the read and not the slice size.
    TQBAnswerSlicer slicer(
        kRequest, [&](const pugi::xml_node&) { ++handed; }, 1);
    const std::string& refused = CaseNamed("the query refused, its records left unread").Answer;
    try {
        // The error may come from this call or from Finish; the test accepts either.
        slicer.Write(refused);
        slicer.Finish();
        ADD_FAILURE() << "no error for a refused query";
    } catch (const EIBizQB& error) {
        // The case carries statusCode 3010, and both the code and the text of the status must
        // reach the caller.
        EXPECT_EQ(error.Code(), qb_codes::kAnswerTooLarge);
        EXPECT_EQ(error.Text(), "Too large.");
    }
    EXPECT_EQ(handed, 0);
}

// The records read before the answer ends: each slice as soon as its bytes
// are in, whatever follows; the envelope comes back without them.
TEST(QBAnswerSlicer, RecordsAreReadWhileTheRestIsStillToCome) {
    // A record takes 56 to 58 bytes depending on its number, 23090 in all; with the tags around
    // them the answer has 23264.
    std::string records;
    for (int at = 0; at < 400; ++at)
        records += "<ReceivePaymentRet><TxnID>P" + std::to_string(at) + "</TxnID></ReceivePaymentRet>";
    const std::string answer =
        Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + ">" + records + "</ReceivePaymentQueryRs></QBXMLMsgsRs>");
    std::vector<std::string> read;
    TQBAnswerSlicer slicer(
        kRequest, [&](const pugi::xml_node& parent) { AddRecords(parent, read); }, 1024);
    // Half is 11632 bytes. After 128 bytes of opening tags it holds the first 200 records and 14
    // bytes of the next. A slice of 1024 bytes is about 18 records, so the count read by now lies
    // a little below 200.
    slicer.Write(std::string_view(answer).substr(0, answer.size() / 2));
    EXPECT_GT(read.size(), 150u) << "records held back until the answer ends";
    EXPECT_LT(read.size(), 200u) << "records read before their bytes came";
    slicer.Write(std::string_view(answer).substr(answer.size() / 2));
    EXPECT_EQ(slicer.Finish(),
              Answer("<QBXMLMsgsRs><ReceivePaymentQueryRs " + kOk + "></ReceivePaymentQueryRs></QBXMLMsgsRs>"));
    // Must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(read.size(), 400u);
    EXPECT_EQ(read.back(), "<ReceivePaymentRet><TxnID>P399</TxnID></ReceivePaymentRet>");
}

} // namespace
} // namespace torvane
