// A handful of user service operations through the generated proxy and the
// stand-in server, in the binary message over HTTP, the SOAP message over
// HTTP and the binary message in-process: the server's echo handler takes
// the in-parameters by the service table and answers every result and
// out-parameter with values made from its name; the client checks both sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvUsers_Intf.h"
#include "server/ServerParams.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane {
namespace {

using server::TServerParams;
using test::CompareRecords;
using test::FillArray;
using test::FillFields;
using test::TTestServer;

uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// The value the echo answers for parameter `name` of operation `op`.
int32_t IntegerFor(const std::string& op, const std::string& name) {
    return static_cast<int32_t>(Seed(op + "." + name));
}
bool BooleanFor(const std::string& op, const std::string& name) {
    return Seed(op + "." + name) % 2 == 1;
}
std::string StringFor(const std::string& op, const std::string& name) {
    return op + "." + name + " \xC3\xA9 <&>";
}
double DoubleFor(const std::string& op, const std::string& name) {
    return static_cast<double>(Seed(op + "." + name) % 100000) / 8.0;
}
// A record writes its nested records and arrays through their getters, so
// one that was never set arrives as an empty value: the expected value holds
// them so too.
void CreateNestedValues(TROFieldOwner& owner, const TROClassInfo& cls) {
    for (const TROFieldInfo* f : cls.AllFields()) {
        if (f->Kind == TROValueKind::Record) {
            auto& slot = owner.*(f->Access.Rec);
            if (!slot)
                slot = f->DeclaredClass().CreateRecord();
            CreateNestedValues(*slot, slot->GetClassInfo());
        } else if (f->Kind == TROValueKind::Array) {
            auto& slot = owner.*(f->Access.Arr);
            if (!slot)
                slot.reset(static_cast<TROArray*>(f->DeclaredClass().CreateRecord().release()));
        }
    }
}

std::unique_ptr<TROComplexType> ObjectFor(const TROClassInfo& cls, const std::string& op,
                                          const std::string& name) {
    std::unique_ptr<TROComplexType> value = cls.CreateRecord();
    if (cls.ClassKind == TROClassKind::Array)
        FillArray(static_cast<TROArray&>(*value), Seed(op + "." + name), 2);
    else {
        FillFields(*value, cls, Seed(op + "." + name), 2);
        CreateNestedValues(*value, cls);
    }
    return value;
}

// What the echo received, by operation and parameter name.
struct TReceived {
    std::map<std::string, std::string> Texts; // scalars as text
    std::map<std::string, std::unique_ptr<TROComplexType>> Objects;
};

void RegisterEcho(server::TServerDispatcher& dispatcher, const std::string& op,
                  std::shared_ptr<TReceived> received) {
    const TROServiceInfo& service = ThvUserServices_Proxy::ServiceInfo();
    server::RegisterServiceOperation(dispatcher, service, op, [op, received](TServerParams& p) {
        for (const TROParamInfo& param : p.Operation().Params) {
            const std::string name = param.Name;
            if (param.IsWritten()) {
                switch (param.Kind) {
                case TROValueKind::Integer:
                    received->Texts[name] = std::to_string(p.Integer(name));
                    break;
                case TROValueKind::Boolean:
                    received->Texts[name] = p.Boolean(name) ? "True" : "False";
                    break;
                case TROValueKind::String:
                    received->Texts[name] = p.String(name);
                    break;
                case TROValueKind::Double:
                    received->Texts[name] = std::to_string(p.Double(name));
                    break;
                case TROValueKind::Record:
                case TROValueKind::Array:
                    received->Objects[name] = p.TakeObject(name);
                    break;
                default:
                    FAIL() << "kind of " << name;
                }
                continue;
            }
            switch (param.Kind) {
            case TROValueKind::Integer:
                p.SetInteger(name, IntegerFor(op, name));
                break;
            case TROValueKind::Boolean:
                p.SetBoolean(name, BooleanFor(op, name));
                break;
            case TROValueKind::String:
                p.SetString(name, StringFor(op, name));
                break;
            case TROValueKind::Double:
                p.SetDouble(name, DoubleFor(op, name));
                break;
            case TROValueKind::Record:
            case TROValueKind::Array:
                p.SetObject(name, ObjectFor(param.Class(), op, name));
                break;
            default:
                FAIL() << "kind of " << name;
            }
        }
    });
}

enum class Transport { BinaryHTTP, SOAPHTTP, BinaryInProcess };

class UserServiceEcho : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        for (const char* op :
             {"Login", "Login25", "AddCompany", "GetCompanyAttributeDenials", "SelectLeadOptions",
              "SetCompanyQuorvex8", "GetMultipleStructures2", "GetCompany24"}) {
            received_[op] = std::make_shared<TReceived>();
            RegisterEcho(server_.Dispatcher(), op, received_[op]);
        }
        IROTransportChannel channel;
        switch (GetParam()) {
        case Transport::BinaryHTTP:
        case Transport::SOAPHTTP: {
            auto http = std::make_shared<TROHTTPChannel>();
            http->SetTargetURL(GetParam() == Transport::SOAPHTTP ? server_.Http().SOAPServiceURL()
                                                                 : server_.Http().ServiceURL());
            channel = http;
            break;
        }
        case Transport::BinaryInProcess: {
            const std::string library = server_.DataFolder() + "HalvardNode25.dll";
            std::ofstream(library) << "library";
            auto dll = std::make_shared<TRODLLChannel>();
            dll->SetDLLName(library);
            channel = dll;
            break;
        }
        }
        const TROMessageFormat format =
            GetParam() == Transport::SOAPHTTP ? TROMessageFormat::SOAP : TROMessageFormat::Binary;
        service_ = CohvUserServices::Create(
            test::MakeClientMessage(format, TTestServer::Password()), channel);
    }

    TReceived& Received(const std::string& op) { return *received_.at(op); }
    template <class T> std::unique_ptr<T> Expected(const std::string& op, const std::string& name) {
        return std::unique_ptr<T>(static_cast<T*>(ObjectFor(T::ClassInfo(), op, name).release()));
    }

    TTestServer server_;
    std::map<std::string, std::shared_ptr<TReceived>> received_;
    std::shared_ptr<IhvUserServices> service_;
};

TEST_P(UserServiceEcho, SignInRecordsAndScalars) {
    hvLoginInfo5 request;
    FillFields(request, hvLoginInfo5::ClassInfo(), 11);
    std::unique_ptr<hvLoginResult19> result;
    EXPECT_EQ(service_->Login25(&request, result), BooleanFor("Login25", "Result"));
    EXPECT_EQ(
        CompareRecords(result.get(), Expected<hvLoginResult19>("Login25", "LoginResult").get()),
        "");
    EXPECT_EQ(CompareRecords(Received("Login25").Objects["LoginRequest"].get(), &request), "");

    std::string sessionID;
    bool rights[5] = {};
    EXPECT_EQ(service_->Login("user \xE2\x82\xAC", "secret", sessionID, rights[0], rights[1],
                              rights[2], rights[3], rights[4]),
              BooleanFor("Login", "Result"));
    EXPECT_EQ(sessionID, StringFor("Login", "SessionID"));
    const char* names[] = {"CanAdmin", "CanSelect", "CanEdit", "CanLocal", "CanSynch"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rights[i], BooleanFor("Login", names[i])) << names[i];
    EXPECT_EQ(Received("Login").Texts["Username"], "user \xE2\x82\xAC");
    EXPECT_EQ(Received("Login").Texts["Password"], "secret");
}

TEST_P(UserServiceEcho, TwentyTwoScalarsInAResultAndAnIntegerOut) {
    int32_t companyID = 0;
    EXPECT_EQ(service_->AddCompany("session", "Company", "Address 1", "Address 2", "City", "Region",
                                   "12345", "Country", "555-0100", "555-0101", "a@b.c", "Notes",
                                   true, "2026-01-01", "Application", "Contact", "AppKey", 12.5,
                                   "Monthly", "Registered", "r@b.c", "Temp", companyID),
              BooleanFor("AddCompany", "Result"));
    EXPECT_EQ(companyID, IntegerFor("AddCompany", "CompanyID"));
    auto& texts = Received("AddCompany").Texts;
    EXPECT_EQ(texts["SessionID"], "session");
    EXPECT_EQ(texts["Phone"], "555-0100");
    EXPECT_EQ(texts["Active"], "True");
    EXPECT_EQ(texts["BillingRate"], std::to_string(12.5));
    EXPECT_EQ(texts["TempAppKey"], "Temp");
    EXPECT_EQ(texts.size(), 22u);
}

TEST_P(UserServiceEcho, ArraysOfIntegersAndTextsOut) {
    std::unique_ptr<hvIntegerArray> categories, groups;
    service_->GetCompanyAttributeDenials("session", 7, categories, groups);
    EXPECT_EQ(
        CompareRecords(categories.get(),
                       Expected<hvIntegerArray>("GetCompanyAttributeDenials", "CategoryIds").get()),
        "");
    EXPECT_EQ(
        CompareRecords(groups.get(),
                       Expected<hvIntegerArray>("GetCompanyAttributeDenials", "GroupIds").get()),
        "");
    EXPECT_EQ(Received("GetCompanyAttributeDenials").Texts["CompanyId"], "7");

    std::unique_ptr<hvStringArray> sources, types;
    service_->SelectLeadOptions("session", sources, types);
    EXPECT_EQ(CompareRecords(sources.get(),
                             Expected<hvStringArray>("SelectLeadOptions", "LeadSources").get()),
              "");
    EXPECT_EQ(CompareRecords(types.get(),
                             Expected<hvStringArray>("SelectLeadOptions", "LeadTypes").get()),
              "");
}

TEST_P(UserServiceEcho, NestedRecordsAndArraysBothWays) {
    hvIntegerArray manufacturers;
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
    request.Companies = true;
    request.Locales = true;
    std::unique_ptr<hvCompanyStructResponse> response;
    service_->GetMultipleStructures2("session", &request, response);
    EXPECT_EQ(CompareRecords(
                  response.get(),
                  Expected<hvCompanyStructResponse>("GetMultipleStructures2", "Response").get()),
              "");
    EXPECT_EQ(CompareRecords(Received("GetMultipleStructures2").Objects["Request"].get(), &request),
              "");

    hvRequestCompany companyRequest;
    FillFields(companyRequest, hvRequestCompany::ClassInfo(), 4);
    std::unique_ptr<hvCompany23> company;
    service_->GetCompany24("session", 12, &companyRequest, company);
    EXPECT_EQ(CompareRecords(company.get(), Expected<hvCompany23>("GetCompany24", "Company").get()),
              "");
    EXPECT_EQ(CompareRecords(Received("GetCompany24").Objects["Request"].get(), &companyRequest),
              "");
}

INSTANTIATE_TEST_SUITE_P(Transports, UserServiceEcho,
                         ::testing::Values(Transport::BinaryHTTP, Transport::SOAPHTTP,
                                           Transport::BinaryInProcess),
                         [](const ::testing::TestParamInfo<Transport>& info) {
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
