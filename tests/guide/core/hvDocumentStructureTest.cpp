// The document structure: the category tree from the vehicle service's array,
// documents from their records, look-ups by id, the merge of a vehicle's
// documents, the loads through the document loader, and the structure cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <pugixml.hpp>

#include "guide/core/hvDocumentStructure.h"
#include "platform/SysUtils.h"
#include "tests/guide/core/StructureTestSupport.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

using test::FakeSession;

// HasCategories and Deleted stay at the record's defaults until the caller sets them. The two
// dates differ in value and in form, so a load that swapped them or dropped the time of day would
// show up in the checks.
std::unique_ptr<hvDocumentCategory2> MakeDocumentCategory(int id, int parent, const std::string& caption,
                                                          bool hasDocuments) {
    auto c = std::make_unique<hvDocumentCategory2>();
    c->CategoryId = id;
    c->ParentCategoryId = parent;
    c->Category = caption;
    c->HasDocuments = hasDocuments;
    c->CreateDate = "1/2/2008";
    c->UpdateDate = "3/4/2009 10:11:12";
    return c;
}

// Two flags follow from the id, so a test picks them by number: 12 is even and divisible by 3,
// which makes Universal and VehicleImage both true, while 13 makes both false. The default names
// contain lower-case letters, so the change to capitals made by LoadFromStruct is visible.
std::unique_ptr<hvDocument6> MakeDocument(int id, int category, const std::string& name = "wiring diagram",
                                          const std::string& file = "f150-wiring.pdf") {
    auto d = std::make_unique<hvDocument6>();
    d->DocumentID = id;
    d->CategoryID = category;
    d->DocumentName = name;
    d->FileName = file;
    d->Publish = true;
    d->CreateDate = "5/6/2010";
    d->UpdateDate = "7/8/2011";
    d->Universal = id % 2 == 0;
    d->VehicleImage = id % 3 == 0;
    d->CompanyId = 4;
    return d;
}

// Installation (1) > Audio (2, documents) > Speakers (3, documents);
// Installation (1) > Security (4, HasCategories false, a sub-category sent);
// Manuals (5, Deleted).
std::unique_ptr<hvDocumentCategory2Array> SampleDocumentCategories() {
    // The tree is built from the leaves up. Add takes a record by move, which leaves the local
    // pointer null, so the flags and sub-categories of a record have to be set before it is handed
    // to its parent.
    auto speakers = MakeDocumentCategory(3, 2, "Speakers", true);
    auto audio = MakeDocumentCategory(2, 1, "Audio", true);
    audio->HasCategories = true;
    audio->GetCategories()->Add(std::move(speakers));
    auto security = MakeDocumentCategory(4, 1, "Security", false);
    // Flag and array disagree here: a sub-category is present although HasCategories is false. A
    // load that went by the array's count instead of the flag would bring category 40 into the
    // tree.
    security->HasCategories = false;
    security->GetCategories()->Add(MakeDocumentCategory(40, 4, "Never loaded", true));
    auto installation = MakeDocumentCategory(1, 0, "Installation", false);
    installation->HasCategories = true;
    installation->GetCategories()->Add(std::move(audio));
    installation->GetCategories()->Add(std::move(security));
    auto manuals = MakeDocumentCategory(5, 0, "Manuals", true);
    manuals->Deleted = true;
    auto array = std::make_unique<hvDocumentCategory2Array>();
    array->Add(std::move(installation));
    array->Add(std::move(manuals));
    return array;
}

// A document service that answers from arrays and records its calls.
class FakeDocumentLoader : public IhvDocumentLoader {
public:
    // The arguments are recorded before the failure is raised, so a failing call can still be
    // examined. The answer is moved out, which leaves the member null: a second call without a
    // fresh answer returns a null pointer, and a test that needs another reply has to fill the
    // member again.
    std::unique_ptr<hvDocument6Array> GetDocuments5(ThvSessionManager* session, std::int32_t categoryId,
                                                    const hvDocumentRequest& request) override {
        ++calls;
        lastSession = session;
        lastCategory = categoryId;
        lastVehicles = request.Vehicles;
        lastAppServices = request.AppServices;
        if (fail)
            throw Exception("connection lost");
        return std::move(answer);
    }
    // The terms are copied as strings because the array belongs to the caller and may be gone when
    // the test looks. Clearing lastTerms first keeps it to the terms of one call. This method does
    // not consult fail and leaves lastCategory as it was.
    std::unique_ptr<hvDocument6Array> SearchAllDocuments5(ThvSessionManager* session, const hvStringArray& terms,
                                                          const hvDocumentRequest& request) override {
        ++calls;
        lastSession = session;
        lastVehicles = request.Vehicles;
        lastAppServices = request.AppServices;
        lastTerms.clear();
        for (int i = 0; i < terms.Count(); ++i)
            lastTerms.push_back(terms.GetItems(i));
        return std::move(answer);
    }

    std::unique_ptr<hvDocument6Array> answer;
    bool fail = false;
    int calls = 0;
    ThvSessionManager* lastSession = nullptr;
    // These start values differ from what the first load in a test is expected to send, namely a
    // real category id and two false flags, so a match proves that the call delivered the values.
    int lastCategory = -1;
    bool lastVehicles = true;
    bool lastAppServices = true;
    std::vector<std::string> lastTerms;
};

// The top list as the data module keeps it: the root "Documents" with the
// service's categories below.
class DocumentStructureTest : public ::testing::Test {
protected:
    // Session and loader are given to the top list alone, and the tests check that categories and
    // document lists further down report the same ones. The sample array is a temporary that is
    // destroyed at the end of the LoadFromArray statement, so the tree must hold its own copy of
    // everything it keeps.
    void SetUp() override {
        top.SetSessionManager(FakeSession());
        top.SetDocumentLoader(&loader);
        root = top.Add();
        root->SetCategory("Documents");
        root->Categories().LoadFromArray(*SampleDocumentCategories());
    }

    // The vehicle merge as the data module runs it, with the structure's calls.
    void MergeVehicleDocuments(const hvDocument6Array& documents, int vehicleId) {
        for (int i = 0; i < documents.Count(); ++i) {
            const hvDocument6* record = documents.GetItems(i);
            // The search starts at the top list and covers the whole tree, so a record can land at
            // any depth. A record whose category is unknown is passed over without an error, and
            // the rest are still merged.
            ThvDocumentCategory* category = top.FindById(record->CategoryID);
            if (!category)
                continue;
            ThvDocumentList& list = category->Documents();
            // The look-up has to come before Add: a document already listed is reused and not
            // filled again, so two records with id 100 for category 3 leave one entry. The vehicle
            // id is written in both cases, which means that the last vehicle merged wins.
            const int index = list.IndexOfDocumentId(record->DocumentID);
            ThvDocument* document = index >= 0 ? list.GetItem(index) : list.Add();
            if (index < 0)
                document->LoadFromStruct(*record);
            document->SetVehicleId(vehicleId);
            category->SetHasVehicleDocuments(1);
        }
    }

    // Members are destroyed in reverse order of declaration, so the loader outlives the lists that
    // hold a pointer to it. Keep it first. root is a borrowed pointer to a category owned by top.
    FakeDocumentLoader loader;
    ThvDocumentCategoryList top;
    ThvDocumentCategory* root = nullptr;
};

TEST_F(DocumentStructureTest, LoadFromArrayBuildsTheCategoryTree) {
    ThvDocumentCategoryList& level = root->Categories();
    // A wrong count ends the test here, because the lines below index into this level and use the
    // pointers they get.
    ASSERT_EQ(level.GetCount(), 2);
    ThvDocumentCategory* installation = level.GetItem(0);
    EXPECT_EQ(installation->Category(), "Installation");
    EXPECT_EQ(installation->CreateDate(), "1/2/2008");
    EXPECT_EQ(installation->UpdateDate(), "3/4/2009 10:11:12");
    EXPECT_FALSE(installation->HasDocuments());
    EXPECT_EQ(installation->OwnerList(), &level);
    EXPECT_EQ(installation->SessionManager(), FakeSession());
    EXPECT_EQ(installation->DocumentLoader(), &loader);
    EXPECT_EQ(installation->Categories().OwnerCategory(), installation);
    // A category's own list carries that category's id as its ParentCategoryId. Installation has
    // id 1, so its sub-list reports 1, and that is the value a category added there by hand starts
    // with.
    EXPECT_EQ(installation->Categories().ParentCategoryId(), 1);

    ThvDocumentCategory* audio = installation->Categories().GetItem(0);
    EXPECT_EQ(audio->ParentCategoryId(), 1);
    EXPECT_EQ(audio->Documents().CategoryId(), 2);
    EXPECT_EQ(audio->Documents().Category(), audio);
    EXPECT_EQ(audio->Documents().SessionManager(), FakeSession());
    // Speakers sits three levels below the list that LoadFromArray was called on, which shows that
    // the load descends through each level whose HasCategories flag is set.
    EXPECT_EQ(audio->Categories().GetItem(0)->CategoryId(), 3);
    // HasCategories false: the sub-category that came along is not read.
    EXPECT_EQ(installation->Categories().GetItem(1)->Categories().GetCount(), 0);
    EXPECT_EQ(top.FindById(40), nullptr);
    // Elements marked Deleted load like any other.
    EXPECT_EQ(level.GetItem(1)->Category(), "Manuals");
    // Add alone gives the list's ParentCategoryId.
    EXPECT_EQ(audio->Categories().Add()->ParentCategoryId(), 2);
}

// FindById compares all ids of a level first and then goes into the branches in order, applying
// the same rule in each. For 8 the top level 9, 6, 8 already matches at U, so Y is not reached.
// For 7 the top level has no match, so X is entered, then Y, where Z matches before W is looked
// at.
TEST_F(DocumentStructureTest, FindByIdChecksALevelBeforeDescendingInBranchOrder) {
    // Top: [X(9): [Y(8): [Z(7)]], W(6): [V(7)], U(8)]
    ThvDocumentCategoryList list;
    ThvDocumentCategory* x = list.Add();
    x->SetCategoryId(9);
    ThvDocumentCategory* y = x->Categories().Add();
    y->SetCategoryId(8);
    ThvDocumentCategory* z = y->Categories().Add();
    z->SetCategoryId(7);
    ThvDocumentCategory* w = list.Add();
    w->SetCategoryId(6);
    ThvDocumentCategory* v = w->Categories().Add();
    v->SetCategoryId(7);
    ThvDocumentCategory* u = list.Add();
    u->SetCategoryId(8);
    EXPECT_EQ(list.FindById(8), u); // the top level wins over the same id deeper down
    EXPECT_EQ(list.FindById(7), z); // the first branch wins though V is nearer the top
    EXPECT_EQ(list.FindById(1), nullptr);
    EXPECT_EQ(list.IndexOfId(6), 1);
    // IndexOfId stays on its own level: 7 exists twice further down, yet the answer is -1.
    EXPECT_EQ(list.IndexOfId(7), -1);

    // The answers follow changes of the tree.
    list.Delete(0);
    // Removing X took Y and Z out of the tree as well, so the search for 7 now gets as far as V
    // under W. The pointers x, y and z are not used past this point.
    EXPECT_EQ(list.FindById(7), v);
    EXPECT_EQ(list.FindById(9), nullptr);
    // A new id has to reach three places: the look-up from the top, the id the document list loads
    // by, and the parent id the sub-list gives to new categories. If one lagged behind, later
    // loads or additions would use the old number 7.
    v->SetCategoryId(70);
    EXPECT_EQ(list.FindById(7), nullptr);
    EXPECT_EQ(list.FindById(70), v);
    EXPECT_EQ(v->Documents().CategoryId(), 70);
    EXPECT_EQ(v->Categories().ParentCategoryId(), 70);
    // Two categories are left, W and U, so index 5 is out of range and raises instead of being
    // ignored.
    EXPECT_THROW(list.Delete(5), Exception);
}

TEST_F(DocumentStructureTest, DocumentsAreFilledFromTheirRecords) {
    // Id 12 turns on both derived flags. The name holds an umlaut, a digit and spaces to show that
    // the conversion to capitals changes ASCII letters and passes the other characters through.
    auto record = MakeDocument(12, 2, "Wiring Diagram ünd 2", "f150-Wiring_v2.pdf");
    auto vehicle = std::make_unique<hvVehicle2>();
    vehicle->VehicleID = 77;
    vehicle->Year = 2004;
    vehicle->GetMake()->MakeID = 3;
    vehicle->GetMake()->Make = "Ford";
    vehicle->GetModel()->Model = "F150";
    record->GetVehicles()->Add(std::move(vehicle));
    auto service = std::make_unique<hvDocumentAppService>();
    service->AppServiceId = "remote-start";
    service->Deleted = true;
    record->GetAppServices()->Add(std::move(service));

    ThvDocumentList& list = top.FindById(2)->Documents();
    ThvDocument* document = list.Add();
    EXPECT_EQ(document->VehicleId(), -1);
    // The id is set before the fill so that a LoadFromStruct that reset it to -1 would be caught.
    // The merge of vehicle documents and later refills depend on the mark surviving.
    document->SetVehicleId(5);
    document->LoadFromStruct(*record);
    EXPECT_EQ(document->DocumentID(), 12);
    EXPECT_EQ(document->CategoryID(), 2);
    EXPECT_EQ(document->DocumentName(), "WIRING DIAGRAM üND 2"); // ASCII letters only
    EXPECT_EQ(document->FileName(), "F150-WIRING_V2.PDF");
    EXPECT_EQ(document->CreateDate(), "5/6/2010");
    EXPECT_EQ(document->UpdateDate(), "7/8/2011");
    EXPECT_TRUE(document->Publish());
    EXPECT_TRUE(document->Universal());
    EXPECT_TRUE(document->VehicleImage());
    EXPECT_EQ(document->VehicleId(), 5); // not touched by the fill
    EXPECT_EQ(document->OwnerList(), &list);
    EXPECT_EQ(document->SessionManager(), FakeSession());
    ASSERT_EQ(document->AppServices().Count(), 1);
    EXPECT_EQ(document->AppServices().GetItem(0)->AppServiceId(), "remote-start");
    EXPECT_TRUE(document->AppServices().GetItem(0)->Deleted());
    // The flat vehicle record is turned into a tree that starts at the makes, with the make's name
    // in capitals: one Ford record gives one make, FORD.
    ASSERT_EQ(document->Vehicles().Makes()->GetCount(), 1);
    EXPECT_EQ(document->Vehicles().Makes()->GetItem(0)->GetName(), "FORD");

    // A record without the nested arrays empties them.
    document->LoadFromStruct(*MakeDocument(13, 2));
    EXPECT_EQ(document->AppServices().Count(), 0);
    EXPECT_EQ(document->Vehicles().Makes()->GetCount(), 0);

    // Assign copies the listed fields and nothing else.
    ThvDocumentSearchResults results;
    ThvDocument* copy = results.Add();
    // Both flags are set to false while the source has them true for id 12, so the checks below
    // can tell a field that Assign leaves alone from one that it copies.
    copy->SetUniversal(false);
    copy->SetVehicleImage(false);
    // The source was last filled from record 13 and has empty nested lists. It is filled from
    // record 12 again so that it has an app service which Assign could have copied.
    document->LoadFromStruct(*record);
    copy->Assign(*document);
    EXPECT_EQ(copy->DocumentID(), 12);
    EXPECT_EQ(copy->CategoryID(), 2);
    EXPECT_EQ(copy->DocumentName(), document->DocumentName());
    EXPECT_EQ(copy->FileName(), document->FileName());
    EXPECT_EQ(copy->CreateDate(), "5/6/2010");
    EXPECT_EQ(copy->UpdateDate(), "7/8/2011");
    EXPECT_TRUE(copy->Publish());
    EXPECT_EQ(copy->VehicleId(), 5);
    // The results list was given no session, so the copy's session can only have come from the
    // source document. The owner, in contrast, stays the list that the copy was added to.
    EXPECT_EQ(copy->SessionManager(), FakeSession());
    EXPECT_FALSE(copy->Universal());
    EXPECT_FALSE(copy->VehicleImage());
    EXPECT_EQ(copy->AppServices().Count(), 0);
    EXPECT_EQ(copy->OwnerList(), &results);
    EXPECT_EQ(results.IndexOfDocumentId(12), 0);
}

TEST_F(DocumentStructureTest, IndexOfDocumentIdFollowsAddsAndIdChanges) {
    ThvDocumentSearchResults list;
    EXPECT_EQ(list.IndexOfDocumentId(0), -1);
    // Each document joins the list first and gets its id afterwards, so the list's look-up must
    // take account of ids set after Add.
    for (int id : {5, 6, 5, 7})
        list.Add()->SetDocumentID(id);
    EXPECT_EQ(list.IndexOfDocumentId(5), 0); // the first of two
    EXPECT_EQ(list.IndexOfDocumentId(7), 3);
    EXPECT_EQ(list.IndexOfDocumentId(0), -1);
    // The ids are now 9, 6, 5, 7. With the first 5 gone, the look-up must find the second one at
    // index 2 and not report the id as missing.
    list.GetItem(0)->SetDocumentID(9);
    EXPECT_EQ(list.IndexOfDocumentId(5), 2);
    EXPECT_EQ(list.IndexOfDocumentId(9), 0);
    // The ids become 9, 6, 5, 6. The new 6 at index 3 must not displace the earlier one at index
    // 1, and the replaced id 7 must no longer be found.
    list.GetItem(3)->SetDocumentID(6);
    EXPECT_EQ(list.IndexOfDocumentId(6), 1);
    EXPECT_EQ(list.IndexOfDocumentId(7), -1);
    // This document has its id before it enters the list, the reverse of the Add cases above.
    // AddDocument takes over ownership and appends it at index 4.
    auto outside = std::make_unique<ThvDocument>();
    outside->SetDocumentID(4);
    list.AddDocument(std::move(outside));
    EXPECT_EQ(list.IndexOfDocumentId(4), 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOfDocumentId(9), -1);
    EXPECT_THROW(list.GetItem(0), Exception);
}

TEST_F(DocumentStructureTest, MergingAVehiclesDocumentsMarksThemInTheirCategories) {
    hvDocument6Array documents;
    documents.Add(MakeDocument(100, 3));
    documents.Add(MakeDocument(101, 2));
    documents.Add(MakeDocument(102, 99)); // no such category: skipped
    documents.Add(MakeDocument(100, 3));  // listed twice: one document
    MergeVehicleDocuments(documents, 42);

    ThvDocumentCategory* speakers = top.FindById(3);
    ASSERT_EQ(speakers->Documents().Count(), 1);
    EXPECT_EQ(speakers->Documents().GetItem(0)->VehicleId(), 42);
    EXPECT_EQ(speakers->HasVehicleDocuments(), 1);
    EXPECT_EQ(top.FindById(2)->Documents().Count(), 1);
    EXPECT_EQ(top.FindById(4)->HasVehicleDocuments(), 0);
    // Installation lists no documents of its own. ContainsDocuments is true because it also looks
    // into the sub-categories, where Audio and Speakers have received some.
    EXPECT_TRUE(top.FindById(1)->ContainsDocuments());
    EXPECT_FALSE(top.FindById(4)->ContainsDocuments());

    // A second vehicle: the document already there is marked again, not added.
    hvDocument6Array next;
    next.Add(MakeDocument(100, 3));
    MergeVehicleDocuments(next, 43);
    EXPECT_EQ(speakers->Documents().Count(), 1);
    EXPECT_EQ(speakers->Documents().GetItem(0)->VehicleId(), 43);
}

TEST_F(DocumentStructureTest, LoadDocumentsKeepsTheMarksOfDocumentsListedAgain) {
    ThvDocumentList& list = top.FindById(3)->Documents();
    list.Add()->LoadFromStruct(*MakeDocument(1, 3));
    list.Add()->LoadFromStruct(*MakeDocument(2, 3));
    list.GetItem(0)->SetVehicleId(12);
    list.GetItem(1)->SetVehicleId(12);

    // The answer leaves out document 2 and puts the new 3 ahead of the known 1. The reloaded list
    // must follow the answer in content and order, while the vehicle id is carried over by
    // document id and not by position.
    loader.answer = std::make_unique<hvDocument6Array>();
    loader.answer->Add(MakeDocument(3, 3));
    loader.answer->Add(MakeDocument(1, 3));
    list.LoadDocuments(false, false);

    EXPECT_EQ(loader.lastCategory, 3);
    EXPECT_EQ(loader.lastSession, FakeSession());
    EXPECT_FALSE(loader.lastVehicles);
    EXPECT_FALSE(loader.lastAppServices);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->DocumentID(), 3);
    EXPECT_EQ(list.GetItem(0)->VehicleId(), -1); // first seen in this load
    EXPECT_EQ(list.GetItem(1)->DocumentID(), 1);
    EXPECT_EQ(list.GetItem(1)->VehicleId(), 12); // kept
    EXPECT_EQ(list.IndexOfDocumentId(2), -1);    // no longer listed: gone with its mark
    EXPECT_EQ(list.Loaded(), 0);                 // the navigator sets it

    // The first load moved the answer out of the fake, so this call returns a null pointer.
    // LoadDocuments treats that as an empty list and not as a failure, and the old entries are
    // dropped.
    list.LoadDocuments(true, true);
    EXPECT_TRUE(loader.lastVehicles);
    EXPECT_TRUE(loader.lastAppServices);
    EXPECT_EQ(list.Count(), 0); // no answer: nothing listed
}

TEST_F(DocumentStructureTest, AFailedLoadKeepsTheListAsItWasAndRaises) {
    ThvDocumentList& list = top.FindById(3)->Documents();
    list.Add()->LoadFromStruct(*MakeDocument(1, 3));
    list.GetItem(0)->SetVehicleId(12);
    loader.fail = true;
    // The wait count is compared before and after, because a load that raises must still end any
    // wait it began.
    const int waits = WaitCount();
    EXPECT_THROW(list.LoadDocuments(false, false), Exception);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->VehicleId(), 12);
    EXPECT_EQ(WaitCount(), waits);

    // This list was given neither a session nor a loader, and Search raises in that state instead
    // of returning an empty result.
    ThvDocumentSearchResults unconnected;
    EXPECT_THROW(unconnected.Search("radio", false, false), Exception);
}

TEST_F(DocumentStructureTest, SearchSendsTheWholeTextAsOneTerm) {
    loader.answer = std::make_unique<hvDocument6Array>();
    loader.answer->Add(MakeDocument(8, 2, "remote start guide", "guide.pdf"));
    // The text holds spaces, so a search that split it into words would send three terms. The
    // caller owns the returned results, which carry the session and loader of the list that was
    // searched.
    std::unique_ptr<ThvDocumentSearchResults> results = top.Search("remote start wiring", false, false);
    EXPECT_EQ(loader.lastTerms, (std::vector<std::string>{"remote start wiring"}));
    EXPECT_EQ(loader.lastSession, FakeSession());
    ASSERT_EQ(results->Count(), 1);
    EXPECT_EQ(results->GetItem(0)->FileName(), "GUIDE.PDF");
    EXPECT_EQ(results->GetItem(0)->VehicleId(), -1);
    EXPECT_EQ(results->SessionManager(), FakeSession());
    EXPECT_EQ(results->DocumentLoader(), &loader);
}

TEST_F(DocumentStructureTest, CacheRoundTripKeepsTheCategoriesOnly) {
    // A document, a vehicle mark and a loaded flag are set on Speakers so that their absence after
    // the reload shows they were not stored, and not merely that they had no value to begin with.
    top.FindById(3)->Documents().Add()->LoadFromStruct(*MakeDocument(1, 3));
    top.FindById(3)->SetHasVehicleDocuments(1);
    top.FindById(3)->Documents().SetLoaded(1);
    const std::string folder = test::MakeTempFolder();
    const std::string file = folder + "DocumentStructure.xml";
    ASSERT_TRUE(SaveXObjectToFile(top, "DocumentStructure", file));

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(file.c_str()));
    pugi::xml_node list = xml.child("DocumentStructure").child("hvDocumentCategoryList");
    ASSERT_TRUE(list);
    pugi::xml_node documents = list.child("hvDocumentCategory");
    EXPECT_STREQ(documents.attribute("Category").value(), "Documents");
    // The nested list is an element of the list type, picked out by its Name attribute with the
    // value Categories. Reading the file with pugixml pins down the stored form apart from the
    // code that loads it back.
    pugi::xml_node installation =
        documents.find_child_by_attribute("hvDocumentCategoryList", "Name", "Categories").first_child();
    std::vector<std::string> names;
    for (pugi::xml_attribute a : installation.attributes())
        names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Category", "CategoryId", "CreateDate", "HasDocuments",
                                               "ParentCategoryId", "UpdateDate"}));
    // The search uses capitals because the fill stored the file name as F150-WIRING.PDF; the
    // lower-case spelling would be missing even if documents were written.
    EXPECT_EQ(test::ReadFile(file).find("F150"), std::string::npos); // no documents

    ThvDocumentCategoryList restored;
    restored.SetSessionManager(FakeSession());
    // The list already holds a root when the cache is read. The count of 1 afterwards shows that
    // loading does not append a second root to it.
    restored.Add()->SetCategory("Documents");
    ASSERT_TRUE(LoadXObjectFromFile(restored, "DocumentStructure", file));
    ASSERT_EQ(restored.GetCount(), 1);
    for (int id : {1, 2, 3, 4, 5}) {
        ThvDocumentCategory* a = top.FindById(id);
        ThvDocumentCategory* b = restored.FindById(id);
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->Category(), a->Category());
        EXPECT_EQ(b->ParentCategoryId(), a->ParentCategoryId());
        EXPECT_EQ(b->HasDocuments(), a->HasDocuments());
        EXPECT_EQ(b->CreateDate(), a->CreateDate());
        EXPECT_EQ(b->UpdateDate(), a->UpdateDate());
        EXPECT_EQ(b->Documents().CategoryId(), id);
        EXPECT_EQ(b->Categories().ParentCategoryId(), id);
        EXPECT_EQ(b->SessionManager(), FakeSession());
    }
    ThvDocumentCategory* speakers = restored.FindById(3);
    EXPECT_EQ(speakers->Documents().Count(), 0);
    EXPECT_EQ(speakers->Documents().Loaded(), 0);
    EXPECT_EQ(speakers->HasVehicleDocuments(), 0);
    // The links between lists and owners are not attributes in the file, so the load has to set
    // them up again: the list that holds Speakers must belong to the restored Audio.
    EXPECT_EQ(speakers->OwnerList()->OwnerCategory(), restored.FindById(2));

    // A damaged file fails cleanly and leaves a usable tree.
    test::WriteFile(file, test::ReadFile(file).substr(0, 200));
    ThvDocumentCategoryList damaged;
    // Cutting the text after 200 characters leaves elements unclosed, so the XML cannot be parsed.
    // That is reported by a false result and not by an exception, and the list can still be
    // searched afterwards.
    EXPECT_FALSE(LoadXObjectFromFile(damaged, "DocumentStructure", file));
    EXPECT_EQ(damaged.FindById(3), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torvane
