// A handful of user service operations through the generated proxy and the
// stand-in server, in the binary message over HTTP, the SOAP message over
// HTTP and the binary message in-process: the server's echo handlers take
// their typed in-parameters from the generated server table and answer every
// result and out-parameter with values made from its name; the client checks
// both sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvUsers_Intf.h"
#include "server/hvUsers_Server.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane {
namespace {

using server::TServerCall;
using test::CompareRecords;
using test::FillArray;
using test::FillFields;
using test::TTestServer;

// Hashes the bytes with 32-bit FNV-1a, the base of the echo's answers. The product wraps modulo
// 2^32 because h is unsigned, and the unsigned char loop variable keeps bytes from 0x80 up from
// sign-extending. "a" gives 0xE40C292C on each run, so server and client reach the same value
// without sharing it.
uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// The value the echo answers for parameter `name` of operation `op`.
int32_t IntegerFor(const std::string& op, const std::string& name) {
    // The dot and the operation name keep equal parameter names of different operations apart.
    // Hashes from 2^31 up turn negative in the cast, so a hash of 0xE40C292C would become
    // -468965076 and negative numbers travel too.
    return static_cast<int32_t>(Seed(op + "." + name));
}
// Takes the hash's lowest bit. Start value and multiplier are both odd, so the bit is 1 when the
// text has an even number of odd-valued characters: "Login.Result" has six (o, g, i, e, s, u) and
// gives true, while "Login25.Result" adds the 5 and gives false.
bool BooleanFor(const std::string& op, const std::string& name) { return Seed(op + "." + name) % 2 == 1; }
// The tail holds a two-byte UTF-8 letter and the three characters that XML markup uses, so a
// transport that mixes up encodings or skips escaping changes the text and fails the comparison.
std::string StringFor(const std::string& op, const std::string& name) { return op + "." + name + " \xC3\xA9 <&>"; }
// A record writes its nested records and arrays through their getters, so
// one that was never set arrives as an empty value: the expected value holds
// them so too.
void CreateNestedValues(TROFieldOwner& owner, const TROClassInfo& cls) {
    for (const TROFieldInfo* f : cls.AllFields()) {
        // The slot is taken by reference through the field's member pointer, so a new record lands
        // in the owner itself. A record that is already set is kept, but still descended into,
        // because its own nested fields may be null.
        if (f->Kind == TROValueKind::Record) {
            auto& slot = owner.*(f->Access.Rec);
            if (!slot)
                slot = f->DeclaredClass().CreateRecord();
            // Descends with the class of the record actually held, which may differ from the
            // declared one. The recursion needs record classes whose fields do not lead back to
            // the same class, or it would go on creating records.
            CreateNestedValues(*slot, slot->GetClassInfo());
        } else if (f->Kind == TROValueKind::Array) {
            // A missing array becomes a new one with no elements filled in, and nothing descends
            // into arrays. CreateRecord hands back the base type, hence the release and cast;
            // ownership goes straight to the slot.
            auto& slot = owner.*(f->Access.Arr);
            if (!slot)
                slot.reset(static_cast<TROArray*>(f->DeclaredClass().CreateRecord().release()));
        }
    }
}

// Builds the value from the class, operation and name alone. The echo calls it to answer and the
// fixture's Expected calls it to check, so any change here moves both sides together.
std::unique_ptr<TROComplexType> ObjectFor(const TROClassInfo& cls, const std::string& op, const std::string& name) {
    std::unique_ptr<TROComplexType> value = cls.CreateRecord();
    if (cls.ClassKind == TROClassKind::Array)
        FillArray(static_cast<TROArray&>(*value), Seed(op + "." + name), 2);
    else {
        // The fill comes first, so that CreateNestedValues only adds what the fill left null and
        // does not take the place of filled values.
        FillFields(*value, cls, Seed(op + "." + name), 2);
        CreateNestedValues(*value, cls);
    }
    return value;
}

// What the echo received, by operation and parameter name.
struct TReceived {
    std::map<std::string, std::string> Texts; // scalars as text
    // Owned copies of the records and arrays. A parameter that came in as null has an entry
    // holding null, which differs from a name that was not noted at all.
    std::map<std::string, std::unique_ptr<TROComplexType>> Objects;
};

// The echo of one operation: notes what came in and fills what goes out.
struct TEcho {
    std::string Op;
    // Shared, because a TEcho is copied into its handler while the test reads the same TReceived
    // through the map. The pointer also lets the const In methods write, which they must do since
    // a captured TEcho is const inside a handler.
    std::shared_ptr<TReceived> Received = std::make_shared<TReceived>();

    // The overloads pick the text form by parameter type. A second call under the same name
    // replaces the first, so after repeated calls of an operation the last one is what the test
    // sees.
    void In(const char* name, const std::string& value) const { Received->Texts[name] = value; }
    void In(const char* name, int32_t value) const { Received->Texts[name] = std::to_string(value); }
    void In(const char* name, bool value) const { Received->Texts[name] = value ? "True" : "False"; }
    // std::to_string writes six decimals, so 12.5 is noted as "12.500000"; a test has to format
    // its expected number the same way.
    void In(const char* name, double value) const { Received->Texts[name] = std::to_string(value); }
    // Takes records and arrays by raw pointer and keeps a clone, so the test can look at the value
    // after the handler has returned without depending on the request object's lifetime. The
    // constraint limits this overload to types derived from TROComplexType.
    template <class T>
    requires std::is_base_of_v<TROComplexType, T>
    void In(const char* name, T* value) const { Received->Objects[name] = value ? value->Clone() : nullptr; }

    void Out(const char* name, std::string& value) const { value = StringFor(Op, name); }
    void Out(const char* name, int32_t& value) const { value = IntegerFor(Op, name); }
    void Out(const char* name, bool& value) const { value = BooleanFor(Op, name); }
    // The class comes from the out-parameter's static type T, which makes the downcast from the
    // base pointer valid. The reset frees whatever the parameter held before.
    template <class T> void Out(const char* name, std::unique_ptr<T>& value) const {
        value.reset(static_cast<T*>(ObjectFor(T::ClassInfo(), Op, name).release()));
    }
    bool Result() const { return BooleanFor(Op, "Result"); }
};

// The echo handlers of the operations the tests call, by operation.
server::ThvUserServices_Server EchoTable(std::map<std::string, std::shared_ptr<TReceived>>& received) {
    // Runs while the table is being built, not when a call arrives, so each operation below has
    // its entry in the map before the first request. The map and the returned copy share one
    // TReceived, and the handlers do not need the map afterwards.
    auto echo = [&received](const char* op) {
        TEcho e{op};
        received[op] = e.Received;
        return e;
    };
    server::ThvUserServices_Server table;
    // The names given to In and Out are keys as well as seeds: a misspelt Out name would produce a
    // different value from the one the test computes.
    table.Login = [e = echo("Login")](TServerCall&, const std::string& Username, const std::string& Password,
                                      std::string& SessionID, bool& CanAdmin, bool& CanSelect, bool& CanEdit,
                                      bool& CanLocal, bool& CanSynch) {
        e.In("Username", Username);
        e.In("Password", Password);
        e.Out("SessionID", SessionID);
        e.Out("CanAdmin", CanAdmin);
        e.Out("CanSelect", CanSelect);
        e.Out("CanEdit", CanEdit);
        e.Out("CanLocal", CanLocal);
        e.Out("CanSynch", CanSynch);
        return e.Result();
    };
    table.Login25 = [e = echo("Login25")](TServerCall&, hvLoginInfo5* LoginRequest,
                                          std::unique_ptr<hvLoginResult19>& LoginResult) {
        e.In("LoginRequest", LoginRequest);
        e.Out("LoginResult", LoginResult);
        return e.Result();
    };
    // Notes all 22 in-parameters; the test counts them, so a parameter added here must be added to
    // that count as well.
    table.AddCompany = [e = echo("AddCompany")](
                           TServerCall&, const std::string& SessionID, const std::string& CompanyName,
                           const std::string& Address1, const std::string& Address2, const std::string& City,
                           const std::string& Region, const std::string& PostalCode, const std::string& Country,
                           const std::string& Phone, const std::string& Fax, const std::string& Email,
                           const std::string& Notes, bool Active, const std::string& ExpireDate,
                           const std::string& Application, const std::string& Contact, const std::string& AppKey,
                           double BillingRate, const std::string& BillingPeriod, const std::string& RegisteredCompany,
                           const std::string& RegisteredEmail, const std::string& TempAppKey, int32_t& CompanyID) {
        e.In("SessionID", SessionID);
        e.In("CompanyName", CompanyName);
        e.In("Address1", Address1);
        e.In("Address2", Address2);
        e.In("City", City);
        e.In("Region", Region);
        e.In("PostalCode", PostalCode);
        e.In("Country", Country);
        e.In("Phone", Phone);
        e.In("Fax", Fax);
        e.In("Email", Email);
        e.In("Notes", Notes);
        e.In("Active", Active);
        e.In("ExpireDate", ExpireDate);
        e.In("Application", Application);
        e.In("Contact", Contact);
        e.In("AppKey", AppKey);
        e.In("BillingRate", BillingRate);
        e.In("BillingPeriod", BillingPeriod);
        e.In("RegisteredCompany", RegisteredCompany);
        e.In("RegisteredEmail", RegisteredEmail);
        e.In("TempAppKey", TempAppKey);
        e.Out("CompanyID", CompanyID);
        return e.Result();
    };
    // This operation has no result, so the handler returns nothing and the two arrays are its
    // whole answer. Their seeds differ by parameter name, which shows up a swap of the two.
    table.GetCompanyAttributeDenials =
        [e = echo("GetCompanyAttributeDenials")](TServerCall&, const std::string& SessionId, int32_t CompanyId,
                                                 std::unique_ptr<hvIntegerArray>& CategoryIds,
                                                 std::unique_ptr<hvIntegerArray>& GroupIds) {
            e.In("SessionId", SessionId);
            e.In("CompanyId", CompanyId);
            e.Out("CategoryIds", CategoryIds);
            e.Out("GroupIds", GroupIds);
        };
    table.SelectLeadOptions = [e = echo("SelectLeadOptions")](TServerCall&, const std::string& SessionId,
                                                              std::unique_ptr<hvStringArray>& LeadSources,
                                                              std::unique_ptr<hvStringArray>& LeadTypes) {
        e.In("SessionId", SessionId);
        e.Out("LeadSources", LeadSources);
        e.Out("LeadTypes", LeadTypes);
    };
    // Has only in-parameters; what the test can check is therefore the clones kept in Objects.
    table.SetCompanyQuorvex8 =
        [e = echo("SetCompanyQuorvex8")](TServerCall&, const std::string& SessionId, int32_t CompanyId, bool Quorvex,
                                         hvIntegerArray* Manufacturers, hvQuorvexOptions5* QuorvexOptions,
                                         hvQuorvexAttribute3Array* QuorvexAttributes) {
            e.In("SessionId", SessionId);
            e.In("CompanyId", CompanyId);
            e.In("Quorvex", Quorvex);
            e.In("Manufacturers", Manufacturers);
            e.In("QuorvexOptions", QuorvexOptions);
            e.In("QuorvexAttributes", QuorvexAttributes);
        };
    table.GetMultipleStructures2 = [e = echo("GetMultipleStructures2")](
                                       TServerCall&, const std::string& SessionId, hvCompanyStructRequest* Request,
                                       std::unique_ptr<hvCompanyStructResponse>& Response) {
        e.In("SessionId", SessionId);
        e.In("Request", Request);
        e.Out("Response", Response);
    };
    // The numbers in the names do not run in step: operation 24 answers with an hvCompany23.
    table.GetCompany24 = [e = echo("GetCompany24")](TServerCall&, const std::string& SessionId, int32_t CompanyId,
                                                    hvRequestCompany* Request, std::unique_ptr<hvCompany23>& Company) {
        e.In("SessionId", SessionId);
        e.In("CompanyId", CompanyId);
        e.In("Request", Request);
        e.Out("Company", Company);
    };
    return table;
}

enum class Transport { BinaryHTTP, SOAPHTTP, BinaryInProcess };

class UserServiceEcho : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        // Must come before any call, as it fills received_ and gives the dispatcher its handlers.
        EchoTable(received_).Register(server_.Dispatcher());
        IROTransportChannel channel;
        switch (GetParam()) {
        case Transport::BinaryHTTP:
        case Transport::SOAPHTTP: {
            auto http = std::make_shared<TROHTTPChannel>();
            // Both HTTP cases use the same channel class and differ in the address here and in the
            // message format chosen below; the two choices have to agree.
            http->SetTargetURL(GetParam() == Transport::SOAPHTTP ? server_.Http().SOAPServiceURL()
                                                                 : server_.Http().ServiceURL());
            channel = http;
            break;
        }
        case Transport::BinaryInProcess: {
            // DataFolder is joined without a separator, so it has to end in one for the file to
            // lie inside the folder.
            const std::string library = server_.DataFolder() + "HalvardNode25.dll";
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before its path goes to the channel. Its content is plain text.
            std::ofstream(library) << "library";
            auto dll = std::make_shared<TRODLLChannel>();
            dll->SetDLLName(library);
            channel = dll;
            break;
        }
        }
        const TROMessageFormat format =
            GetParam() == Transport::SOAPHTTP ? TROMessageFormat::SOAP : TROMessageFormat::Binary;
        service_ = CohvUserServices::Create(test::MakeClientMessage(format, TTestServer::Password()), channel);
    }

    // Throws std::out_of_range for an operation that EchoTable does not set up; one that was set
    // up but not called gives empty maps.
    TReceived& Received(const std::string& op) { return *received_.at(op); }
    template <class T> std::unique_ptr<T> Expected(const std::string& op, const std::string& name) {
        return std::unique_ptr<T>(static_cast<T*>(ObjectFor(T::ClassInfo(), op, name).release()));
    }

    // Members are destroyed in reverse order: the client service goes first, then the map, then
    // the server. The handlers keep their own shared TReceived, so the map may go before the
    // server.
    TTestServer server_;
    std::map<std::string, std::shared_ptr<TReceived>> received_;
    std::shared_ptr<IhvUserServices> service_;
};

TEST_P(UserServiceEcho, SignInRecordsAndScalars) {
    hvLoginInfo5 request;
    FillFields(request, hvLoginInfo5::ClassInfo(), 11);
    std::unique_ptr<hvLoginResult19> result;
    // By the parity rule of BooleanFor the expected result is false here and true for Login below,
    // so the test sees both values come through as a result.
    EXPECT_EQ(service_->Login25(&request, result), BooleanFor("Login25", "Result"));
    EXPECT_EQ(CompareRecords(result.get(), Expected<hvLoginResult19>("Login25", "LoginResult").get()), "");
    EXPECT_EQ(CompareRecords(Received("Login25").Objects["LoginRequest"].get(), &request), "");

    std::string sessionID;
    bool rights[5] = {};
    EXPECT_EQ(service_->Login("user \xE2\x82\xAC", "secret", sessionID, rights[0], rights[1], rights[2], rights[3],
                              rights[4]),
              BooleanFor("Login", "Result"));
    EXPECT_EQ(sessionID, StringFor("Login", "SessionID"));
    // Listed in the order in which rights[0] to rights[4] are passed. The expected values are
    // true, false, false, true, true.
    const char* names[] = {"CanAdmin", "CanSelect", "CanEdit", "CanLocal", "CanSynch"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rights[i], BooleanFor("Login", names[i])) << names[i];
    EXPECT_EQ(Received("Login").Texts["Username"], "user \xE2\x82\xAC");
    EXPECT_EQ(Received("Login").Texts["Password"], "secret");
}

TEST_P(UserServiceEcho, TwentyTwoScalarsInAResultAndAnIntegerOut) {
    int32_t companyID = 0;
    EXPECT_EQ(service_->AddCompany("session", "Company", "Address 1", "Address 2", "City", "Region", "12345", "Country",
                                   "555-0100", "555-0101", "a@b.c", "Notes", true, "2026-01-01", "Application",
                                   "Contact", "AppKey", 12.5, "Monthly", "Registered", "r@b.c", "Temp", companyID),
              BooleanFor("AddCompany", "Result"));
    EXPECT_EQ(companyID, IntegerFor("AddCompany", "CompanyID"));
    auto& texts = Received("AddCompany").Texts;
    EXPECT_EQ(texts["SessionID"], "session");
    EXPECT_EQ(texts["Phone"], "555-0100");
    EXPECT_EQ(texts["Active"], "True");
    EXPECT_EQ(texts["BillingRate"], std::to_string(12.5));
    EXPECT_EQ(texts["TempAppKey"], "Temp");
    // The map merges equal names, so a name noted twice would give 21. Lookups with [] above would
    // add an absent name, but such a name has already failed its own comparison.
    EXPECT_EQ(texts.size(), 22u);
}

TEST_P(UserServiceEcho, ArraysOfIntegersAndTextsOut) {
    std::unique_ptr<hvIntegerArray> categories, groups;
    service_->GetCompanyAttributeDenials("session", 7, categories, groups);
    EXPECT_EQ(
        CompareRecords(categories.get(), Expected<hvIntegerArray>("GetCompanyAttributeDenials", "CategoryIds").get()),
        "");
    EXPECT_EQ(CompareRecords(groups.get(), Expected<hvIntegerArray>("GetCompanyAttributeDenials", "GroupIds").get()),
              "");
    EXPECT_EQ(Received("GetCompanyAttributeDenials").Texts["CompanyId"], "7");

    std::unique_ptr<hvStringArray> sources, types;
    service_->SelectLeadOptions("session", sources, types);
    EXPECT_EQ(CompareRecords(sources.get(), Expected<hvStringArray>("SelectLeadOptions", "LeadSources").get()), "");
    EXPECT_EQ(CompareRecords(types.get(), Expected<hvStringArray>("SelectLeadOptions", "LeadTypes").get()), "");
}

TEST_P(UserServiceEcho, NestedRecordsAndArraysBothWays) {
    hvIntegerArray manufacturers;
    // The three in-values get different seeds (3, 5 and 9), so that their contents are not simply
    // repeats of one another.
    FillArray(manufacturers, 3, 2);
    hvQuorvexOptions5 options;
    FillFields(options, hvQuorvexOptions5::ClassInfo(), 5, 2);
    hvQuorvexAttribute3Array attributes;
    FillArray(attributes, 9, 2);
    service_->SetCompanyQuorvex8("session", 3, true, &manufacturers, &options, &attributes);
    TReceived& q = Received("SetCompanyQuorvex8");
    EXPECT_EQ(CompareRecords(q.Objects["Manufacturers"].get(), &manufacturers), "");
    EXPECT_EQ(CompareRecords(q.Objects["QuorvexOptions"].get(), &options), "");
    EXPECT_EQ(CompareRecords(q.Objects["QuorvexAttributes"].get(), &attributes), "");

    hvCompanyStructRequest request;
    // Only these two flags are set by hand; the rest of the request keeps its defaults, and the
    // comparison below covers the whole record.
    request.Companies = true;
    request.Locales = true;
    std::unique_ptr<hvCompanyStructResponse> response;
    service_->GetMultipleStructures2("session", &request, response);
    EXPECT_EQ(
        CompareRecords(response.get(), Expected<hvCompanyStructResponse>("GetMultipleStructures2", "Response").get()),
        "");
    EXPECT_EQ(CompareRecords(Received("GetMultipleStructures2").Objects["Request"].get(), &request), "");

    hvRequestCompany companyRequest;
    FillFields(companyRequest, hvRequestCompany::ClassInfo(), 4);
    std::unique_ptr<hvCompany23> company;
    service_->GetCompany24("session", 12, &companyRequest, company);
    EXPECT_EQ(CompareRecords(company.get(), Expected<hvCompany23>("GetCompany24", "Company").get()), "");
    EXPECT_EQ(CompareRecords(Received("GetCompany24").Objects["Request"].get(), &companyRequest), "");
}

INSTANTIATE_TEST_SUITE_P(Transports, UserServiceEcho,
                         ::testing::Values(Transport::BinaryHTTP, Transport::SOAPHTTP, Transport::BinaryInProcess),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             // These names become part of the test names, where GoogleTest needs
                             // them unique and made of letters, digits or underscores. A new
                             // Transport value needs a case here, in SetUp and in the list above.
                             switch (info.param) {
                             case Transport::BinaryHTTP:
                                 return std::string("BinaryHTTP");
                             case Transport::SOAPHTTP:
                                 return std::string("SOAPHTTP");
                             case Transport::BinaryInProcess:
                                 return std::string("BinaryInProcess");
                             }
                             return std::string("?");
                         });

} // namespace
} // namespace torvane
