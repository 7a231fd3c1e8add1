// The stand-in server's vehicle service, called through the generated proxy
// over HTTP on loopback: the catalogue levels and their "down" forms, browse
// rows, one vehicle, company keys, a vehicle's content, the structures,
// saving values with and without rights, the counts, and the session check
// and "not supported" answer of every operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/remoting/transport/ROBinMessage.h"
#include "server/ServerDatabase.h"
#include "server/ServerSessions.h"
#include "tests/server/VehicleTestServer.h"

namespace torvane::test {
namespace {

// One server serves the whole suite, so its tests may read but must not change its data. Tests
// that write, such as the one that saves values, start a server of their own.
class VehicleService : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The suite owns the raw pointer, and
    // TearDownTestSuite deletes it after the last test.
    static void SetUpTestSuite() { server_ = new TVehicleTestServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { svc_ = server_->Service(); }

    static TVehicleTestServer* server_;
    std::shared_ptr<IhvVehicleServices> svc_;
};

// A static member needs this definition outside the class. It is null until SetUpTestSuite runs.
TVehicleTestServer* VehicleService::server_ = nullptr;

// Reduces sides to their vehicle ids, in order, so that two answers can be compared as vectors. A
// null array gives an empty list, the same as an array without items.
std::vector<int32_t> SideIds(const hvSteeringSideArray* sides) {
    std::vector<int32_t> ids;
    for (int i = 0; sides && i < sides->Count(); ++i)
        ids.push_back(sides->GetItems(i)->VehicleId);
    return ids;
}

// ---- catalogue ------------------------------------------------------------------

TEST_F(VehicleService, MakesAreListedByNameWithTheirVehiclesFlag) {
    std::unique_ptr<hvVehicleMakeArray> makes;
    svc_->GetVehicleMakes3(kViewerSession, makes);
    ASSERT_TRUE(makes);
    std::vector<std::string> names;
    for (int i = 0; i < makes->Count(); ++i) {
        names.push_back(makes->GetItems(i)->Make);
        // Saturn is the one make without vehicles. It is still listed, with its flag off.
        EXPECT_EQ(makes->GetItems(i)->HasVehicles, makes->GetItems(i)->Make != "Saturn");
    }
    // Comparing vectors checks the order as well as the content, so the makes must arrive sorted
    // by name.
    EXPECT_EQ(names, (std::vector<std::string>{"Chevrolet", "Dodge", "Ford", "Honda", "Jeep", "Nissan", "Saturn",
                                               "Subaru", "Toyota"}));
}

// Each down operation's deeper arrays are what the next operation down gives
// for element 0, down to the steering sides of the first trim level.
TEST_F(VehicleService, DownFormsBringTheFirstBranchOfTheirLevel) {
    // Variables without a number come from the topmost call, and higher numbers come from calls
    // further down. Each call takes its ids from the answer before it, so a failed count assertion
    // stops the test before an empty array is indexed.
    std::unique_ptr<hvVehicleMakeArray> makes;
    std::unique_ptr<hvVehicleModelArray> models, models2;
    std::unique_ptr<hvIntegerArray> years, years2, years3;
    std::unique_ptr<hvVehicleBodyTypeArray> bodies, bodies2, bodies3, bodies4;
    std::unique_ptr<hvStringArray> trims, trims2, trims3, trims4, trims5, trims6;
    std::unique_ptr<hvSteeringSideArray> sides, sides2, sides3, sides4, sides5, sides6;
    // One call with no choice made fills all six levels. The calls after it walk the same branch
    // step by step to compare with it.
    svc_->GetVehicleMakesDown3(kViewerSession, makes, models, years, bodies, trims, sides);
    ASSERT_GT(makes->Count(), 0);
    const int32_t makeId = makes->GetItems(0)->MakeID;
    svc_->GetVehicleModelsDown3(kViewerSession, makeId, models2, years2, bodies2, trims2, sides2);
    ASSERT_GT(models2->Count(), 0);
    // The first model of the first make may have no vehicles: then the
    // branch stops there.
    int m = 0;
    // Steps to the first model that has vehicles. The bound on m keeps the loop inside the array
    // when none has, and the assertion after it then ends the test.
    while (m < models2->Count() && !models2->GetItems(m)->HasVehicles)
        ++m;
    ASSERT_LT(m, models2->Count());
    const int32_t modelId = models2->GetItems(m)->ModelID;
    svc_->GetVehicleYearsDown2(kViewerSession, makeId, modelId, years3, bodies3, trims3, sides3);
    ASSERT_GT(years3->Count(), 0);
    const int32_t year = years3->GetItems(0);
    svc_->GetVehicleBodyTypesDown2(kViewerSession, makeId, modelId, year, bodies4, trims4, sides4);
    ASSERT_GT(bodies4->Count(), 0);
    const int32_t bodyTypeId = bodies4->GetItems(0)->BodyTypeID;
    svc_->GetVehicleTrimsDown(kViewerSession, makeId, modelId, year, bodyTypeId, trims5, sides5);
    ASSERT_GT(trims5->Count(), 0);
    // The plain side list for the fully chosen branch. The sides from the down forms are measured
    // against it.
    svc_->GetVehicleSteeringSides(kViewerSession, makeId, modelId, year, bodyTypeId, trims5->GetItems(0), sides6);
    svc_->GetVehicleTrims3(kViewerSession, makeId, modelId, year, bodyTypeId, trims6);

    EXPECT_EQ(models->Count(), models2->Count());
    // With m at 0 the walk used the same first model as the down forms, so the year lists must
    // agree. Otherwise the down forms stopped at a model without vehicles and everything below it
    // is empty.
    if (m == 0) {
        EXPECT_EQ(years->Count(), years3->Count());
        EXPECT_EQ(years2->Count(), years3->Count());
    } else {
        EXPECT_EQ(years->Count(), 0) << "the first model has no vehicles";
        EXPECT_EQ(bodies->Count(), 0);
    }
    EXPECT_EQ(bodies3->Count(), bodies4->Count());
    EXPECT_EQ(trims4->Count(), trims5->Count());
    // The plain trim level list and the down form must agree for the same make, model, year and
    // body type.
    EXPECT_EQ(trims6->Count(), trims5->Count());
    // From here the ids are compared and not just the counts, so a branch of equal size but with
    // other vehicles would fail.
    EXPECT_EQ(SideIds(sides3.get()), SideIds(sides6.get()));
    EXPECT_EQ(SideIds(sides4.get()), SideIds(sides6.get()));
    EXPECT_EQ(SideIds(sides5.get()), SideIds(sides6.get()));
    // Without this, the comparisons above would also hold if every list were empty.
    EXPECT_FALSE(sides6->Count() == 0);
}

TEST_F(VehicleService, LevelsListPublishedVehiclesOnly) {
    // Ford (1) F150 (101): the 2026 vehicles are not published yet.
    std::unique_ptr<hvIntegerArray> years;
    std::unique_ptr<hvVehicleBodyTypeArray> bodies;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    svc_->GetVehicleYearsDown2(kViewerSession, 1, 101, years, bodies, trims, sides);
    // A set is enough here, because only the presence of a year matters and not its place in the
    // list.
    std::set<int32_t> ys;
    for (int i = 0; i < years->Count(); ++i)
        ys.insert(years->GetItems(i));
    EXPECT_TRUE(ys.contains(2004));
    EXPECT_FALSE(ys.contains(2026));
    // Mustang 1995 coupe (800) was withdrawn.
    svc_->GetVehicleSteeringSides(kViewerSession, 1, 102, 1995, 2, "", sides);
    for (int32_t id : SideIds(sides.get()))
        EXPECT_NE(id, 800);
    // An unknown branch is simply empty.
    svc_->GetVehicleYearsDown2(kViewerSession, 1, 999, years, bodies, trims, sides);
    // The arrays still held the answer for model 101, so zero counts show that the reply replaced
    // them instead of adding to them.
    EXPECT_EQ(years->Count(), 0);
    EXPECT_EQ(bodies->Count(), 0);
    EXPECT_EQ(sides->Count(), 0);
}

TEST_F(VehicleService, SteeringSidesFindTheTrimLevelWhateverItsCaseAndBlanks) {
    // The same trim level in its own case, in capitals, and in lower case with a leading blank and
    // a trailing tab. All three must lead to vehicle 409.
    for (const char* trim : {"Lariat", "LARIAT", " lariat\t"}) {
        std::unique_ptr<hvSteeringSideArray> sides;
        svc_->GetVehicleSteeringSides(kViewerSession, 1, 101, 2004, 9, trim, sides);
        EXPECT_EQ(SideIds(sides.get()), std::vector<int32_t>{409}) << trim;
    }
    std::unique_ptr<hvSteeringSideArray> sides;
    svc_->GetVehicleSteeringSides(kViewerSession, 3, 305, 2012, 7, "SR", sides);
    // One trim level can hold two vehicles that differ only in the steering side. Here the
    // left-hand one comes first, and the next checks rely on that order.
    ASSERT_EQ(SideIds(sides.get()), (std::vector<int32_t>{4317, 4367}));
    EXPECT_FALSE(sides->GetItems(0)->RightHandDrive);
    EXPECT_TRUE(sides->GetItems(1)->RightHandDrive);
}

TEST_F(VehicleService, BrowseRowsComeGroupedAndCarryTheirFlagsAndDates) {
    std::unique_ptr<hvVehicleBrowse5Array> rows;
    svc_->GetVehicleBrowse4(kViewerSession, 1, rows);
    ASSERT_TRUE(rows);
    ASSERT_GT(rows->Count(), 100);
    // Grouped: once a model, year, body type or trim level run ends, it does
    // not come back.
    std::set<std::string> finished;
    // Empty until the first row, which puts an empty string into the finished set. That does no
    // harm, because a real key contains slashes.
    std::string current;
    bool unpublished = false;
    const hvVehicleBrowse5* f150 = nullptr;
    for (int i = 0; i < rows->Count(); ++i) {
        const hvVehicleBrowse5* r = rows->GetItems(i);
        EXPECT_EQ(r->Make, "Ford");
        // Vehicle 800 is a withdrawn Ford. It must be missing here, although unpublished vehicles
        // are listed.
        EXPECT_NE(r->VehicleID, 800);
        // The trim level goes in as capitals, so rows that differ only in its case belong to one
        // run. Vehicle 409 gives 101/2004/9/LARIAT.
        const std::string key =
            Format("%d/%d/%d/%s", r->ModelId, r->Year, r->BodyTypeId, UpperCaseAscii(r->Trim).c_str());
        if (key != current) {
            // A new key starts a run. If it is already among the finished ones, its rows were
            // split by others and the grouping is broken.
            EXPECT_FALSE(finished.contains(key)) << key;
            finished.insert(current);
            current = key;
        }
        unpublished = unpublished || !r->Publish;
        // Points into the array, which keeps the row, so it may be used only while rows is neither
        // refilled nor released.
        if (r->VehicleID == 409)
            f150 = r;
    }
    EXPECT_TRUE(unpublished) << "Ford's 2026 vehicles are listed, unpublished";
    ASSERT_NE(f150, nullptr);
    EXPECT_EQ(f150->Model, "F150");
    EXPECT_EQ(f150->BodyType, "Crew Cab Pickup");
    EXPECT_EQ(f150->Trim, "Lariat");
    // The dates of a browse row are text, month first and without leading zeros: 1/17/2005 is 17
    // January.
    EXPECT_EQ(f150->CreateDate, "5/1/2003");
    EXPECT_EQ(f150->UpdateDate, "1/17/2005");
    EXPECT_TRUE(f150->Publish);
}

// ---- one vehicle --------------------------------------------------------------------

TEST_F(VehicleService, GetVehicleGivesTheRecordOrNothing) {
    std::unique_ptr<hvVehicle> v;
    EXPECT_TRUE(svc_->GetVehicle(kViewerSession, 409, v));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->VehicleID, 409);
    EXPECT_EQ(v->Year, 2004);
    EXPECT_EQ(v->GetMake()->Make, "Ford");
    EXPECT_EQ(v->GetModel()->Model, "F150");
    EXPECT_EQ(v->GetBodyType()->BodyType, "Crew Cab Pickup");
    EXPECT_EQ(v->Trim, "Lariat");
    EXPECT_TRUE(v->Publish);
    // A withdrawn vehicle, an unknown id and a negative one get the same answer. On the first pass
    // v still holds vehicle 409, so the null check shows that a miss clears the earlier record.
    for (int32_t id : {800, 123456, -1}) {
        EXPECT_FALSE(svc_->GetVehicle(kViewerSession, id, v)) << id;
        EXPECT_FALSE(v) << id;
    }
}

TEST_F(VehicleService, CompanyKeysFindTheirVehicleAndOthersGiveMinusOne) {
    // The editor's session is of company 1, the viewer's of company 2: each
    // reads its own company's keys only, whatever company the request names.
    const struct {
        const char* Session;
        int32_t Company;
        const char* Key;
        int32_t Vehicle;
    } cases[] = {{kEditorSession, 1, "10045", 409},       {kEditorSession, 1, "20001", 6666},
                 {kViewerSession, 2, "F150-04-LAR", 409}, {kViewerSession, 2, "10045", -1},
                 {kEditorSession, 1, "99999", -1},        {kEditorSession, 1, "", -1},
                 {kViewerSession, 1, "10045", -1},        {kViewerSession, 1, "20001", -1},
                 {kEditorSession, 2, "F150-04-LAR", -1},  {kEditorSession, 2, "WRA-11-RHD", -1}};
    for (const auto& c : cases) {
        // Starts at 0, so a -1 must have come from the server. Key 10045 belongs to company 1: the
        // editor gets 409 for it, while the viewer gets -1 whether the request names company 1 or
        // 2.
        int32_t id = 0;
        svc_->GetCompanyVehicleId(c.Session, c.Company, c.Key, id);
        EXPECT_EQ(id, c.Vehicle) << c.Session << " " << c.Company << " " << c.Key;
    }
}

// Switches on the content the tests below expect. DocumentVehicles and the category id switches
// stay off, and the case that needs them turns them on itself.
std::unique_ptr<hvVehicleRequest9> LoadRequest(int32_t vehicleId) {
    // As the program's vehicle load asks.
    auto r = std::make_unique<hvVehicleRequest9>();
    r->VehicleId = vehicleId;
    r->VehicleDetails = r->ForumTopics = r->Products = r->UniversalProducts = r->SizedProducts = true;
    r->AttributeValues = r->LocalValues = r->AllAttributes = r->Documents = true;
    return r;
}

// Looks a product up by id wherever it stands in the list, so the checks do not depend on its
// position.
bool HasProduct(hvVehicleResult12& v, int32_t id) {
    for (int i = 0; i < v.GetProducts()->Count(); ++i)
        if (v.GetProducts()->GetItems(i)->ProductID == id)
            return true;
    return false;
}

TEST_F(VehicleService, VehicleValuesBringEverythingTheLoadAsksFor) {
    auto request = LoadRequest(409);
    std::unique_ptr<hvVehicleResult12> v;
    svc_->GetVehicleValues14(kEditorSession, request.get(), v);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetVehicleDetails()->VehicleID, 409);
    EXPECT_TRUE(v->GetVehicleDetails()->DefaultTrimLevel);
    // The exact number of values stored for vehicle 409. A change to the seeded data has to be
    // followed here and in the viewer's case of the next test.
    EXPECT_EQ(v->GetAttributeValues()->Count(), 135);
    EXPECT_EQ(v->GetLocalValues()->Count(), 2) << "company 1 keeps two values of its own";
    EXPECT_TRUE(HasProduct(*v, 2002)) << "fitted dash kit";
    EXPECT_TRUE(HasProduct(*v, 1001)) << "universal head unit";
    EXPECT_TRUE(HasProduct(*v, 1003)) << "universal sized speakers";
    EXPECT_FALSE(HasProduct(*v, 2001)) << "dash kit of earlier years";
    EXPECT_EQ(v->GetDocuments()->Count(), 6);
    EXPECT_EQ(v->GetForumTopics()->Count(), 4);
    // The manufacturer maps come with the content although not asked for.
    EXPECT_GT(v->GetProductCategoryManufacturers()->Count(), 0);
    EXPECT_GT(v->GetProductCategoryNonUniversalManufacturers()->Count(), 0);
    // Leaving universal products out must make the map smaller, which shows that the two maps are
    // not filled from the same rows.
    EXPECT_LT(v->GetProductCategoryNonUniversalManufacturers()->Count(), v->GetProductCategoryManufacturers()->Count());
    // The request does not ask for these, so they stay empty even though the editor has rights.
    EXPECT_EQ(v->GetOtherCompaniesValues()->Count(), 0);
    // Sizes and attribute groups travel with the products.
    for (int i = 0; i < v->GetProducts()->Count(); ++i) {
        hvProduct6* p = v->GetProducts()->GetItems(i);
        // If product 1003 were missing, these checks would simply not run. The HasProduct check
        // further up reports that.
        if (p->ProductID == 1003) {
            ASSERT_EQ(p->GetSizes()->Count(), 1);
            EXPECT_EQ(p->GetSizes()->GetItems(0)->Size, "6.5\"");
            EXPECT_DOUBLE_EQ(p->GetSizes()->GetItems(0)->Depth, 2.25);
            EXPECT_EQ(p->GetAttributeGroups()->Count(), 2);
        }
    }
}

TEST_F(VehicleService, VehicleValuesFollowTheSwitchesAndTheCallersRights) {
    // Each case starts from the full request: Change alters it, then Check looks at the answer.
    // Cases therefore state only what differs from a normal load.
    struct Case {
        const char* Name;
        const char* Session;
        std::function<void(hvVehicleRequest9&)> Change;
        std::function<void(hvVehicleResult12&)> Check;
    };
    const Case cases[] = {
        {"only listed attributes", kEditorSession,
         [](hvVehicleRequest9& r) {
             // With this off, the listed ids decide which values come. The third id belongs to no
             // attribute and is passed over without a fault, so two values come back.
             r.AllAttributes = false;
             for (int32_t id : {101, 218, 424242}) {
                 auto a = std::make_unique<hvAttributeValue>();
                 a->AttributeID = id;
                 // The array takes ownership of the item, so it must not be used through a after
                 // this.
                 r.GetAttributeIds()->Add(std::move(a));
             }
         },
         [](hvVehicleResult12& v) {
             ASSERT_EQ(v.GetAttributeValues()->Count(), 2);
             EXPECT_EQ(v.GetAttributeValues()->GetItems(0)->Value, "5.4L V8");
             // The company keeps two local values for this vehicle. The list narrows them as it
             // does the shared ones, and one is left.
             ASSERT_EQ(v.GetLocalValues()->Count(), 1);
             EXPECT_EQ(v.GetLocalValues()->GetItems(0)->Value, "PANEL TOOL AND RADIO KEYS");
         }},
        {"local values only for a caller who may keep them", kViewerSession, [](hvVehicleRequest9&) {},
         [](hvVehicleResult12& v) {
             // The request does ask for local values. The viewer lacks the right, so none come,
             // and there is no fault; the shared values are complete.
             EXPECT_EQ(v.GetLocalValues()->Count(), 0);
             EXPECT_EQ(v.GetAttributeValues()->Count(), 135);
         }},
        {"nothing asked", kViewerSession,
         [](hvVehicleRequest9& r) {
             // A default request has every switch off. Assigning it over the full one leaves just
             // the vehicle id, so nothing set by LoadRequest survives.
             hvVehicleRequest9 empty;
             empty.VehicleId = r.VehicleId;
             r.Assign(&empty);
         },
         [](hvVehicleResult12& v) {
             EXPECT_EQ(v.GetAttributeValues()->Count(), 0);
             EXPECT_EQ(v.GetProducts()->Count(), 0);
             EXPECT_EQ(v.GetDocuments()->Count(), 0);
             EXPECT_EQ(v.GetForumTopics()->Count(), 0);
             // The details object is there even when not asked for. An id of 0 marks it as
             // unfilled.
             EXPECT_EQ(v.GetVehicleDetails()->VehicleID, 0);
         }},
        {"universal products left out", kViewerSession, [](hvVehicleRequest9& r) { r.UniversalProducts = false; },
         [](hvVehicleResult12& v) {
             // A product fitted to this vehicle does not depend on the switch; the universal head
             // unit does.
             EXPECT_TRUE(HasProduct(v, 2002));
             EXPECT_FALSE(HasProduct(v, 1001));
         }},
        {"sized products left out", kViewerSession, [](hvVehicleRequest9& r) { r.SizedProducts = false; },
         [](hvVehicleResult12& v) {
             EXPECT_TRUE(HasProduct(v, 1001));
             // Product 1003 is both universal and sized, so it drops out although universal
             // products are still on.
             EXPECT_FALSE(HasProduct(v, 1003));
         }},
        {"documents with their vehicles and category ids", kViewerSession,
         [](hvVehicleRequest9& r) {
             r.DocumentVehicles = r.DocumentCategoryIds = r.ProductCategoryIds = r.AttributeCategoryIds = true;
         },
         [](hvVehicleResult12& v) {
             bool listed = false;
             for (int i = 0; i < v.GetDocuments()->Count(); ++i) {
                 hvDocument6* d = v.GetDocuments()->GetItems(i);
                 // Universal documents are passed over, since the check below expects a vehicle
                 // list just from documents tied to particular vehicles.
                 if (d->Universal)
                     continue;
                 EXPECT_GT(d->GetVehicles()->Count(), 0);
                 for (int j = 0; j < d->GetVehicles()->Count(); ++j)
                     listed = listed || d->GetVehicles()->GetItems(j)->VehicleID == 409;
             }
             // At least one document must name the vehicle that was asked for; the others need
             // only name some vehicle.
             EXPECT_TRUE(listed);
             EXPECT_GT(v.GetDocumentCategoryIds()->Count(), 0);
             EXPECT_GT(v.GetProductCategoryIds()->Count(), 0);
             EXPECT_GT(v.GetAttributeCategoryIds()->Count(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so a switch changed by one does not carry over into the next.
        auto request = LoadRequest(409);
        c.Change(*request);
        std::unique_ptr<hvVehicleResult12> v;
        svc_->GetVehicleValues14(c.Session, request.get(), v);
        ASSERT_TRUE(v);
        // A failed ASSERT inside a Check lambda leaves only that lambda, so the remaining cases
        // still run. The trace names the case that failed.
        c.Check(*v);
    }
}

TEST_F(VehicleService, ValuesOfAnUnknownOrWithdrawnVehicleAreAFault) {
    // Withdrawn and unknown ids get the same text, so the caller cannot tell from the fault that
    // vehicle 800 once existed.
    for (int32_t id : {800, 424242}) {
        auto request = LoadRequest(id);
        std::unique_ptr<hvVehicleResult12> v;
        try {
            svc_->GetVehicleValues14(kViewerSession, request.get(), v);
            FAIL() << id;
        } catch (const EROException& e) {
            EXPECT_NE(e.Message().find(Format("The vehicle %d does not exist.", id)), std::string::npos) << e.Message();
        }
        // The fault comes instead of a result, so the out-parameter is never filled.
        EXPECT_FALSE(v);
    }
}

// ---- structures -----------------------------------------------------------------

TEST_F(VehicleService, StructuresBringTheTreesAskedForAndAlwaysTheMaps) {
    hvStructureRequest3 request;
    // Groups and attributes are switched separately from the categories that contain them. The
    // last request of this test leaves both off.
    request.AttributeCategories = request.AttributeGroups = request.Attributes = request.AttributeTypes = true;
    request.DocumentCategories = request.ProductCategories = true;
    request.ProductCategoryManufacturers = request.ProductCategoryNonUniversalManufacturers = true;
    std::unique_ptr<hvStructureResult4> s;
    svc_->GetMultipleStructures4(kViewerSession, &request, s);
    ASSERT_TRUE(s);
    EXPECT_GT(s->GetAttributeCategories()->Count(), 0);
    EXPECT_GT(s->GetAttributeTypes()->Count(), 0);
    EXPECT_GT(s->GetDocumentCategories()->Count(), 0);
    EXPECT_GT(s->GetProductCategories()->Count(), 0);
    EXPECT_GT(s->GetProductCategoryManufacturers()->Count(), 0);
    EXPECT_GT(s->GetProductCategoryNonUniversalManufacturers()->Count(), 0);

    // Every attribute of the database is somewhere in the tree, once.
    std::multiset<int32_t> seen;
    // A std::function, because the lambda calls itself and so needs a name it can capture. The
    // descent ends at a group whose own list of groups is empty.
    std::function<void(hvAttributeGroupArray*)> groups = [&](hvAttributeGroupArray* gs) {
        for (int i = 0; i < gs->Count(); ++i) {
            for (int j = 0; j < gs->GetItems(i)->GetAttributes()->Count(); ++j)
                seen.insert(gs->GetItems(i)->GetAttributes()->GetItems(j)->AttributeID);
            groups(gs->GetItems(i)->GetGroups());
        }
    };
    // Attributes can sit directly in a category, in its groups at any depth, or in its
    // subcategories, so all three are walked.
    std::function<void(hvAttributeCategoryArray*)> categories = [&](hvAttributeCategoryArray* cs) {
        for (int i = 0; i < cs->Count(); ++i) {
            for (int j = 0; j < cs->GetItems(i)->GetAttributes()->Count(); ++j)
                seen.insert(cs->GetItems(i)->GetAttributes()->GetItems(j)->AttributeID);
            groups(cs->GetItems(i)->GetGroups());
            categories(cs->GetItems(i)->GetCategories());
        }
    };
    categories(s->GetAttributeCategories());
    EXPECT_EQ(seen.size(), 150u);
    // The multiset keeps repeated ids and the set does not. Equal sizes therefore mean that no
    // attribute was found twice.
    EXPECT_EQ(std::set<int32_t>(seen.begin(), seen.end()).size(), seen.size());

    // Product category dates travel as days since 1899-12-30.
    bool dated = false;
    // Day 40000 is 6 July 2009. One later date is enough: an unset date of 0, or one counted from
    // 1970, would stay below it.
    for (int i = 0; i < s->GetProductCategories()->Count(); ++i)
        dated = dated || s->GetProductCategories()->GetItems(i)->CreateDate > 40000; // after 2009
    EXPECT_TRUE(dated);

    // Nothing asked: no trees, no maps.
    hvStructureRequest3 none;
    // s still holds the full answer from before, so the zero counts show that it was replaced.
    svc_->GetMultipleStructures4(kViewerSession, &none, s);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetAttributeCategories()->Count(), 0);
    EXPECT_EQ(s->GetProductCategories()->Count(), 0);
    EXPECT_EQ(s->GetProductCategoryManufacturers()->Count(), 0);

    // Categories without their groups and attributes.
    hvStructureRequest3 bare;
    bare.AttributeCategories = true;
    svc_->GetMultipleStructures4(kViewerSession, &bare, s);
    // Must be an assertion that ends the test, because the next lines read element 0.
    ASSERT_GT(s->GetAttributeCategories()->Count(), 0);
    EXPECT_EQ(s->GetAttributeCategories()->GetItems(0)->GetGroups()->Count(), 0);
    EXPECT_EQ(s->GetAttributeCategories()->GetItems(0)->GetAttributes()->Count(), 0);
}

// ---- saving values ------------------------------------------------------------------

std::string ValueOf(hvAttributeValueArray* values, int32_t attributeId) {
    // Goes by attribute id, not position. A missing attribute gives a marker text, which keeps it
    // apart from one stored with an empty value.
    for (int i = 0; i < values->Count(); ++i)
        if (values->GetItems(i)->AttributeID == attributeId)
            return values->GetItems(i)->Value;
    return "<none>";
}

TEST_F(VehicleService, SavingValuesNeedsTheRightAndReachesTheNextLoad) {
    // A separate server: the values change.
    TVehicleTestServer server;
    auto svc = server.Service();
    // Asks the server again on each call, so what it returns is what was stored and not something
    // the client remembered.
    auto load = [&](const char* session) {
        auto request = LoadRequest(917);
        std::unique_ptr<hvVehicleResult12> v;
        svc->GetVehicleValues14(session, request.get(), v);
        return v;
    };

    EXPECT_TRUE(svc->SetAttributeValue(kEditorSession, 917, 101, "5.0L V8"));
    // The loaded result is a temporary that lives to the end of this statement, long enough for
    // ValueOf to copy the text out of it.
    EXPECT_EQ(ValueOf(load(kViewerSession)->GetAttributeValues(), 101), "5.0L V8");
    EXPECT_TRUE(svc->SetLocalAttributeValue(kEditorSession, 917, 101, "5.0L COYOTE"));
    // Local and shared values exist side by side for one attribute: the editor reads its company's
    // text here, and the viewer still reads the shared one.
    EXPECT_EQ(ValueOf(load(kEditorSession)->GetLocalValues(), 101), "5.0L COYOTE");
    EXPECT_EQ(ValueOf(load(kViewerSession)->GetAttributeValues(), 101), "5.0L V8") << "local values stay local";
    // An empty text removes the stored value.
    EXPECT_TRUE(svc->SetLocalAttributeValue(kEditorSession, 917, 101, ""));
    EXPECT_EQ(ValueOf(load(kEditorSession)->GetLocalValues(), 101), "<none>");
    // Unknown or withdrawn vehicles and unknown attributes store nothing.
    EXPECT_FALSE(svc->SetAttributeValue(kEditorSession, 917, 424242, "x"));
    // Vehicle 800 was withdrawn, so a valid attribute does not help. A target that does not exist
    // gives false, whereas a missing right raises a fault.
    EXPECT_FALSE(svc->SetAttributeValue(kEditorSession, 800, 101, "x"));
    EXPECT_FALSE(svc->SetLocalAttributeValue(kEditorSession, 424242, 101, "x"));

    // Without the right the server refuses and changes nothing.
    EXPECT_THROW(svc->SetAttributeValue(kViewerSession, 917, 101, "V6"), hvInsufficientPrivileges);
    // Local values have a right of their own, so the refusal is checked for both operations.
    EXPECT_THROW(svc->SetLocalAttributeValue(kViewerSession, 917, 101, "V6"), hvInsufficientPrivileges);
    // Still the editor's text, so the refused calls stopped before anything was written.
    EXPECT_EQ(ValueOf(load(kViewerSession)->GetAttributeValues(), 101), "5.0L V8");
}

TEST_F(VehicleService, UpdatedDataCountsComeWithATrueResult) {
    std::unique_ptr<hvDataCounts> counts;
    EXPECT_TRUE(svc_->GetUpdatedDataCounts(kViewerSession, counts));
    ASSERT_TRUE(counts);
    // The vehicle total is fixed by the seeded data. The created and updated counts are held only
    // to their possible range.
    EXPECT_EQ(counts->VehicleCount, 1679);
    EXPECT_GE(counts->CreatedVehicleCount, 0);
    EXPECT_LE(counts->UpdatedVehicleCount, counts->VehicleCount);
}

// ---- every operation ----------------------------------------------------------------

// One raw request of an operation that carries only its session id: the
// server reads the session id first and answers before it reads anything
// else.
void CallWithSessionOnly(TVehicleTestServer& server, const TROOperationInfo& op, const std::string& session) {
    // Built by hand because the proxy would send all parameters. Here the request ends after the
    // first one.
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server.Http().ServiceURL());
    auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    message->InitializeRequestMessage(channel.get(), "hvVehicles", "hvVehicleServices", op.Name);
    // Relies on every operation having at least one parameter and on the first being the session
    // id, named as the service description names it.
    message->WriteString(op.Params.front().Name, session);
    message->Finalize();
    // A fault in the reply surfaces here as an exception, which is what the callers catch.
    channel->Dispatch(*message);
}

TEST_F(VehicleService, EveryOperationChecksTheSessionAndTheOthersSayTheyAreNotSupported) {
    // The sixteen operations the server carries out. Serving another means adding its name here
    // and lowering the count at the end of the test.
    const std::set<std::string> served = {
        "GetVehicleMakes3",         "GetVehicleMakesDown3", "GetVehicleModelsDown3", "GetVehicleYearsDown2",
        "GetVehicleBodyTypesDown2", "GetVehicleTrims3",     "GetVehicleTrimsDown",   "GetVehicleSteeringSides",
        "GetVehicleBrowse4",        "GetVehicle",           "GetCompanyVehicleId",   "GetUpdatedDataCounts",
        "GetMultipleStructures4",   "GetVehicleValues14",   "SetAttributeValue",     "SetLocalAttributeValue"};
    const TROServiceInfo& service = ThvVehicleServices_Proxy::ServiceInfo();
    // The session check and the unsupported count below both go through this list, so its size is
    // pinned first.
    ASSERT_EQ(service.Operations.size(), 150u);
    int unsupported = 0;
    for (const TROOperationInfo& op : service.Operations) {
        SCOPED_TRACE(op.Name);
        ASSERT_TRUE(server_->Dispatcher().HasOperation("hvVehicleServices", op.Name));
        for (const char* bad : {"", "{00000000-0000-0000-0000-000000000000}"}) {
            try {
                CallWithSessionOnly(*server_, op, bad);
                // Records the failure and goes on, where FAIL would leave the test at the first
                // operation that misbehaves.
                ADD_FAILURE() << "no fault";
            } catch (const hvInvalidSession& e) {
                EXPECT_NE(e.Message().find("Session is Invalid"), std::string::npos);
            }
        }
        // Served operations would go on to read parameters this request does not carry, so for
        // them only the session check is tested.
        if (served.contains(op.Name))
            continue;
        ++unsupported;
        try {
            CallWithSessionOnly(*server_, op, kViewerSession);
            ADD_FAILURE() << "no fault";
        } catch (const EROException& e) {
            EXPECT_NE(e.Message().find(Format("The operation \"%s\" of \"hvVehicleServices\" is not supported by "
                                              "this server.",
                                              op.Name)),
                      std::string::npos)
                << e.Message();
        }
    }
    // 150 operations less 16 served. A misspelt name in the served list would push this to 135.
    EXPECT_EQ(unsupported, 134);
}

// A vehicle's products and documents are listed as the database orders them
// (category, then the text in byte order, then the id): part numbers and
// names that differ in case, accents, length or only by id, in a server of
// the test's own.
TEST(VehicleServiceOrder, ProductsAndDocumentsComeInTheDatabasesOrder) {
    TVehicleTestServer server;
    // The rows go straight into the server's database, and the service must then find them on its
    // next load.
    server::TServerDatabase& db = *server.Dispatcher().Database();
    // In byte order capitals come before small letters, B-1 before B-10, and the accented letter
    // after all ASCII text. The text a occurs twice, so those rows can be told apart only by id.
    const char* texts[] = {"b-2", "B-10", "a", "ab", "A", "\xC3\xA9", "Z", "a", "", "B-1"};
    int n = 0;
    for (const char* text : texts) {
        for (int32_t category : {11, 21}) {
            // Runs through both loops, so ids fall from 899999 to 899980 while rows are added. In
            // category 11 the two products named a get 899995 and 899985, and the later one must
            // be listed first.
            ++n;
            db.Prepare("INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, "
                       "universal) VALUES (?1, ?2, 1, ?3, 'Order test', 1)")
                .Bind(1, 900000 - n)
                .Bind(2, category)
                .Bind(3, text)
                .Execute();
            // The documents get the same texts and ids, in categories 11 and 2. Being universal,
            // they reach vehicle 409 without a row that ties them to it.
            db.Prepare("INSERT INTO documents (document_id, category_id, name, file_name, universal) "
                       "VALUES (?1, ?2, ?3, 'ORDER.PDF', 1)")
                .Bind(1, 900000 - n)
                .Bind(2, category == 11 ? 11 : 2)
                .Bind(3, text)
                .Execute();
        }
    }
    auto request = LoadRequest(409);
    std::unique_ptr<hvVehicleResult12> v;
    server.Service()->GetVehicleValues14(kEditorSession, request.get(), v);
    ASSERT_TRUE(v);

    // Lets the database sort the whole table and keeps the ids the service returned. This gives
    // the expected order for exactly those ids, the seeded ones included.
    auto databaseOrder = [&db](const std::string& sql, const std::vector<int32_t>& ids) {
        std::vector<int32_t> ordered;
        auto q = db.Prepare(sql);
        while (q.Step())
            if (std::find(ids.begin(), ids.end(), q.Int(0)) != ids.end())
                ordered.push_back(q.Int(0));
        return ordered;
    };
    std::vector<int32_t> products, documents;
    for (int i = 0; i < v->GetProducts()->Count(); ++i)
        products.push_back(v->GetProducts()->GetItems(i)->ProductID);
    for (int i = 0; i < v->GetDocuments()->Count(); ++i)
        documents.push_back(v->GetDocuments()->GetItems(i)->DocumentID);
    // The comparisons below take their ids from the answer itself, so they would not notice
    // missing rows. Ten texts in two categories require at least 20.
    ASSERT_GE(products.size(), std::size(texts) * 2);
    ASSERT_GE(documents.size(), std::size(texts) * 2);
    // An id listed twice would fail here too, since the query yields it once.
    EXPECT_EQ(products,
              databaseOrder("SELECT product_id FROM products ORDER BY category_id, part_number, product_id", products));
    EXPECT_EQ(documents,
              databaseOrder("SELECT document_id FROM documents ORDER BY category_id, name, document_id", documents));
}

// With the user service's session store: the caller's company and rights
// are the signed-in user's, and a closed session is refused.
TEST(VehicleServiceSessions, CallersAreTheUsersOfTheSessionStore) {
    // A plain server without the fixed editor and viewer sessions, so the rights seen here come
    // from the store alone.
    TTestServer server;
    auto sessions = std::make_shared<server::TServerSessions>();
    // Service and test share one store, so what the test opens or closes in it takes effect on the
    // next call.
    server::RegisterVehicleServices(server.Dispatcher(), sessions);
    server::TServerSession user;
    user.CompanyId = 1;
    // The right to local values is the only one granted, and the edit right stays off.
    user.CanLocal = true;
    const std::string id = sessions->Open(user).Id;

    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server.Http().ServiceURL());
    auto svc =
        CohvVehicleServices::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel);
    auto request = LoadRequest(409);
    std::unique_ptr<hvVehicleResult12> v;
    svc->GetVehicleValues14(id, request.get(), v);
    ASSERT_TRUE(v);
    // The two local values of company 1 come back, so both the company and the right were read
    // from the session.
    EXPECT_EQ(v->GetLocalValues()->Count(), 2);
    // A right to local values does not extend to the shared ones, so the save is refused.
    EXPECT_THROW(svc->SetAttributeValue(id, 409, 101, "x"), hvInsufficientPrivileges);

    sessions->Close(id);
    // The same request was answered before the session was closed, so only the closing can be the
    // reason for the fault.
    EXPECT_THROW(svc->GetVehicleValues14(id, request.get(), v), hvInvalidSession);
}

} // namespace
} // namespace torvane::test
