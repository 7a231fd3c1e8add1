// The vehicle tree against the stand-in server on loopback, through the
// session manager's location, the channel and message factory and the
// generated proxy: lazy filling level by level, the first branch of the down
// loaders, the browse load, and a failed load retried on the next access.
#include <gtest/gtest.h>

#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/vehicles/hvVehicleList.h"
#include "server/ServerServices.h"
#include "tests/server/VehicleTestServer.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

// Finds a node by its stored name. Names are kept normalised, so callers pass upper case. The
// first match wins and -1 means none; handed straight to GetItem, a -1 raises there, so a name the
// catalogue lacks ends the test with an exception.
template <class List> int IndexOf(const List& list, const std::string& name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItem(i)->GetName() == name)
            return i;
    return -1;
}

class VehicleTreeOnServer : public ::testing::Test {
protected:
    void SetUp() override {
        session_.SetLocation(server_.Http().ServiceURL());
        // The session id goes straight into the login result without a sign-in, so the tree's own
        // calls are the only ones the tests count.
        session_.LoginResult()->SessionId = kViewerSession;
        tree_.SetSessionManager(&session_);
        server_.Dispatcher().ClearRequestLog();
    }
    // TearDown runs before the fixture's members are destroyed, so the channels go while the
    // server they talk to still exists.
    void TearDown() override { FreeROChannelsAndMessages(); }

    // The order of the members matters: destruction runs in reverse, so the tree goes before the
    // session manager it points to, and the server goes last.
    TVehicleTestServer server_;
    ThvSessionManager session_;
    ThvVehicleList tree_;
};

TEST_F(VehicleTreeOnServer, LevelsFillLazilyOneCallEach) {
    ThvMakeList* makes = tree_.Makes();
    makes->LoadDown();
    EXPECT_EQ(server_.Requests("GetVehicleMakesDown3"), 1);
    ASSERT_EQ(makes->GetCount(), 9);
    EXPECT_EQ(makes->GetItem(0)->GetName(), "CHEVROLET");
    EXPECT_FALSE(makes->GetItem(IndexOf(*makes, "SATURN"))->HasVehicles());

    // Ford is not the first make: its models load when it is picked.
    ThvMake* ford = makes->GetItem(IndexOf(*makes, "FORD"));
    // The list object exists from the start and is merely empty; asking for its count sends
    // nothing.
    EXPECT_EQ(ford->Models()->GetCount(), 0);
    ford->Models()->LoadDown();
    EXPECT_EQ(server_.Requests("GetVehicleModelsDown3"), 1);
    // The position decides what to expect next, because the models call fills the years of the
    // model at index 0 alone.
    const int f150Index = IndexOf(*ford->Models(), "F150");
    ASSERT_GE(f150Index, 0);
    ThvModel* f150 = ford->Models()->GetItem(f150Index);
    EXPECT_EQ(f150->Years()->GetCount() > 0, f150Index == 0) << "only model 0 comes with its years";
    // Loads only what the previous call did not already bring, which keeps the request total
    // within the bound checked at the end.
    if (f150->Years()->GetCount() == 0)
        f150->Years()->LoadDown();

    ThvYear* y2004 = nullptr;
    for (int i = 0; i < f150->Years()->GetCount(); ++i)
        if (f150->Years()->GetItem(i)->Year() == 2004)
            y2004 = f150->Years()->GetItem(i);
    ASSERT_NE(y2004, nullptr);
    if (y2004->BodyTypes()->GetCount() == 0)
        y2004->BodyTypes()->LoadDown();
    ThvBodyType* crew = y2004->BodyTypes()->GetItem(IndexOf(*y2004->BodyTypes(), "CREW CAB PICKUP"));
    // Load, not LoadDown: the trim levels must arrive with empty chassis lists so that the next
    // load can be seen to fill one.
    crew->Trims()->Load();
    ThvTrim* lariat = nullptr;
    for (int i = 0; i < crew->Trims()->GetCount(); ++i)
        if (crew->Trims()->GetItem(i)->GetTrimLevel() == "LARIAT")
            lariat = crew->Trims()->GetItem(i);
    ASSERT_NE(lariat, nullptr);
    EXPECT_EQ(lariat->Chassis()->GetCount(), 0) << "Load brings trim levels without chassis";
    lariat->Chassis()->Load();
    ASSERT_EQ(lariat->Chassis()->GetCount(), 1);
    EXPECT_EQ(lariat->Chassis()->GetItem(0)->VehicleId(), 409);
    EXPECT_FALSE(lariat->Chassis()->GetItem(0)->RightHandDrive());

    // One request per level reached, never the whole catalogue.
    int total = 0;
    // Makes, models, trim levels and chassis cost one call each, and years and body types one more
    // each when they did not come along: four calls at least, six at most.
    for (const auto& e : server_.Dispatcher().RequestLog()) {
        ++total;
        EXPECT_EQ(e.Failed, false) << e.MessageName << ": " << e.FaultMessage;
    }
    EXPECT_LE(total, 6);
    EXPECT_EQ(server_.Requests("GetVehicleBrowse4"), 0);
}

TEST_F(VehicleTreeOnServer, DownLoadersBringAWholeFirstBranch) {
    // Toyota Hilux 2012: models, then the first branch to both chassis.
    ThvMake* toyota = tree_.Makes()->Add();
    // Keys are set by hand instead of loading the makes. The id is set before the model is added,
    // because a new model takes its make id from the list; the years call then sends 3 and 305.
    toyota->SetMakeId(3);
    ThvModel* hilux = toyota->Models()->Add();
    hilux->SetModelId(305);
    hilux->Years()->LoadDown();
    EXPECT_EQ(server_.Requests("GetVehicleYearsDown2"), 1);
    // Every level is asserted non-empty before its item 0 is taken, since GetItem raises outside
    // the list.
    ASSERT_GT(hilux->Years()->GetCount(), 0);
    ThvYear* first = hilux->Years()->GetItem(0);
    ASSERT_GT(first->BodyTypes()->GetCount(), 0);
    ThvBodyType* body = first->BodyTypes()->GetItem(0);
    ASSERT_GT(body->Trims()->GetCount(), 0);
    ThvTrim* trim = body->Trims()->GetItem(0);
    ASSERT_GT(trim->Chassis()->GetCount(), 0);
    const int chassis = trim->Chassis()->GetCount();
    // The size of the whole log is compared, not the count of one message, so an extra request of
    // another kind would fail here too.
    EXPECT_EQ(server_.Dispatcher().RequestLog().size(), 1u) << "the whole branch came in one call";
    for (int i = 1; i < hilux->Years()->GetCount(); ++i)
        EXPECT_EQ(hilux->Years()->GetItem(i)->BodyTypes()->GetCount(), 0);

    // The same chassis as a direct load of that trim level.
    trim->Chassis()->Load();
    // The direct load replaces the chassis already there. A load that appended would show twice
    // the number.
    EXPECT_EQ(trim->Chassis()->GetCount(), chassis);

    // The 2012 Hilux is built with both steering sides.
    for (int i = 0; i < hilux->Years()->GetCount(); ++i) {
        ThvYear* y = hilux->Years()->GetItem(i);
        if (y->Year() != 2012)
            continue;
        // Body types of a later year are still empty, so this call brings its first body type,
        // first trim level and their chassis, which is why index 0 is followed below.
        y->BodyTypes()->LoadDown();
        ThvChassisList* c = y->BodyTypes()->GetItem(0)->Trims()->GetItem(0)->Chassis();
        ASSERT_EQ(c->GetCount(), 2);
        EXPECT_EQ(c->GetItem(0)->VehicleId(), 4317);
        EXPECT_EQ(c->GetItem(1)->VehicleId(), 4367);
        EXPECT_TRUE(c->GetItem(1)->RightHandDrive());
        EXPECT_EQ(c->GetItem(1)->CreateDate(), "") << "steering sides carry no dates";
    }
}

TEST_F(VehicleTreeOnServer, BrowseLoadBuildsEveryModelOfTheMake) {
    tree_.Makes()->Load();
    ThvMake* ford = tree_.Makes()->GetItem(IndexOf(*tree_.Makes(), "FORD"));
    ASSERT_EQ(ford->Tag(), 0);
    ford->Models()->LoadBrowse();
    EXPECT_EQ(server_.Requests("GetVehicleBrowse4"), 1);
    // Gathered over the whole walk. The f150 pointer stays usable afterwards because nothing
    // reloads the models in between.
    int chassis = 0;
    bool unpublished = false;
    const ThvChassis* f150 = nullptr;
    for (int m = 0; m < ford->Models()->GetCount(); ++m) {
        ThvModel* model = ford->Models()->GetItem(m);
        EXPECT_EQ(model->MakeId(), 1);
        for (int y = 0; y < model->Years()->GetCount(); ++y)
            for (int b = 0; b < model->Years()->GetItem(y)->BodyTypes()->GetCount(); ++b) {
                ThvBodyType* body = model->Years()->GetItem(y)->BodyTypes()->GetItem(b);
                for (int t = 0; t < body->Trims()->GetCount(); ++t) {
                    ThvChassisList* list = body->Trims()->GetItem(t)->Chassis();
                    // Browse nodes are created from vehicle rows, so a trim level without a
                    // chassis would mean a row was lost.
                    ASSERT_GT(list->GetCount(), 0);
                    for (int c = 0; c < list->GetCount(); ++c) {
                        ++chassis;
                        unpublished = unpublished || !list->GetItem(c)->Publish();
                        if (list->GetItem(c)->VehicleId() == 409)
                            f150 = list->GetItem(c);
                    }
                }
            }
    }
    ASSERT_NE(f150, nullptr);
    EXPECT_EQ(f150->CreateDate(), "5/1/2003");
    EXPECT_TRUE(f150->Publish());
    // The browse load also brings vehicles that are not published, each chassis carrying its own
    // flag.
    EXPECT_TRUE(unpublished);
    EXPECT_GT(chassis, 100);
    // Ford's model list holds no model twice: the rows came grouped.
    for (int a = 0; a < ford->Models()->GetCount(); ++a)
        for (int b = a + 1; b < ford->Models()->GetCount(); ++b)
            EXPECT_NE(ford->Models()->GetItem(a)->ModelId(), ford->Models()->GetItem(b)->ModelId());
}

TEST_F(VehicleTreeOnServer, AFailedLoadIsRetriedOnTheNextAccess) {
    // Taken before the fault, so the check compares with the count at the start rather than with
    // zero.
    const int waits = WaitCount();
    server_.Dispatcher().InjectFault("EROServerError", "The catalogue is being rebuilt");
    EXPECT_THROW(tree_.Makes()->LoadDown(), EROException);
    EXPECT_EQ(tree_.Makes()->GetCount(), 0);
    EXPECT_EQ(WaitCount(), waits);
    tree_.Makes()->LoadDown();
    EXPECT_EQ(tree_.Makes()->GetCount(), 9);
    // The failed request is logged as well: one failure and one success make two. The injected
    // fault hits a single call.
    EXPECT_EQ(server_.Requests("GetVehicleMakesDown3"), 2);

    // An unknown session is the server's session fault.
    session_.LoginResult()->SessionId = "{11111111-2222-3333-4444-555555555555}";
    try {
        tree_.Makes()->Load();
        FAIL();
    } catch (const hvInvalidSession& e) {
        EXPECT_NE(e.Message().find("Session is Invalid"), std::string::npos);
    }
    // The list held nine makes before this load, so zero shows that a failing load empties the
    // level first.
    EXPECT_EQ(tree_.Makes()->GetCount(), 0);
}

// The server as the program meets it: the demo user signs in through the user
// service, and a session the server forgot is signed in again by the session
// manager, which has the tree's call sent once more.
TEST(VehicleTreeSignedIn, LoadsWithTheSignedInSessionAndSurvivesAnExpiredOne) {
    TTestServer server;
    server::RegisterServerServices(server.Dispatcher());
    ThvSessionManager session;
    session.SetLocation(server.Http().ServiceURL());
    ASSERT_TRUE(session.Login("{9B2C1D4E-5F60-4718-8293-A4B5C6D7E8F9}", "demo", "demo"));
    ThvVehicleList tree;
    tree.SetSessionManager(&session);
    tree.Makes()->LoadDown();
    EXPECT_EQ(tree.Makes()->GetCount(), 9);

    // Drops the sign-in and the makes load from the log, leaving just the calls that follow the
    // injected fault.
    server.Dispatcher().ClearRequestLog();
    server.Dispatcher().InjectFault("hvInvalidSession", "Session is Invalid");
    ThvMake* ford = tree.Makes()->GetItem(IndexOf(*tree.Makes(), "FORD"));
    ford->Models()->LoadDown();
    EXPECT_GT(ford->Models()->GetCount(), 0);
    std::vector<std::string> calls;
    for (const auto& e : server.Dispatcher().RequestLog())
        calls.push_back(e.MessageName);
    // The fault uses up the first call, the session manager signs in again, and the same call is
    // repeated. The caller sees no exception, only the loaded models.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetVehicleModelsDown3", "ReLogin", "GetVehicleModelsDown3"}));
    // This test has no fixture to do it, so the channels are freed here, while the local server is
    // still alive.
    FreeROChannelsAndMessages();
}

} // namespace
} // namespace torvane::test
