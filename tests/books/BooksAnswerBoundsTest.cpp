// What the package sends back is bounded: an answer that would pass the
// bound gets a status instead of being cut, and a failing company file says
// so without the database's own text.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

class BooksAnswerBounds : public BooksTest {};

// The status codes of the response elements, in order.
std::vector<int> Statuses(const std::string& answer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(answer.c_str())) << answer.substr(0, 300);
    std::vector<int> codes;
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
    const std::size_t bound = one.size() * 3 + one.size() / 2;
    package.SetMaxAnswerSize(bound);

    // Many queries in one small request: three fit, the fourth and every one
    // after it would pass the bound.
    const std::string many = QBXMLRequestText("4.0", Repeat("<ItemQueryRq/>", 40));
    ASSERT_LT(many.size(), 1024u);
    std::string onContinue = many;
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
        EXPECT_LE(answer.size(), bound + 40 * 300) << c.Name;
    }
    package.SetMaxAnswerSize(one.size() / 2);
    const std::string refused = package.Process(*company, QBXMLRequestText("4.0", "<ItemQueryRq/>"));
    EXPECT_EQ(Statuses(refused), std::vector<int>{qb_codes::kAnswerTooLarge});
    EXPECT_EQ(refused.find("<ItemServiceRet>"), std::string::npos);
    EXPECT_NE(refused.find("statusSeverity=\"Error\""), std::string::npos);
}

TEST_F(BooksAnswerBounds, AFailingCompanyFileAnswersWithoutTheDatabasesText) {
    auto company = books::OpenCompanyFile(companyFile_);
    company->ExecuteFixed("ALTER TABLE terms RENAME TO gone");
    const std::string answer = local_->Package().Process(*company, QBXMLRequestText("4.0", "<StandardTermsQueryRq/>"));
    EXPECT_EQ(Statuses(answer), std::vector<int>{qb_codes::kCompanyFileFailed});
    for (const char* inside : {"terms", "SQL", "sqlite", "no such", "SELECT"})
        EXPECT_EQ(answer.find(inside), std::string::npos) << inside << "\n" << answer;
}

} // namespace
} // namespace torvane::test
