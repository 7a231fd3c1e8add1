// The one rule by which a customer edit names its customer: the held one
// while its name stands, else the one customer of that full name, else none
// with the reason.
#include <gtest/gtest.h>

#include <map>

#include "platform/SysUtils.h"
#include "sales/core/NamedCustomer.h"

namespace torvane {
namespace {

TEST(NamedCustomer, TheEditNamesTheCustomerWhoseFullNameItShows) {
    // Full names as the cache answers them, any case; one customer is cached
    // twice (two slices held it), two others share a name.
    const std::multimap<std::string, std::string> cached{
        {"o'malley, siobhan", "C-OMALLEY"}, {"osei, caleb", "C-OSEI"}, {"osei, caleb", "c-osei"},
        {"twin, alex", "C-TWIN1"},          {"twin, alex", "C-TWIN2"},
    };
    const struct {
        const char* name;
        TCustomerEditValue shown;
        const char* id;
        const char* refusal;
        bool looksUp;
    } cases[] = {
        {"held and shown", {"O'Malley, Siobhan", "C-OMALLEY", "O'Malley, Siobhan"}, "C-OMALLEY", "", false},
        {"held, other case and blanks",
         {" o'MALLEY, siobhan ", "C-OMALLEY", "O'Malley, Siobhan"},
         "C-OMALLEY",
         "",
         false},
        {"typed over the held", {"Osei, Caleb", "C-OMALLEY", "O'Malley, Siobhan"}, "C-OSEI", "", true},
        {"typed in other case, nothing held", {"OSEI, CALEB", "", ""}, "C-OSEI", "", true},
        {"a prefix of a name", {"Osei", "C-OMALLEY", "O'Malley, Siobhan"}, "", "No customer is named \"Osei\".", true},
        {"two customers of that name",
         {"Twin, Alex", "", ""},
         "",
         "Several customers are named \"Twin, Alex\": choose one from the list.",
         true},
        {"one of them held", {"twin, alex", "C-TWIN2", "Twin, Alex"}, "C-TWIN2", "", false},
        {"empty", {"   ", "C-OMALLEY", "O'Malley, Siobhan"}, "", "", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bool lookedUp = false;
        const TNamedCustomer named = NamedCustomer(each.shown, [&](const std::string& fullName) {
            lookedUp = true;
            EXPECT_EQ(fullName, Trim(fullName)) << "looked up trimmed";
            std::vector<std::string> ids;
            for (auto [at, end] = cached.equal_range(LowerCaseAscii(fullName)); at != end; ++at)
                ids.push_back(at->second);
            return ids;
        });
        EXPECT_TRUE(SameTextAscii(named.Id, each.id)) << named.Id;
        EXPECT_EQ(named.Refusal, each.refusal);
        EXPECT_EQ(lookedUp, each.looksUp);
    }
}

} // namespace
} // namespace torvane
