// Password guessing against torvane-books: failed sign-ins are limited per
// user name and per address with a growing back-off, an unknown name costs
// what a wrong password costs, and refusals are logged at a bounded rate.
#include <gtest/gtest.h>

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksCredentials.h"
#include "books/BooksSignInGuard.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqTransport.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

using books::TSignInGuard;
using namespace std::chrono_literals;

// A new client is made for each Post, so any count of failures that builds up over a test is held
// on the server's side and not by a kept connection.
class BooksSignIn : public BooksTest {
protected:
    // Returns the HTTP status, or -1 when no answer came, so a dead server fails the comparison
    // with 200 or 401. A missing Retry-After header leaves *retryAfter empty, which is how the
    // tests tell a plain wrong password from a refusal.
    int Post(const std::string& user, const std::string& password, std::string* retryAfter = nullptr) {
        httplib::Client client("127.0.0.1", http_->Port());
        client.set_basic_auth(user, password);
        const auto res = client.Post(kQBXMLPath, QBXMLRequestText("4.0", "<CompanyQueryRq/>"), "application/xml");
        if (!res)
            return -1;
        if (retryAfter)
            *retryAfter = res->get_header_value("Retry-After");
        return res->status;
    }
};

TEST(SignInGuard, FailuresPastTheFreeOnesAreRefusedForADoublingTime) {
    // The guard reads its time through the lambda, which holds now by reference: adding to now
    // moves the guard's clock without a real wait.
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    TSignInGuard guard([&] { return now; });
    // The question comes before each failure, so the loop shows that none of the free failures
    // starts a refusal. The count then stands at kFreeUserFailures, and the next failure is the
    // first to cost a wait, of 1 second.
    for (int i = 0; i < TSignInGuard::kFreeUserFailures; ++i) {
        EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), 0) << i;
        guard.Failed("Admin", "10.0.0.1");
    }
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), 0);
    guard.Failed("Admin", "10.0.0.1");
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), 1);
    // The name is refused from any address; another name from the address is not.
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.2"), 1);
    EXPECT_EQ(guard.SecondsRefused("Clerk", "10.0.0.1"), 0);
    // The refusal ends at exactly one second, not after it. The count survives the wait, so the
    // next failure gives 2 seconds rather than 1 again.
    now += 1s;
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), 0);
    guard.Failed("Admin", "10.0.0.1");
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), 2);
    // Thirty more doublings from 2 seconds would be 2^31, one more than a 32-bit int holds, so
    // this also checks that the cap is applied before the number can overflow.
    for (int i = 0; i < 30; ++i)
        guard.Failed("Admin", "10.0.0.1");
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.1"), static_cast<int>(TSignInGuard::kMaxBackOff.count()));
    // A success clears the name's count.
    now += TSignInGuard::kMaxBackOff;
    // The wait is over by now, but without this call the old count would still stand and the
    // single failure that follows would start a new refusal.
    guard.Succeeded("Admin");
    guard.Failed("Admin", "10.0.0.9");
    EXPECT_EQ(guard.SecondsRefused("Admin", "10.0.0.9"), 0);

    // Many names from one address: the address is refused.
    TSignInGuard spread([&] { return now; });
    // Each name fails once, well within its own allowance, so only the address's count can pass
    // its limit. The <= makes one failure more than the free ones.
    for (int i = 0; i <= TSignInGuard::kFreeAddressFailures; ++i)
        spread.Failed("user" + std::to_string(i), "10.0.0.3");
    EXPECT_GT(spread.SecondsRefused("someone-else", "10.0.0.3"), 0);
    EXPECT_EQ(spread.SecondsRefused("someone-else", "10.0.0.4"), 0);
}

TEST(SignInGuard, KeepsABoundedNumberOfCountsAndLogsAtABoundedRate) {
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    TSignInGuard guard([&] { return now; });
    // A new name and a new address each time, a hundred more than kMaxKeys, so the oldest have to
    // make room.
    for (std::size_t i = 0; i < TSignInGuard::kMaxKeys + 100; ++i)
        guard.Failed("u" + std::to_string(i), "a" + std::to_string(i));
    // The newest are still counted.
    for (int i = 1; i < TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed("u" + std::to_string(TSignInGuard::kMaxKeys + 99), "b");
    // The flood gave this name 1 failure and the loop kFreeUserFailures - 1, so this one is the
    // first past the free ones. Had the flood's failure been forgotten, the name would not be
    // refused yet.
    guard.Failed("u" + std::to_string(TSignInGuard::kMaxKeys + 99), "b");
    EXPECT_GT(guard.SecondsRefused("u" + std::to_string(TSignInGuard::kMaxKeys + 99), "c"), 0);

    std::size_t leftOut = 0;
    int logged = 0;
    // The clock stands still, so all 100 calls fall within one minute, and each true adds 1 to
    // logged.
    for (int i = 0; i < 100; ++i)
        logged += guard.MayLog(leftOut);
    EXPECT_EQ(logged, TSignInGuard::kLogLinesPerMinute);
    now += 61s;
    // The first line allowed in a new minute reports through leftOut how many were held back
    // before it, so the count is read only if this call returns true.
    ASSERT_TRUE(guard.MayLog(leftOut));
    EXPECT_EQ(leftOut, 100u - TSignInGuard::kLogLinesPerMinute);
}

// Every spelling of "admin" in capitals and small letters (2^5 of them).
std::vector<std::string> CaseVariants(const std::string& name) {
    std::vector<std::string> variants;
    // Bit i of mask makes letter i a capital: 0 gives "admin", 1 "Admin", 5 (bits 0 and 2)
    // "AdMin". The name must be in small letters, or spellings repeat, and shorter than 32
    // characters, or the shift is undefined.
    for (unsigned mask = 0; mask < (1u << name.size()); ++mask) {
        std::string variant = name;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (mask & (1u << i))
                variant[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(variant[i])));
        variants.push_back(variant);
    }
    return variants;
}

TEST(SignInGuard, EverySpellingOfANameCountsToOneRefusal) {
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    TSignInGuard guard([&] { return now; });
    // The guesses step through the 32 spellings by 5: indexes 0, 5, 10 and so on, with 35 wrapping
    // to 3. As 5 and 32 share no factor, no spelling comes twice within 32 guesses.
    const std::vector<std::string> variants = CaseVariants("admin");
    // One guess per spelling, each from an address of its own.
    for (int i = 0; i <= TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed(variants[static_cast<std::size_t>(i) * 5 % variants.size()], "127.0.0." + std::to_string(i), true);
    // Asked from an address that has not failed, so the refusal can come only from the name's
    // count.
    for (const std::string& variant : variants)
        EXPECT_GT(guard.SecondsRefused(variant, "127.0.1.1"), 0) << variant;
    EXPECT_EQ(guard.SecondsRefused("admin2", "127.0.1.1"), 0);
    // A success in any spelling clears the one count.
    now += TSignInGuard::kMaxBackOff;
    guard.Succeeded("aDMIN");
    guard.Failed("Admin", "127.0.2.1", true);
    EXPECT_EQ(guard.SecondsRefused("ADMIN", "127.0.2.2"), 0);
}

TEST(SignInGuard, AFloodOfNamesNeverPushesOutARefusalOrARealUsersCount) {
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    TSignInGuard guard([&] { return now; });
    for (int i = 0; i < 3 * TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed("Admin", "10.0.0.1", true);
    // The flood below moves the clock on 3 seconds per 1000 names, so the refusal must be long
    // enough not to run out by itself before it is checked.
    const int refusedFor = guard.SecondsRefused("Admin", "10.0.0.2");
    ASSERT_GT(refusedFor, 60);
    // A real user part way to a refusal, and an unknown name refused.
    for (int i = 0; i < TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed("Clerk", "10.0.0.3", true);
    // Clerk stands exactly at the free limit, so a single failure after the flood shows whether
    // the count was kept: kept, it tips into a refusal; lost, it would be the first of a new
    // count.
    ASSERT_EQ(guard.SecondsRefused("Clerk", "10.0.0.5"), 0);
    for (int i = 0; i < 3 * TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed("nobody", "10.0.0.4");

    // Twice the counts kept, each a new name from a new address, over a minute.
    for (std::size_t i = 0; i < 2 * TSignInGuard::kMaxKeys; ++i) {
        if (i % 1000 == 0)
            now += 3s;
        // The index is written as the last three bytes of the address, so none repeats: 70000
        // gives 127.1.17.112.
        guard.Failed("junk" + std::to_string(i), "127." + std::to_string(i / 65536) + "." +
                                                     std::to_string(i / 256 % 256) + "." + std::to_string(i % 256));
    }
    EXPECT_GT(guard.SecondsRefused("admin", "10.0.0.9"), 0) << "the refusal outlived the flood";
    EXPECT_GT(guard.SecondsRefused("nobody", "10.0.0.9"), 0);
    guard.Failed("CLERK", "10.0.0.9", true);
    EXPECT_GT(guard.SecondsRefused("Clerk", "10.0.0.10"), 0) << "the count outlived the flood";
    // The newest names are still counted.
    const std::string newest = "junk" + std::to_string(2 * TSignInGuard::kMaxKeys - 1);
    // One failure from the flood and kFreeUserFailures here make one more than is free.
    for (int i = 0; i < TSignInGuard::kFreeUserFailures; ++i)
        guard.Failed(newest, "10.0.0.11");
    EXPECT_GT(guard.SecondsRefused(newest, "10.0.0.12"), 0);
}

TEST_F(BooksSignIn, GuessesSpreadOverSpellingsOfTheNameAreRefusedTogether) {
    const std::vector<std::string> variants = CaseVariants("admin");
    // The index is used without wrapping, so kFreeUserFailures must stay below the 32 spellings.
    for (int i = 0; i <= TSignInGuard::kFreeUserFailures; ++i)
        EXPECT_EQ(Post(variants[static_cast<std::size_t>(i)], "guess" + std::to_string(i)), 401) << i;
    std::string retryAfter;
    // The password is right, so the 401 with a Retry-After can only be the guard's refusal.
    EXPECT_EQ(Post("Admin", "books-demo", &retryAfter), 401);
    EXPECT_FALSE(retryAfter.empty());
}

TEST_F(BooksSignIn, GuessingIsRefusedEvenWithTheRightPasswordAndTheLogIsThrottled) {
    // Shows that this password is accepted before any guessing, so the later 401 for it is not a
    // wrong password.
    EXPECT_EQ(Post("Admin", "books-demo"), 200);
    for (int i = 0; i < TSignInGuard::kFreeUserFailures + 1; ++i)
        EXPECT_EQ(Post("Admin", "guess" + std::to_string(i)), 401) << i;
    std::string retryAfter;
    EXPECT_EQ(Post("Admin", "books-demo", &retryAfter), 401);
    EXPECT_FALSE(retryAfter.empty());
    // Guessing at another name: every refusal counted, few logged.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Post("Clerk", "guess" + std::to_string(i)), 401);
    // httpLog_ holds every line the server logged in this test, so the limit is checked against
    // the refusals of both names together.
    EXPECT_LE(httpLog_.size(), static_cast<std::size_t>(TSignInGuard::kLogLinesPerMinute));
    for (const std::string& line : httpLog_)
        EXPECT_EQ(line.find("books-demo"), std::string::npos) << line;
}

TEST_F(BooksSignIn, AnUnknownNameCostsAKeyDerivationAsAWrongPasswordDoes) {
    auto company = books::OpenCompanyFile(companyFile_);
    books::TBooksCredentials credentials(*company);
    EXPECT_FALSE(credentials.Check("Nobody", "books-demo"));
    EXPECT_FALSE(credentials.Check("", ""));
    // One derivation for the unknown name and one for the empty name. Admin's two checks leave the
    // number at 2, since a known name is not counted here whether its password is wrong or right.
    EXPECT_EQ(credentials.DerivationsForNothing(), 2);
    EXPECT_FALSE(credentials.Check("Admin", "wrong"));
    EXPECT_TRUE(credentials.Check("Admin", "books-demo"));
    EXPECT_EQ(credentials.DerivationsForNothing(), 2);
}

} // namespace
} // namespace torvane::test
