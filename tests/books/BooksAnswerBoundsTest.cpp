// What the package sends back is bounded: an answer that would pass the
// bound gets a status instead of being cut, and a failing company file says
// so without the database's own text.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

class BooksAnswerBounds : public BooksTest {};

// The status codes of the response elements, in order.
std::vector<int> Statuses(const std::string& answer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
    std::vector<int> codes;
    // A missing status code reads as -1, so it cannot pass for the 0 of success.
    for (const pugi::xml_node rs : document.child("QBXML").child("QBXMLMsgsRs").children())
        codes.push_back(rs.attribute("statusCode").as_int(-1));
    return codes;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST_F(BooksAnswerBounds, AnAnswerPastTheBoundGetsAStatusNeverACutAnswer) {
    auto company = books::OpenCompanyFile(companyFile_);
    books::TBooksPackage& package = local_->Package();
    const std::string one = package.Process(*company, QBXMLRequestText("4.0", "<ItemQueryRq/>"));
    ASSERT_EQ(Statuses(one), std::vector<int>{0});
    // Three and a half whole answers: if one answer had 1000 bytes, the bound would be 3500. A
    // whole answer includes the envelope, which several results share, so three results fit with
    // room to spare, while a fourth passes the bound as long as the envelope is small beside a
    // result.
    const std::size_t bound = one.size() * 3 + one.size() / 2;
    package.SetMaxAnswerSize(bound);

    // Many queries in one small request: three fit, the fourth and every one
    // after it would pass the bound.
    const std::string many = QBXMLRequestText("4.0", Repeat("<ItemQueryRq/>", 40));
    // Forty queries take less than a kilobyte, so it is the size of the answer, not of the
    // request, that is being limited.
    ASSERT_LT(many.size(), 1024u);
    std::string onContinue = many;
    // 11 is the length of "stopOnError", the attribute value that the request text carries by
    // default.
    onContinue.replace(onContinue.find("stopOnError"), 11, "continueOnError");
    const struct {
        const char* Name;
        std::string Request;
        std::vector<int> Expected;
    } cases[] = {
        {"stop on error", many, {0, 0, 0, qb_codes::kAnswerTooLarge}},
        {"continue on error", onContinue,
         [] {
             std::vector<int> codes(40, qb_codes::kAnswerTooLarge);
             codes[0] = codes[1] = codes[2] = 0;
             return codes;
         }()},
        {"a request that fits", QBXMLRequestText("4.0", "<CompanyQueryRq/>" + Repeat("<ItemQueryRq/>", 1)), {0, 0}},
    };
    for (const auto& c : cases) {
        const std::string answer = package.Process(*company, c.Request);
        EXPECT_EQ(Statuses(answer), c.Expected) << c.Name;
        // The refusals themselves may go past the bound, so each of the forty queries is allowed
        // 300 bytes for its status element.
        EXPECT_LE(answer.size(), bound + 40 * 300) << c.Name;
    }
    package.SetMaxAnswerSize(one.size() / 2);
    // With half an answer as the bound even the first query is refused, and no part of its rows
    // may appear.
    const std::string refused = package.Process(*company, QBXMLRequestText("4.0", "<ItemQueryRq/>"));
    EXPECT_EQ(Statuses(refused), std::vector<int>{qb_codes::kAnswerTooLarge});
    EXPECT_EQ(refused.find("<ItemServiceRet>"), std::string::npos);
    EXPECT_NE(refused.find("statusSeverity=\"Error\""), std::string::npos);
}

// The ListIDs of an answer's results, and its iterator's id and remaining count.
struct TPage {
    std::vector<std::string> Ids;
    std::string IteratorId;
    // -1 stands for an attribute that is absent, which keeps it apart from a real 0, the count on
    // an iterator's last page.
    int Remaining = -1;
    int Code = -1;
};

TPage PageOf(const std::string& answer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
    // Only the first response element is read, so this suits requests that hold a single query.
    const pugi::xml_node rs = document.child("QBXML").child("QBXMLMsgsRs").first_child();
    TPage page;
    // One entry for each result, even one without a ListID, which gives an empty string. The size
    // is therefore the number of results.
    for (const pugi::xml_node ret : rs.children())
        page.Ids.push_back(ret.child_value("ListID"));
    page.IteratorId = rs.attribute("iteratorID").value();
    page.Remaining = rs.attribute("iteratorRemainingCount").as_int(-1);
    page.Code = rs.attribute("statusCode").as_int(-1);
    return page;
}

TEST_F(BooksAnswerBounds, AQueryIsAnsweredAPageAtATimeWithAnIterator) {
    auto company = books::OpenCompanyFile(companyFile_);
    books::TBooksPackage& package = local_->Package();
    // Pages have seven results unless the caller says otherwise. An empty second argument leaves
    // the page size out altogether.
    const auto ask = [&](const std::string& attributes, const std::string& max = "<MaxReturned>7</MaxReturned>") {
        return PageOf(package.Process(
            *company, QBXMLRequestText("6.0", "<CustomerQueryRq " + attributes + ">" + max + "</CustomerQueryRq>")));
    };
    // The same query without an iterator gives the full list in its order, against which the pages
    // are compared. It needs more than seven customers, or the first page would leave nothing to
    // continue with.
    const TPage whole = PageOf(package.Process(*company, QBXMLRequestText("4.0", "<CustomerQueryRq/>")));
    ASSERT_GT(whole.Ids.size(), 7u);

    TPage page = ask("iterator=\"Start\"");
    EXPECT_EQ(page.Code, 0);
    EXPECT_EQ(page.Ids.size(), 7u);
    EXPECT_EQ(page.Remaining, static_cast<int>(whole.Ids.size()) - 7);
    const std::string id = page.IteratorId;
    ASSERT_FALSE(id.empty());
    std::vector<std::string> all = page.Ids;
    // One id serves for all the pages. With 17 customers the pages would hold 7, 7 and 3, and the
    // remaining count would go 10, 3, 0.
    while (page.Remaining > 0) {
        page = ask("iterator=\"Continue\" iteratorID=\"" + id + "\"");
        ASSERT_EQ(page.Code, 0);
        EXPECT_LE(page.Ids.size(), 7u);
        all.insert(all.end(), page.Ids.begin(), page.Ids.end());
    }
    // Comparing the lists in order shows that no customer is skipped, repeated or moved between
    // pages.
    EXPECT_EQ(all, whole.Ids);
    // An ended, stopped or unknown iterator is refused; so are an iterator
    // without a page size and one of a request that is no query.
    EXPECT_EQ(ask("iterator=\"Continue\" iteratorID=\"" + id + "\"").Code, qb_codes::kInvalidValue);
    const std::string stopped = ask("iterator=\"Start\"").IteratorId;
    ask("iterator=\"Stop\" iteratorID=\"" + stopped + "\"", "");
    EXPECT_EQ(ask("iterator=\"Continue\" iteratorID=\"" + stopped + "\"").Code, qb_codes::kInvalidValue);
    EXPECT_EQ(ask("iterator=\"Continue\" iteratorID=\"{x}\"").Code, qb_codes::kInvalidValue);
    EXPECT_EQ(ask("iterator=\"Start\"", "").Code, qb_codes::kInvalidValue);
    EXPECT_EQ(ask("iterator=\"Sideways\"").Code, qb_codes::kInvalidValue);
    // The attribute on an add request gets a different status from the bad iterator values above:
    // the request itself is not supported.
    EXPECT_EQ(PageOf(package.Process(*company, QBXMLRequestText("6.0", "<CustomerAddRq iterator=\"Start\">"
                                                                       "<CustomerAdd><Name>x</Name></CustomerAdd>"
                                                                       "</CustomerAddRq>")))
                  .Code,
              qb_codes::kRequestNotSupported);
    // Only the owner's newest iterators are kept.
    const std::string oldest = ask("iterator=\"Start\"").IteratorId;
    // The first start plus this many more is one above the limit, so the oldest iterator has to
    // give way to the newest.
    for (std::size_t i = 0; i < books::TBooksIterators::kMaxIteratorsPerOwner; ++i)
        ask("iterator=\"Start\"");
    EXPECT_EQ(ask("iterator=\"Continue\" iteratorID=\"" + oldest + "\"").Code, qb_codes::kInvalidValue);
}

// A request of many iterator starts: each start runs its whole query, and
// its first page with what it keeps (the request and its rows' keys) counts
// against the answer's bound, so only a few start at all.
TEST_F(BooksAnswerBounds, IteratorStartsCountTheirPageAndKeptKeysAgainstTheRequestsBound) {
    auto company = books::OpenCompanyFile(companyFile_);
    books::TBooksPackage& package = local_->Package();
    const std::string whole = package.Process(*company, QBXMLRequestText("4.0", "<CustomerQueryRq/>"));
    const std::size_t customers = PageOf(whole).Ids.size();
    ASSERT_GT(customers, 7u);
    const std::string query = "<CustomerQueryRq iterator=\"Start\"><MaxReturned>1</MaxReturned></CustomerQueryRq>";
    const auto starts = [&](int count) {
        std::string request = QBXMLRequestText("6.0", Repeat(query, count));
        // With continueOnError one refused start does not end the request, so each of the starts
        // gets its own status.
        return request.replace(request.find("stopOnError"), 11, "continueOnError");
    };
    // What one start costs: its answer element and the keys it keeps.
    pugi::xml_document single;
    ASSERT_TRUE(single.load_string(package.Process(*company, starts(1)).c_str()));
    std::ostringstream firstPage;
    // Raw output has no indentation or added line breaks, which would make the element look larger
    // than what is being counted.
    single.child("QBXML").child("QBXMLMsgsRs").first_child().print(firstPage, "", pugi::format_raw);
    const std::size_t oneStart =
        firstPage.str().size() + books::TBooksIterators::KeptBytes(query.size(), customers - 1);
    const struct {
        const char* Case;
        std::size_t Bound;
        // How many starts the bound holds: at most this many answer.
        std::size_t StartsInBound;
    } cases[] = {
        {"the package's bound", books::TBooksPackage::kDefaultMaxAnswerSize, 1000},
        {"a bound of three and a half starts", oneStart * 3 + oneStart / 2, 3},
        {"a bound below one start", oneStart / 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        package.SetMaxAnswerSize(c.Bound);
        const std::string answer = package.Process(*company, starts(200));
        // As in the first test, refusals come on top of the bound, here with 400 bytes allowed for
        // each of the 200 starts.
        EXPECT_LT(answer.size(), c.Bound + 200 * 400);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(answer.c_str()));
        std::size_t answered = 0;
        std::size_t results = 0;
        for (const pugi::xml_node rs : document.child("QBXML").child("QBXMLMsgsRs").children()) {
            const int code = rs.attribute("statusCode").as_int(-1);
            EXPECT_TRUE(code == 0 || code == qb_codes::kAnswerTooLarge) << code;
            if (code != 0)
                continue;
            ++answered;
            // What a start shows plus what it says remains is the whole customer list: 1 +
            // (customers - 1). The total is thus a multiple of the number of customers.
            results += static_cast<std::size_t>(std::distance(rs.begin(), rs.end())) +
                       rs.attribute("iteratorRemainingCount").as_ullong();
        }
        // The work done for the request stays within its bound, whatever the count of starts.
        const std::size_t most = std::min<std::size_t>(books::TBooksIterators::kMaxStartsPerRequest, c.StartsInBound);
        EXPECT_EQ(answered, most);
        EXPECT_EQ(results, most * customers);
    }
}

// An iterator's id is no guess, and only who started it, on that company
// file, goes on with it or stops it.
TEST_F(BooksAnswerBounds, AnIteratorAnswersOnlyTheCompanyFileAndUserThatStartedIt) {
    auto company = books::OpenCompanyFile(companyFile_);
    const std::string otherFolder = home_->Path() + "other/";
    fs::create_directories(otherFolder);
    // A copy of the same sample company, so the two files hold the same customers and only the
    // file itself tells them apart.
    auto other = books::OpenCompanyFile(CopyOfSampleCompany(otherFolder));
    books::TBooksPackage& package = local_->Package();
    const auto ask = [&](server::TServerDatabase& file, const std::string& user, const std::string& attributes,
                         const std::string& max = "<MaxReturned>3</MaxReturned>") {
        return PageOf(package.Process(
            file, QBXMLRequestText("6.0", "<CustomerQueryRq " + attributes + ">" + max + "</CustomerQueryRq>"), user));
    };
    const auto go = [](const std::string& id) { return "iterator=\"Continue\" iteratorID=\"" + id + "\""; };
    const auto stop = [](const std::string& id) { return "iterator=\"Stop\" iteratorID=\"" + id + "\""; };

    const TPage first = ask(*company, "Admin", "iterator=\"Start\"");
    ASSERT_EQ(first.Code, 0);
    const std::string id = first.IteratorId;
    const struct {
        const char* Case;
        server::TServerDatabase* File;
        const char* User;
        bool Stop;
    } strangers[] = {
        {"another company file", other.get(), "Admin", false},
        {"another user", company.get(), "Clerk", false},
        {"the package's own program", company.get(), "", false},
        {"another company file stopping it", other.get(), "Admin", true},
        {"another user stopping it", company.get(), "Clerk", true},
    };
    for (const auto& s : strangers) {
        const TPage page =
            ask(*s.File, s.User, s.Stop ? stop(id) : go(id), s.Stop ? "" : "<MaxReturned>3</MaxReturned>");
        // Strangers get the same status as an id that does not exist, and no results.
        EXPECT_EQ(page.Code, qb_codes::kInvalidValue) << s.Case;
        EXPECT_TRUE(page.Ids.empty()) << s.Case;
    }
    // The owner's pages are all there, the user named in any case.
    const TPage next = ask(*company, "ADMIN", go(id));
    EXPECT_EQ(next.Code, 0);
    // Exactly one page further on than the first answer: the five refused attempts neither used up
    // a page nor stopped the iterator.
    EXPECT_EQ(next.Remaining, first.Remaining - 3);
    // A stop that works answers kNoMatch, since it returns no results. A refused stop answers
    // kInvalidValue, so the two can be told apart.
    EXPECT_EQ(ask(*company, "admin", stop(id), "").Code, qb_codes::kNoMatch);

    // Over HTTP the signed-in user owns the iterator.
    const TPage clerks = PageOf(remotePackage_->Process(
        *company,
        QBXMLRequestText("6.0", "<CustomerQueryRq iterator=\"Start\"><MaxReturned>3</MaxReturned>"
                                "</CustomerQueryRq>"),
        "Clerk"));
    ASSERT_EQ(clerks.Code, 0);
    TibqQBObject raw;
    raw.QBConnectionString = RemoteConnection();
    try {
        raw.SendRequest(QBXMLRequestText("6.0", "<CustomerQueryRq " + go(clerks.IteratorId) +
                                                    "><MaxReturned>3</MaxReturned></CustomerQueryRq>"));
        ADD_FAILURE() << "Admin went on with Clerk's iterator";
    } catch (const EIBizQB& error) {
        // Through TibqQBObject the refusal arrives as an exception, with the status as its code,
        // instead of as an answer to parse.
        EXPECT_EQ(error.Code(), qb_codes::kInvalidValue) << error.what();
    }

    // Ids: 128 random bits each, in the usual braces.
    std::set<std::string> middles;
    const std::regex shape("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    for (int i = 0; i < 20; ++i) {
        const std::string started = ask(*company, "Admin", "iterator=\"Start\"").IteratorId;
        EXPECT_TRUE(std::regex_match(started, shape)) << started;
        // Position 0 is the brace, 1 to 8 the first group and 9 a hyphen. The 14 characters from
        // position 10 are therefore the three middle groups with the two hyphens between them.
        middles.insert(started.substr(10, 14));
    }
    EXPECT_EQ(middles.size(), 20u) << "no part of an id is shared or counted";
}

TEST_F(BooksAnswerBounds, AFailingCompanyFileAnswersWithoutTheDatabasesText) {
    auto company = books::OpenCompanyFile(companyFile_);
    // Renaming the table makes the query fail inside the database with a real error, whose text
    // would name the table.
    company->ExecuteFixed("ALTER TABLE terms RENAME TO gone");
    const std::string answer = local_->Package().Process(*company, QBXMLRequestText("4.0", "<StandardTermsQueryRq/>"));
    EXPECT_EQ(Statuses(answer), std::vector<int>{qb_codes::kCompanyFileFailed});
    // The search minds case, so "terms" does not match the "Terms" in the request's own element
    // name, only the table's name.
    for (const char* inside : {"terms", "SQL", "sqlite", "no such", "SELECT"})
        EXPECT_EQ(answer.find(inside), std::string::npos) << inside << "\n" << answer;
}

// Names are bounded as the company file's fields are: 41 characters for a
// name, 209 for a job's full name with its parents'.
TEST_F(BooksAnswerBounds, CustomerNamesLongerThanTheirFieldsAreRefusedWithAMessage) {
    auto company = books::OpenCompanyFile(companyFile_);
    const auto add = [&](const std::string& name, const std::string& parent = "") {
        const std::string answer = local_->Package().Process(
            *company,
            QBXMLRequestText("4.0",
                             "<CustomerAddRq><CustomerAdd><Name>" + name + "</Name>" +
                                 (parent.empty() ? "" : "<ParentRef><FullName>" + parent + "</FullName></ParentRef>") +
                                 "</CustomerAdd></CustomerAddRq>"));
        // The whole answer is returned beside the statuses, so the tests can also check the
        // wording of the message.
        return std::make_pair(Statuses(answer), answer);
    };
    std::string accented;
    for (int i = 0; i < 41; ++i)
        accented += "\xC3\xA9";
    const struct {
        const char* Case;
        std::string Name;
        int Code;
    } cases[] = {
        {"41 letters", std::string(41, 'a'), 0},
        {"41 accented letters", accented, 0},
        {"42 letters", std::string(42, 'b'), qb_codes::kInvalidValue},
        {"a megabyte", std::string(1 << 20, 'c'), qb_codes::kInvalidValue},
    };
    for (const auto& c : cases) {
        const auto [codes, answer] = add(c.Name);
        EXPECT_EQ(codes, std::vector<int>{c.Code}) << c.Case;
        if (c.Code != 0) {
            EXPECT_NE(answer.find("longer than 41 characters"), std::string::npos) << answer.substr(0, 400);
        }
    }
    // Jobs five deep fill the full name; a sixth level would pass it.
    std::string parent;
    for (int level = 1; level <= 6; ++level) {
        // A different letter for each level, 'l' to 'q', which also keeps clear of the names added
        // above. Each name is at its own limit of 41, so only the full name can be too long.
        const std::string name(41, static_cast<char>('k' + level));
        const auto [codes, answer] = add(name, parent);
        EXPECT_EQ(codes, std::vector<int>{level <= 5 ? 0 : qb_codes::kInvalidValue}) << level;
        if (level > 5) {
            EXPECT_NE(answer.find("longer than 209 characters"), std::string::npos) << answer.substr(0, 400);
        }
        // The path grows by this level's name, so the next job is placed under the one just added.
        parent += (parent.empty() ? "" : ":") + name;
    }
}

} // namespace
} // namespace torvane::test
