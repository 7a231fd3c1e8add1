// The vehicle tree without a server: names, key propagation, the bulk loaders
// (grouping of flat vehicle and browse lists), and the loaders against a fake
// vehicle service (arguments sent, the "down" descent, empty and missing
// arrays, failures).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/remoting/transport/ROBinMessage.h"
#include "remote/users/hvSessionManager.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {
namespace {

// ---- describing a tree -------------------------------------------------------

// "NAME(id)[children]" per node; years as numbers, trim levels in quotes,
// chassis as vehicle id with L or R.
std::string Describe(const ThvChassisList& list) {
    // The overloads run from the bottom level up because each one calls the overload for the level
    // below, which must be declared first.
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ThvChassis* c = list.GetItem(i);
        // The blank goes before every item but the first. Vehicle 409 with left and 459 with right
        // hand drive read "409L 459R".
        s += (i ? " " : "") + std::to_string(c->VehicleId()) + (c->RightHandDrive() ? "R" : "L");
    }
    return s;
}
// The quotes keep an empty trim level visible: with one left hand chassis 1 it reads ''[1L]. The
// first literal is wrapped in std::string because two character pointers cannot be added.
std::string Describe(const ThvTrimList& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += (i ? " " : "") + std::string("'") + list.GetItem(i)->GetTrimLevel() + "'[" +
             Describe(*list.GetItem(i)->Chassis()) + "]";
    return s;
}
// The id follows the name so that nodes of equal name and different id stay apart in the text, as
// in REGULAR(7)[...] CREW(9)[...].
std::string Describe(const ThvBodyTypeList& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += (i ? " " : "") + list.GetItem(i)->GetName() + "(" + std::to_string(list.GetItem(i)->BodyTypeId()) + ")[" +
             Describe(*list.GetItem(i)->Trims()) + "]";
    return s;
}
// A year has no name or separate id; the number is its key, as in 2004[...] 2005[].
std::string Describe(const ThvYearList& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += (i ? " " : "") + std::to_string(list.GetItem(i)->Year()) + "[" + Describe(*list.GetItem(i)->BodyTypes()) +
             "]";
    return s;
}
std::string Describe(const ThvModelList& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += (i ? " " : "") + list.GetItem(i)->GetName() + "(" + std::to_string(list.GetItem(i)->ModelId()) + ")[" +
             Describe(*list.GetItem(i)->Years()) + "]";
    return s;
}
// Top of the chain: describing the makes walks the whole tree as it stands. Nothing is loaded, so
// levels not yet filled show as [].
std::string Describe(const ThvMakeList& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += (i ? " " : "") + list.GetItem(i)->GetName() + "(" + std::to_string(list.GetItem(i)->MakeId()) + ")[" +
             Describe(*list.GetItem(i)->Models()) + "]";
    return s;
}

// Every node carries its list's keys and every child list its node's keys;
// returns the first place where that fails, or "".
std::string CheckKeys(const ThvMakeList& makes, ThvSessionManager* sm) {
    std::ostringstream err;
    // Keeps the first message only. The walk goes on after a failure, but later calls find the
    // stream filled and change nothing.
    auto fail = [&](const std::string& where) {
        if (err.str().empty())
            err << where;
    };
    for (int a = 0; a < makes.GetCount(); ++a) {
        const ThvMake* make = makes.GetItem(a);
        const ThvModelList* models = make->Models();
        // Only the make is compared with the expected session manager itself; further down each
        // child list is compared with its own node.
        if (models->MakeId() != make->MakeId() || models->SessionManager() != make->SessionManager() ||
            make->SessionManager() != sm)
            fail("models of make " + make->GetName());
        for (int b = 0; b < models->GetCount(); ++b) {
            const ThvModel* model = models->GetItem(b);
            const ThvYearList* years = model->Years();
            // Two links per level: the node against the list that holds it, then its child list
            // against the node. A setter that stops at the node breaks the second.
            if (model->MakeId() != models->MakeId() || years->MakeId() != model->MakeId() ||
                years->ModelId() != model->ModelId() || years->SessionManager() != model->SessionManager())
                fail("model " + model->GetName());
            for (int c = 0; c < years->GetCount(); ++c) {
                const ThvYear* year = years->GetItem(c);
                const ThvBodyTypeList* bodies = year->BodyTypes();
                // From here the year is a key too, so the body type list must carry make, model
                // and year for its own request.
                if (year->MakeId() != years->MakeId() || year->ModelId() != years->ModelId() ||
                    bodies->MakeId() != year->MakeId() || bodies->ModelId() != year->ModelId() ||
                    bodies->Year() != year->Year() || bodies->SessionManager() != year->SessionManager())
                    fail("year " + std::to_string(year->Year()));
                for (int d = 0; d < bodies->GetCount(); ++d) {
                    const ThvBodyType* body = bodies->GetItem(d);
                    const ThvTrimList* trims = body->Trims();
                    if (body->MakeId() != bodies->MakeId() || body->ModelId() != bodies->ModelId() ||
                        body->Year() != bodies->Year() || trims->MakeId() != body->MakeId() ||
                        trims->ModelId() != body->ModelId() || trims->Year() != body->Year() ||
                        trims->BodyTypeId() != body->BodyTypeId() || trims->SessionManager() != body->SessionManager())
                        fail("body type " + body->GetName());
                    for (int e = 0; e < trims->GetCount(); ++e) {
                        const ThvTrim* trim = trims->GetItem(e);
                        const ThvChassisList* chassis = trim->Chassis();
                        // The trim level is the one text that travels down as a key: the chassis
                        // list needs it, in normalised form, to ask for the steering sides.
                        if (trim->MakeId() != trims->MakeId() || trim->ModelId() != trims->ModelId() ||
                            trim->Year() != trims->Year() || trim->BodyTypeId() != trims->BodyTypeId() ||
                            chassis->MakeId() != trim->MakeId() || chassis->ModelId() != trim->ModelId() ||
                            chassis->Year() != trim->Year() || chassis->BodyTypeId() != trim->BodyTypeId() ||
                            chassis->TrimLevel() != trim->GetTrimLevel() ||
                            chassis->SessionManager() != trim->SessionManager())
                            fail("trim level '" + trim->GetTrimLevel() + "'");
                    }
                }
            }
        }
    }
    return err.str();
}

// ---- building result arrays ----------------------------------------------------

struct TRow {
    // One flat row of a test case. Vehicles() and BrowseRows() both read it, so the two bulk
    // loaders can be given the same data.
    int32_t MakeId;
    const char* Make;
    int32_t ModelId;
    const char* Model;
    int32_t Year;
    int32_t BodyTypeId;
    const char* BodyType;
    const char* Trim;
    int32_t VehicleId;
    // Defaults to left hand drive, so a row with nine values is a left hand vehicle and a tenth
    // value of true makes it right hand.
    bool RightHandDrive = false;
};

// The caller owns the array. The loader gets a plain pointer to it, so it has to live until the
// load returns.
std::unique_ptr<hvVehicle2Array> Vehicles(const std::vector<TRow>& rows) {
    auto a = std::make_unique<hvVehicle2Array>();
    for (const TRow& r : rows) {
        auto v = std::make_unique<hvVehicle2>();
        v->GetMake()->MakeID = r.MakeId;
        v->GetMake()->Make = r.Make;
        v->GetModel()->ModelID = r.ModelId;
        v->GetModel()->Model = r.Model;
        v->Year = r.Year;
        v->GetBodyType()->BodyTypeID = r.BodyTypeId;
        v->GetBodyType()->BodyType = r.BodyType;
        v->Trim = r.Trim;
        v->VehicleID = r.VehicleId;
        v->RightHandDrive = r.RightHandDrive;
        // The dates derive from the year so that a test can tell which row a chassis came from:
        // 2004 gives "1/2/2003" and "3/4/2005".
        v->CreateDate = "1/2/" + std::to_string(r.Year - 1);
        v->UpdateDate = "3/4/" + std::to_string(r.Year + 1);
        // Even vehicle ids are published and odd ones are not: 410 reads true, 409 false.
        v->Publish = r.VehicleId % 2 == 0;
        a->Add(std::move(v));
    }
    return a;
}

// Browse rows are flat and carry the make's name but no make id; the id has to come from the model
// list being loaded. Dates and the publish flag follow the same formulas as in Vehicles().
std::unique_ptr<hvVehicleBrowse5Array> BrowseRows(const std::vector<TRow>& rows) {
    auto a = std::make_unique<hvVehicleBrowse5Array>();
    for (const TRow& r : rows) {
        auto v = std::make_unique<hvVehicleBrowse5>();
        v->Make = r.Make;
        v->ModelId = r.ModelId;
        v->Model = r.Model;
        v->Year = r.Year;
        v->BodyTypeId = r.BodyTypeId;
        v->BodyType = r.BodyType;
        v->Trim = r.Trim;
        v->VehicleID = r.VehicleId;
        v->RightHandDrive = r.RightHandDrive;
        v->CreateDate = "1/2/" + std::to_string(r.Year - 1);
        v->UpdateDate = "3/4/" + std::to_string(r.Year + 1);
        v->Publish = r.VehicleId % 2 == 0;
        a->Add(std::move(v));
    }
    return a;
}

// Builds an array of plain values. The array type cannot be deduced and is named at the call;
// naming the element type too lets string literals become std::string.
template <class A, class T> std::unique_ptr<A> Simple(std::initializer_list<T> values) {
    auto a = std::make_unique<A>();
    for (const T& v : values)
        a->Add(v);
    return a;
}

std::unique_ptr<hvVehicleMakeArray> Makes(std::initializer_list<std::pair<int32_t, const char*>> values) {
    auto a = std::make_unique<hvVehicleMakeArray>();
    for (const auto& [id, name] : values) {
        auto r = std::make_unique<hvVehicleMake>();
        r->MakeID = id;
        r->Make = name;
        // Odd ids have vehicles and even ones have not, so in the full branch make 1 reads true
        // and make 2 false.
        r->HasVehicles = id % 2 == 1;
        a->Add(std::move(r));
    }
    return a;
}

std::unique_ptr<hvVehicleModelArray> Models(std::initializer_list<std::pair<int32_t, const char*>> values) {
    auto a = std::make_unique<hvVehicleModelArray>();
    for (const auto& [id, name] : values) {
        auto r = std::make_unique<hvVehicleModel>();
        r->ModelID = id;
        r->Model = name;
        r->HasVehicles = true;
        a->Add(std::move(r));
    }
    return a;
}

std::unique_ptr<hvVehicleBodyTypeArray> BodyTypes(std::initializer_list<std::pair<int32_t, const char*>> values) {
    auto a = std::make_unique<hvVehicleBodyTypeArray>();
    for (const auto& [id, name] : values) {
        auto r = std::make_unique<hvVehicleBodyType>();
        r->BodyTypeID = id;
        r->BodyType = name;
        a->Add(std::move(r));
    }
    return a;
}

// A steering side holds only a vehicle id and the side. Chassis built from it therefore show empty
// dates and an unset publish flag.
std::unique_ptr<hvSteeringSideArray> Sides(std::initializer_list<std::pair<int32_t, bool>> values) {
    auto a = std::make_unique<hvSteeringSideArray>();
    for (const auto& [id, rhd] : values) {
        auto r = std::make_unique<hvSteeringSide>();
        r->VehicleId = id;
        r->RightHandDrive = rhd;
        a->Add(std::move(r));
    }
    return a;
}

// The fake hands out copies because its callers take ownership, while one prepared reply has to
// serve several calls. Null stays null and stands for an array absent from the reply.
template <class T> std::unique_ptr<T> Copy(const std::unique_ptr<T>& value) {
    if (!value)
        return nullptr;
    // Clone returns a pointer of a more general type, so ownership is released and taken up again
    // under the concrete type.
    return std::unique_ptr<T>(static_cast<T*>(value->Clone().release()));
}

// ---- names and keys -------------------------------------------------------------------

TEST(VehicleNames, NormalisedByTrimmingControlsAndUpperCasingAsciiOnly) {
    // Inner blanks, hyphens and underscores stay; only the ends are trimmed. The text with zero
    // bytes is given its length of 8, six letters and two zeros, since a plain literal would end
    // at the first zero. The two bytes of the accented letter pass through unchanged, while the z
    // after it is raised.
    const std::pair<std::string, std::string> cases[] = {
        {" f150 ", "F150"},
        {"\t\r\nCrew Cab\x01\x1F", "CREW CAB"},
        {std::string("\0lariat\0", 8), "LARIAT"},
        {"caf\xC3\xA9 z", "CAF\xC3\xA9 Z"},
        {"", ""},
        {"   ", ""},
        {"A-b_c 9", "A-B_C 9"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeVehicleName(in), out) << in;
}

TEST(VehicleNodes, ChassisTextNamesTheSteeringSide) {
    EXPECT_STREQ(ChassisText(true), "RIGHT HAND DRIVE");
    EXPECT_STREQ(ChassisText(false), "LEFT HAND DRIVE");
}

TEST(VehicleNodes, KeyAndSessionSettersReachTheChildListNamesStayOnTheNode) {
    ThvSessionManager sm;
    ThvTrim trim;
    // The keys are set on the trim level and read back from its chassis list, which is what a
    // later load sends.
    trim.SetMakeId(1);
    trim.SetModelId(2);
    trim.SetYear(2004);
    trim.SetBodyTypeId(9);
    trim.SetSessionManager(&sm);
    // Normalised once in the setter, so the node and its chassis list hold the same text and the
    // blanks never reach a request.
    trim.SetTrimLevel("  lariat ");
    EXPECT_EQ(trim.GetTrimLevel(), "LARIAT");
    const ThvChassisList* c = trim.Chassis();
    EXPECT_EQ(c->MakeId(), 1);
    EXPECT_EQ(c->ModelId(), 2);
    EXPECT_EQ(c->Year(), 2004);
    EXPECT_EQ(c->BodyTypeId(), 9);
    EXPECT_EQ(c->TrimLevel(), "LARIAT");
    EXPECT_EQ(c->SessionManager(), &sm);

    ThvMake make;
    make.SetMakeId(7);
    make.SetSessionManager(&sm);
    make.SetName(" ford\t");
    make.SetTag(1);
    EXPECT_EQ(make.GetName(), "FORD");
    EXPECT_EQ(make.Models()->MakeId(), 7);
    EXPECT_EQ(make.Models()->SessionManager(), &sm);

    ThvBodyType body;
    body.SetYear(2001);
    body.SetName("crew cab pickup");
    EXPECT_EQ(body.Trims()->Year(), 2001);
    EXPECT_EQ(body.GetName(), "CREW CAB PICKUP");

    // The session manager is set before the make is added: the list keeps it and hands it to the
    // new node.
    ThvVehicleList tree;
    tree.SetSessionManager(&sm);
    EXPECT_EQ(tree.Makes()->Add()->SessionManager(), &sm);
}

TEST(VehicleNodes, ListIndexOutsideTheListRaises) {
    ThvMakeList makes;
    // With one item in the list, -1 and 1 are the nearest indexes outside it on either side.
    makes.Add();
    EXPECT_NO_THROW(makes.GetItem(0));
    for (int index : {-1, 1}) {
        try {
            makes.GetItem(index);
            FAIL() << index;
        } catch (const Exception& e) {
            // The message carries the index asked for, so 1 gives "List index out of bounds (1)".
            EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
        }
    }
}

// ---- bulk loaders ------------------------------------------------------------------

struct TGroupCase {
    // Name labels the case in failure output, Rows go in as listed, and Tree is the text Describe
    // must return. The order of the rows is part of the case.
    const char* Name;
    std::vector<TRow> Rows;
    const char* Tree;
};

// Grouping joins a row to the branch being built and does not search older nodes, so F150,
// Mustang, F150 gives three model nodes. A change at one level starts all levels below again, even
// where their ids repeat. Trim levels are compared in normalised form: "Lariat", " LARIAT  " and
// "lariat" with a tab share one node. Keys of -1 and empty trims are ordinary values, so the first
// row of a branch must not be recognised by them.
const TGroupCase kGroupCases[] = {
    {"one branch",
     {{1, "Ford", 101, "F150", 2004, 9, "Crew Cab Pickup", "Lariat", 409},
      {1, "Ford", 101, "F150", 2004, 9, "Crew Cab Pickup", "Lariat", 459, true}},
     "FORD(1)[F150(101)[2004[CREW CAB PICKUP(9)['LARIAT'[409L 459R]]]]]"},
    {"trims differing only in case and blanks merge",
     {{1, "Ford", 101, "F150", 2004, 9, "Crew", "Lariat", 1},
      {1, "Ford", 101, "F150", 2004, 9, "Crew", " LARIAT  ", 2},
      {1, "Ford", 101, "F150", 2004, 9, "Crew", "lariat\t", 3},
      {1, "Ford", 101, "F150", 2004, 9, "Crew", "XL", 4}},
     "FORD(1)[F150(101)[2004[CREW(9)['LARIAT'[1L 2L 3L] 'XL'[4L]]]]]"},
    {"an empty trim after a new body type starts a node, and the next one shares it",
     {{1, "Ford", 101, "F150", 2004, 7, "Regular", "", 1},
      {1, "Ford", 101, "F150", 2004, 9, "Crew", "", 2},
      {1, "Ford", 101, "F150", 2004, 9, "Crew", "", 3}},
     "FORD(1)[F150(101)[2004[REGULAR(7)[''[1L]] CREW(9)[''[2L 3L]]]]]"},
    {"separated runs of one model give two nodes",
     {{1, "Ford", 101, "F150", 2004, 9, "Crew", "XL", 1},
      {1, "Ford", 102, "Mustang", 2004, 2, "Coupe", "GT", 2},
      {1, "Ford", 101, "F150", 2005, 9, "Crew", "XL", 3}},
     "FORD(1)[F150(101)[2004[CREW(9)['XL'[1L]]]] MUSTANG(102)[2004[COUPE(2)['GT'[2L]]]] "
     "F150(101)[2005[CREW(9)['XL'[3L]]]]]"},
    {"a new make, model or year starts every level below again",
     {{1, "Ford", 5, "Same", 2000, 1, "Sedan", "Base", 1},
      {2, "Other", 5, "Same", 2000, 1, "Sedan", "Base", 2},
      {2, "Other", 5, "Same", 2001, 1, "Sedan", "Base", 3},
      {2, "Other", 6, "Next", 2001, 1, "Sedan", "Base", 4}},
     "FORD(1)[SAME(5)[2000[SEDAN(1)['BASE'[1L]]]]] OTHER(2)[SAME(5)[2000[SEDAN(1)['BASE'[2L]]] "
     "2001[SEDAN(1)['BASE'[3L]]]] NEXT(6)[2001[SEDAN(1)['BASE'[4L]]]]]"},
    {"keys of -1 still group under their own parents",
     {{1, "A", -1, "M", -1, -1, "B", "", 1}, {2, "C", -1, "M", -1, -1, "B", "", 2}},
     "A(1)[M(-1)[-1[B(-1)[''[1L]]]]] C(2)[M(-1)[-1[B(-1)[''[2L]]]]]"},
    {"no rows", {}, ""},
};

TEST(VehicleBulkLoaders, FlatVehicleListsGroupIntoCompleteTrees) {
    for (const TGroupCase& c : kGroupCases) {
        SCOPED_TRACE(c.Name);
        ThvVehicleList tree;
        auto rows = Vehicles(c.Rows);
        // The bulk load sends nothing: it reads the array, which the test keeps and frees at the
        // end of the pass.
        tree.LoadFromVehicles(rows.get());
        EXPECT_EQ(Describe(*tree.Makes()), c.Tree);
        // This tree never got a session manager, so null is the value expected on all its makes.
        EXPECT_EQ(CheckKeys(*tree.Makes(), nullptr), "");
        for (int i = 0; i < tree.Makes()->GetCount(); ++i) {
            // Vehicles() sets no such flag on the rows; a make built from a vehicle counts as
            // having some.
            EXPECT_TRUE(tree.Makes()->GetItem(i)->HasVehicles());
            EXPECT_EQ(tree.Makes()->GetItem(i)->Tag(), 0);
        }
    }
}

TEST(VehicleBulkLoaders, BrowseRowsGroupIntoTheMakesModels) {
    for (const TGroupCase& c : kGroupCases) {
        SCOPED_TRACE(c.Name);
        // The browse rows of the first make of the case only.
        std::vector<TRow> rows;
        // A model list belongs to one make and browse rows carry no make id, so rows of other
        // makes would be filed under the wrong one. In the case with a new make, one of the four
        // rows remains.
        for (const TRow& r : c.Rows)
            if (r.MakeId == c.Rows.front().MakeId)
                rows.push_back(r);
        // The expected text comes from the other bulk loader, which the test above checks against
        // written trees; here both must group alike.
        ThvVehicleList expectedTree;
        auto vehicles = Vehicles(rows);
        expectedTree.LoadFromVehicles(vehicles.get());

        ThvMake make;
        // The case without rows has no front element to read, so it uses id 0.
        make.SetMakeId(c.Rows.empty() ? 0 : c.Rows.front().MakeId);
        make.Models()->Add(); // replaced by the load
        auto browse = BrowseRows(rows);
        make.Models()->LoadFromBrowse(browse.get());
        // An empty tree has no make 0 and GetItem would raise, so the empty case is compared with
        // an empty text.
        const std::string expected =
            expectedTree.Makes()->GetCount() ? Describe(*expectedTree.Makes()->GetItem(0)->Models()) : "";
        EXPECT_EQ(Describe(*make.Models()), expected);
        // The load replaces the models but keeps the list's own make id, which the new nodes then
        // take over.
        EXPECT_EQ(make.Models()->MakeId(), make.MakeId());
        for (int i = 0; i < make.Models()->GetCount(); ++i) {
            EXPECT_EQ(make.Models()->GetItem(i)->MakeId(), make.MakeId());
            EXPECT_TRUE(make.Models()->GetItem(i)->HasVehicles());
        }
    }
}

TEST(VehicleBulkLoaders, ChassisCarryTheRowsValuesAndMissingPartsReadEmpty) {
    auto rows = Vehicles({{1, "Ford", 101, "F150", 2004, 9, "Crew", "Lariat", 410, true}});
    // A row without make, model or body type records, and a nil row.
    auto bare = std::make_unique<hvVehicle2>();
    // Only the id and the trim are set; the getters that fill make, model and body type are not
    // used on this row.
    bare->VehicleID = 7;
    bare->Trim = "x";
    rows->Add(std::move(bare));
    rows->Add(nullptr);
    ThvVehicleList tree;
    tree.LoadFromVehicles(rows.get());
    // Three rows give two makes: the nil row is passed over, while the bare row starts a branch of
    // its own because its make id 0 differs from 1.
    ASSERT_EQ(tree.Makes()->GetCount(), 2);
    const ThvChassis* c = tree.Makes()
                              ->GetItem(0)
                              ->Models()
                              ->GetItem(0)
                              ->Years()
                              ->GetItem(0)
                              ->BodyTypes()
                              ->GetItem(0)
                              ->Trims()
                              ->GetItem(0)
                              ->Chassis()
                              ->GetItem(0);
    EXPECT_EQ(c->VehicleId(), 410);
    EXPECT_TRUE(c->RightHandDrive());
    EXPECT_TRUE(c->Publish());
    EXPECT_EQ(c->CreateDate(), "1/2/2003");
    EXPECT_EQ(c->UpdateDate(), "3/4/2005");
    // The bare row reads as zero ids and empty names on each level. The blank before (0) is the
    // separator between makes, with an empty name after it.
    EXPECT_EQ(Describe(*tree.Makes()), "FORD(1)[F150(101)[2004[CREW(9)['LARIAT'[410R]]]]] (0)[(0)[0[(0)['X'[7L]]]]]");

    // Loading again replaces the tree; a missing list empties it.
    tree.LoadFromVehicles(nullptr);
    EXPECT_EQ(tree.Makes()->GetCount(), 0);
}

// ---- loaders against a fake service ----------------------------------------------------

// A channel that refuses to send: the fake answers every operation it
// overrides itself, so any other operation fails here.
class TRefusingChannel : public TROTransportChannel {
public:
    TROBytes SendRequest(std::span<const std::uint8_t>) override {
        throw Exception("The fake vehicle service does not send.");
    }
    std::string TargetText() const override { return "fake"; }
};

class TFakeVehicleServices : public ThvVehicleServices_Proxy {
public:
    // The proxy's constructor wants a message and a channel. The operations overridden below use
    // neither.
    TFakeVehicleServices()
        : ThvVehicleServices_Proxy(std::make_shared<TROBinMessage>(), std::make_shared<TRefusingChannel>()) {}

    // One text per call in order, with the session id first and the keys after it. Failed calls
    // are included, so retries can be counted.
    std::vector<std::string> Calls;
    std::string FailWith; // the next call raises this text

    // The prepared replies stay in place between calls until a test changes them. A null one
    // reaches the loader as an array that did not come.
    std::unique_ptr<hvVehicleMakeArray> MakesReply;
    std::unique_ptr<hvVehicleModelArray> ModelsReply;
    std::unique_ptr<hvIntegerArray> YearsReply;
    std::unique_ptr<hvVehicleBodyTypeArray> BodyTypesReply;
    std::unique_ptr<hvStringArray> TrimsReply;
    std::unique_ptr<hvSteeringSideArray> SidesReply;
    std::unique_ptr<hvVehicleBrowse5Array> BrowseReply;

    void GetVehicleMakes3(const std::string& s, std::unique_ptr<hvVehicleMakeArray>& makes) override {
        // Call comes first here and in the other overrides: when it raises, no result has been
        // handed over, as with a request that failed.
        Call("GetVehicleMakes3(" + s + ")");
        makes = Copy(MakesReply);
    }
    void GetVehicleMakesDown3(const std::string& s, std::unique_ptr<hvVehicleMakeArray>& makes,
                              std::unique_ptr<hvVehicleModelArray>& models, std::unique_ptr<hvIntegerArray>& years,
                              std::unique_ptr<hvVehicleBodyTypeArray>& bodyTypes, std::unique_ptr<hvStringArray>& trims,
                              std::unique_ptr<hvSteeringSideArray>& sides) override {
        Call("GetVehicleMakesDown3(" + s + ")");
        makes = Copy(MakesReply);
        models = Copy(ModelsReply);
        years = Copy(YearsReply);
        bodyTypes = Copy(BodyTypesReply);
        trims = Copy(TrimsReply);
        sides = Copy(SidesReply);
    }
    void GetVehicleModelsDown3(const std::string& s, int32_t makeId, std::unique_ptr<hvVehicleModelArray>& models,
                               std::unique_ptr<hvIntegerArray>& years,
                               std::unique_ptr<hvVehicleBodyTypeArray>& bodyTypes,
                               std::unique_ptr<hvStringArray>& trims,
                               std::unique_ptr<hvSteeringSideArray>& sides) override {
        // Keys are written from the top level down, so a loader that swaps make and model shows up
        // as a different text.
        Call(Format("GetVehicleModelsDown3(%s,%d)", s.c_str(), makeId));
        models = Copy(ModelsReply);
        years = Copy(YearsReply);
        bodyTypes = Copy(BodyTypesReply);
        trims = Copy(TrimsReply);
        sides = Copy(SidesReply);
    }
    void GetVehicleYearsDown2(const std::string& s, int32_t makeId, int32_t modelId,
                              std::unique_ptr<hvIntegerArray>& years,
                              std::unique_ptr<hvVehicleBodyTypeArray>& bodyTypes, std::unique_ptr<hvStringArray>& trims,
                              std::unique_ptr<hvSteeringSideArray>& sides) override {
        Call(Format("GetVehicleYearsDown2(%s,%d,%d)", s.c_str(), makeId, modelId));
        years = Copy(YearsReply);
        bodyTypes = Copy(BodyTypesReply);
        trims = Copy(TrimsReply);
        sides = Copy(SidesReply);
    }
    void GetVehicleBodyTypesDown2(const std::string& s, int32_t makeId, int32_t modelId, int32_t year,
                                  std::unique_ptr<hvVehicleBodyTypeArray>& bodyTypes,
                                  std::unique_ptr<hvStringArray>& trims,
                                  std::unique_ptr<hvSteeringSideArray>& sides) override {
        Call(Format("GetVehicleBodyTypesDown2(%s,%d,%d,%d)", s.c_str(), makeId, modelId, year));
        bodyTypes = Copy(BodyTypesReply);
        trims = Copy(TrimsReply);
        sides = Copy(SidesReply);
    }
    void GetVehicleTrims3(const std::string& s, int32_t makeId, int32_t modelId, int32_t year, int32_t bodyTypeId,
                          std::unique_ptr<hvStringArray>& trims) override {
        Call(Format("GetVehicleTrims3(%s,%d,%d,%d,%d)", s.c_str(), makeId, modelId, year, bodyTypeId));
        trims = Copy(TrimsReply);
    }
    // Takes the same keys as GetVehicleTrims3 but also returns the steering sides for the first
    // trim level.
    void GetVehicleTrimsDown(const std::string& s, int32_t makeId, int32_t modelId, int32_t year, int32_t bodyTypeId,
                             std::unique_ptr<hvStringArray>& trims,
                             std::unique_ptr<hvSteeringSideArray>& sides) override {
        Call(Format("GetVehicleTrimsDown(%s,%d,%d,%d,%d)", s.c_str(), makeId, modelId, year, bodyTypeId));
        trims = Copy(TrimsReply);
        sides = Copy(SidesReply);
    }
    void GetVehicleSteeringSides(const std::string& s, int32_t makeId, int32_t modelId, int32_t year,
                                 int32_t bodyTypeId, const std::string& trim,
                                 std::unique_ptr<hvSteeringSideArray>& sides) override {
        // The trim level is put in quotes so that an empty text or stray blanks would show in the
        // recorded call.
        Call(Format("GetVehicleSteeringSides(%s,%d,%d,%d,%d,'%s')", s.c_str(), makeId, modelId, year, bodyTypeId,
                    trim.c_str()));
        sides = Copy(SidesReply);
    }
    void GetVehicleBrowse4(const std::string& s, int32_t makeId,
                           std::unique_ptr<hvVehicleBrowse5Array>& rows) override {
        Call(Format("GetVehicleBrowse4(%s,%d)", s.c_str(), makeId));
        rows = Copy(BrowseReply);
    }

private:
    void Call(const std::string& text) {
        // Recorded before the failure check, so a call that raises still counts.
        Calls.push_back(text);
        if (!FailWith.empty()) {
            // The text is copied and the field cleared before the throw, which makes the failure a
            // single one: the next call succeeds without any reset by the test.
            const std::string message = FailWith;
            FailWith.clear();
            throw Exception(message);
        }
    }
};

class VehicleTreeLoaders : public ::testing::Test {
protected:
    void SetUp() override {
        fake_ = std::make_shared<TFakeVehicleServices>();
        // The factory is shared by all vehicle lists, so the previous one is kept and put back in
        // TearDown. The lambda holds a pointer to this fixture and must not stay installed after
        // it.
        previous_ = SetVehicleServiceFactory([this](ThvSessionManager& sm) -> std::shared_ptr<IhvVehicleServices> {
            // A list must ask for its service with the session manager it was given; another one
            // would carry the wrong session.
            EXPECT_EQ(&sm, &session_);
            return fake_;
        });
        // Nothing is sent to this location, since the fake takes the place of the service.
        session_.SetLocation("http://127.0.0.1:9/hvs/trelmaps/HalvardNode25.dll/BIN");
        session_.LoginResult()->SessionId = "S1";
        tree_.SetSessionManager(&session_);
        // The baseline for the check in TearDown, which then covers every test of the fixture,
        // including those whose loads raise.
        waitCount_ = WaitCount();
    }
    void TearDown() override {
        SetVehicleServiceFactory(previous_);
        EXPECT_EQ(WaitCount(), waitCount_) << "the wait cursor ends with every load";
    }

    // One full first branch: makes A and B, models, one year, one body type,
    // two trim levels and the chassis of the first.
    void ReplyWithFullBranch() {
        // Lower case names and the blank in " lariat" are deliberate: the trees expected below
        // show them normalised, FORD and LARIAT.
        fake_->MakesReply = Makes({{1, "ford"}, {2, "chevrolet"}});
        fake_->ModelsReply = Models({{101, "F150"}, {102, "Mustang"}});
        fake_->YearsReply = Simple<hvIntegerArray, int32_t>({2004, 2005});
        fake_->BodyTypesReply = BodyTypes({{9, "Crew Cab"}});
        fake_->TrimsReply = Simple<hvStringArray, std::string>({" lariat", "XL"});
        fake_->SidesReply = Sides({{409, false}, {459, true}});
    }

    // The factory hands out this same object on each request, so the test can read the calls and
    // change the replies between loads.
    std::shared_ptr<TFakeVehicleServices> fake_;
    ThvVehicleServiceFactory previous_;
    ThvSessionManager session_;
    ThvVehicleList tree_;
    int waitCount_ = 0;
};

TEST_F(VehicleTreeLoaders, DownLoadersFillTheFirstBranchInTheSameCall) {
    ReplyWithFullBranch();
    tree_.Makes()->LoadDown();
    EXPECT_EQ(fake_->Calls, std::vector<std::string>{"GetVehicleMakesDown3(S1)"});
    // Every array fills a whole level, but only item 0 gets the next array. Hence 2004 has a body
    // type and 2005 has none, and 'XL', MUSTANG and CHEVROLET stay empty until their own load.
    EXPECT_EQ(Describe(*tree_.Makes()),
              "FORD(1)[F150(101)[2004[CREW CAB(9)['LARIAT'[409L 459R] 'XL'[]]] 2005[]] MUSTANG(102)[]] CHEVROLET(2)[]");
    EXPECT_EQ(CheckKeys(*tree_.Makes(), &session_), "");
    // Ids 1 and 2 differ in this flag, so it must come from each make's record and not be assumed
    // for the whole list.
    EXPECT_TRUE(tree_.Makes()->GetItem(0)->HasVehicles());
    EXPECT_FALSE(tree_.Makes()->GetItem(1)->HasVehicles());
    const ThvChassis* c = tree_.Makes()
                              ->GetItem(0)
                              ->Models()
                              ->GetItem(0)
                              ->Years()
                              ->GetItem(0)
                              ->BodyTypes()
                              ->GetItem(0)
                              ->Trims()
                              ->GetItem(0)
                              ->Chassis()
                              ->GetItem(1);
    // Steering sides bring no dates or publish flag, unlike vehicle and browse rows.
    EXPECT_EQ(c->CreateDate(), "");
    EXPECT_EQ(c->UpdateDate(), "");
    EXPECT_FALSE(c->Publish());

    // A level below item 0 loads lazily with the keys of its branch.
    ThvModel* mustang = tree_.Makes()->GetItem(0)->Models()->GetItem(1);
    // New replies for the second load. Different values make sure the branch under Mustang is not
    // a leftover of the first.
    fake_->YearsReply = Simple<hvIntegerArray, int32_t>({1999});
    fake_->BodyTypesReply = BodyTypes({{2, "Coupe"}});
    fake_->TrimsReply = Simple<hvStringArray, std::string>({"GT"});
    fake_->SidesReply = Sides({{917, false}});
    mustang->Years()->LoadDown();
    // The make id 1 was passed down from Ford to the Mustang's year list and 102 came with the
    // model, so no key is set by hand.
    EXPECT_EQ(fake_->Calls.back(), "GetVehicleYearsDown2(S1,1,102)");
    EXPECT_EQ(Describe(*mustang->Years()), "1999[COUPE(2)['GT'[917L]]]");
    EXPECT_EQ(CheckKeys(*tree_.Makes(), &session_), "");
}

TEST_F(VehicleTreeLoaders, EachLoaderSendsItsListsKeysAndFillsFromItsOwnLevel) {
    ReplyWithFullBranch();
    // Builds an empty branch by hand, so the first request can come from the middle of the tree.
    ThvYear* year = tree_.Makes()->Add()->Models()->Add()->Years()->Add();
    // Keys set on the year reach its body type list. The lists above do not get them from here, so
    // the model list is given its make id separately further down.
    year->SetMakeId(1);
    year->SetModelId(101);
    year->SetYear(2004);
    year->BodyTypes()->LoadDown();
    ThvBodyType* body = year->BodyTypes()->GetItem(0);
    // Load and LoadDown run on the same list, each replacing its items. The trim level is
    // therefore fetched after the second one; an earlier pointer would refer to a destroyed node.
    body->Trims()->Load();
    body->Trims()->LoadDown();
    ThvTrim* trim = body->Trims()->GetItem(0);
    trim->Chassis()->Load();
    ThvModelList* models = tree_.Makes()->GetItem(0)->Models();
    models->SetMakeId(1);
    // This replaces the models and with them the year, body type and trim level used above, so
    // those pointers must not be used from here on.
    models->LoadDown();
    models->GetItem(0)->Years()->LoadDown();
    // Goes last because it destroys the model list still held in models.
    tree_.Makes()->Load();
    const std::vector<std::string> expected = {
        "GetVehicleBodyTypesDown2(S1,1,101,2004)",
        "GetVehicleTrims3(S1,1,101,2004,9)",
        "GetVehicleTrimsDown(S1,1,101,2004,9)",
        // The trim level goes out as the tree keeps it: trimmed, upper case.
        "GetVehicleSteeringSides(S1,1,101,2004,9,'LARIAT')",
        "GetVehicleModelsDown3(S1,1)",
        "GetVehicleYearsDown2(S1,1,101)",
        "GetVehicleMakes3(S1)",
    };
    EXPECT_EQ(fake_->Calls, expected);
    // The plain load takes the makes alone, although replies for the deeper levels are still
    // prepared.
    EXPECT_EQ(Describe(*tree_.Makes()), "FORD(1)[] CHEVROLET(2)[]");
}

TEST_F(VehicleTreeLoaders, TrimsLoadWithoutChassisAndChassisLoadFromSteeringSides) {
    ReplyWithFullBranch();
    // A list works on its own, outside a tree, once it has a session manager; its keys simply keep
    // their defaults.
    ThvTrimList trims;
    trims.SetSessionManager(&session_);
    fake_->TrimsReply = Simple<hvStringArray, std::string>({"", " xl ", "XL"});
    trims.Load();
    // No merging here, unlike the bulk loaders: " xl " and "XL" become equal names but remain two
    // nodes.
    EXPECT_EQ(Describe(trims), "''[] 'XL'[] 'XL'[]") << "each text is a trim level, the empty one included";
    trims.GetItem(0)->Chassis()->Load();
    // Only the trim level whose chassis were asked for is filled; its neighbours stay as they
    // were.
    EXPECT_EQ(Describe(trims), "''[409L 459R] 'XL'[] 'XL'[]");
}

TEST_F(VehicleTreeLoaders, TheDescentStopsAtTheFirstEmptyOrMissingArray) {
    struct Case {
        const char* Name;
        // Applied to a full set of replies, so each case differs from the complete branch in one
        // array.
        std::function<void(TFakeVehicleServices&)> Change;
        const char* Tree;
    };
    // An absent array and an empty one mean the same: the level stays empty and what follows is
    // not used. A nil element is different: model 0 becomes a node with an empty name and id 0,
    // and the years still go under it, because the descent follows the position and not the
    // content.
    const Case cases[] = {
        {"no models: the deeper arrays are ignored", [](TFakeVehicleServices& f) { f.ModelsReply = Models({}); },
         "FORD(1)[] CHEVROLET(2)[]"},
        {"a reply without the models array reads as empty", [](TFakeVehicleServices& f) { f.ModelsReply.reset(); },
         "FORD(1)[] CHEVROLET(2)[]"},
        {"no body types", [](TFakeVehicleServices& f) { f.BodyTypesReply.reset(); },
         "FORD(1)[F150(101)[2004[] 2005[]] MUSTANG(102)[]] CHEVROLET(2)[]"},
        {"no steering sides", [](TFakeVehicleServices& f) { f.SidesReply.reset(); },
         "FORD(1)[F150(101)[2004[CREW CAB(9)['LARIAT'[] 'XL'[]]] 2005[]] MUSTANG(102)[]] CHEVROLET(2)[]"},
        {"no makes at all", [](TFakeVehicleServices& f) { f.MakesReply.reset(); }, ""},
        {"a nil element keeps its place as an empty node",
         [](TFakeVehicleServices& f) { f.ModelsReply->SetItems(0, nullptr); },
         "FORD(1)[(0)[2004[CREW CAB(9)['LARIAT'[409L 459R] 'XL'[]]] 2005[]] MUSTANG(102)[]] CHEVROLET(2)[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Undoes the change of the previous case. The tree is shared by all cases, so each load
        // must also replace what the last one left.
        ReplyWithFullBranch();
        c.Change(*fake_);
        tree_.Makes()->LoadDown();
        EXPECT_EQ(Describe(*tree_.Makes()), c.Tree);
    }
}

TEST_F(VehicleTreeLoaders, AFailedLoadLeavesTheLevelEmptyAndTheNextAccessCallsAgain) {
    ReplyWithFullBranch();
    tree_.Makes()->LoadDown();
    ASSERT_EQ(tree_.Makes()->GetCount(), 2);
    // This pointer outlives loads of the models, which swap the items and keep the list, but not a
    // load of the makes.
    ThvModelList* models = tree_.Makes()->GetItem(0)->Models();

    fake_->FailWith = "Connection refused";
    try {
        models->LoadDown();
        FAIL();
    } catch (const Exception& e) {
        // The text arrives unchanged: the loader puts the wait cursor back and lets the exception
        // through.
        EXPECT_EQ(e.Message(), "Connection refused");
    }
    EXPECT_EQ(models->GetCount(), 0) << "the level was emptied before the call";
    // The wait count is back at its start although the load raised.
    EXPECT_EQ(WaitCount(), waitCount_);

    // No reset is needed before the retry, because the fake clears its failure when it raises.
    models->LoadDown();
    EXPECT_EQ(models->GetCount(), 2);
    EXPECT_EQ(fake_->Calls, (std::vector<std::string>{"GetVehicleMakesDown3(S1)", "GetVehicleModelsDown3(S1,1)",
                                                      "GetVehicleModelsDown3(S1,1)"}));

    // Every loader behaves the same.
    const std::function<void()> loads[] = {
        [&] { models->GetItem(0)->Years()->LoadDown(); }, [&] { models->LoadBrowse(); },
        [&] { tree_.Makes()->Load(); }, // last: it destroys the models
    };
    // The order matters beyond the last entry: the years loader needs model 0, and the browse load
    // after it empties the models before it fails.
    for (const auto& load : loads) {
        // Set again on each pass, since a failure serves one call only.
        fake_->FailWith = "Session is Invalid";
        EXPECT_THROW(load(), Exception);
        EXPECT_EQ(WaitCount(), waitCount_);
    }
    // The last loader failed on the makes, which held two items before, so the emptied list is
    // left behind.
    EXPECT_EQ(tree_.Makes()->GetCount(), 0);
}

TEST_F(VehicleTreeLoaders, BrowseLoadRebuildsTheMakesModels) {
    // The first two rows differ only in how the trim is written and must share a node; the third
    // starts a new model.
    fake_->BrowseReply = BrowseRows({{1, "Ford", 101, "F150", 2004, 9, "Crew", "lariat", 409},
                                     {1, "Ford", 101, "F150", 2004, 9, "Crew", "LARIAT ", 459, true},
                                     {1, "Ford", 102, "Mustang", 2012, 2, "Coupe", "GT", 1717}});
    // Added through the tree's list, the make receives the session manager and passes it to its
    // models, which the browse call needs.
    ThvMake* ford = tree_.Makes()->Add();
    ford->SetMakeId(1);
    ford->Models()->LoadBrowse();
    // A single request carries the whole subtree, with the make id as its only key.
    EXPECT_EQ(fake_->Calls, std::vector<std::string>{"GetVehicleBrowse4(S1,1)"});
    EXPECT_EQ(Describe(*ford->Models()),
              "F150(101)[2004[CREW(9)['LARIAT'[409L 459R]]]] MUSTANG(102)[2012[COUPE(2)['GT'[1717L]]]]");
    EXPECT_EQ(CheckKeys(*tree_.Makes(), &session_), "");
    const ThvChassis* c = ford->Models()
                              ->GetItem(1)
                              ->Years()
                              ->GetItem(0)
                              ->BodyTypes()
                              ->GetItem(0)
                              ->Trims()
                              ->GetItem(0)
                              ->Chassis()
                              ->GetItem(0);
    // Row 1717 has the year 2012, which gives 2011 and 2013 in the dates, and its odd id gives an
    // unset publish flag. Unlike steering sides, browse rows do carry these values.
    EXPECT_EQ(c->CreateDate(), "1/2/2011");
    EXPECT_EQ(c->UpdateDate(), "3/4/2013");
    EXPECT_FALSE(c->Publish());
}

TEST_F(VehicleTreeLoaders, AListWithoutSessionManagerRefusesToLoad) {
    ThvMakeList makes;
    // The make added here shows that the level is emptied even when the load is refused: the count
    // drops from one to zero.
    makes.Add();
    try {
        makes.Load();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The vehicle list has no session manager.");
    }
    EXPECT_EQ(makes.GetCount(), 0);
    // The refusal comes before any service call, so nothing is recorded.
    EXPECT_TRUE(fake_->Calls.empty());
}

} // namespace
} // namespace torvane
