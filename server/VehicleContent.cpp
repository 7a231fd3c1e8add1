/*
 * Turns rows of the server's SQL database into the hv result objects that go out to callers, and
 * writes single attribute values back. One entry point builds the structure data (category trees,
 * attribute types, manufacturer maps), another gathers the content of one vehicle, and both run
 * the loaders that the request's flags ask for. Trees are read as flat, sorted rows, grouped in
 * maps by parent id, and then walked from parent 0. Rows are read by column position, so the
 * shared column lists and the functions that read them must change together. Product, document and
 * vehicle rows are filled by shared readers, which expect the statement to stand on a row already.
 */
#include "VehicleContent.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "server/ForumTopics.h"

namespace torvane::server {

// FillVehicle reads these by position, from 0 (vehicle_id) to 16 (update_date). A column inserted
// in the middle shifts all the later ones without any error from the compiler, so add new ones at
// the end.
const char* const kVehicleColumns =
    "vehicle_id, make_id, make, model_id, model, year, body_type_id, body_type, trim, right_hand_drive, "
    "default_trim_level, publish, deleted, video_body_type_id, video_body_type, create_date, update_date";

// Read by position in ReadDocuments, from 0 (d.document_id) to 9 (d.vehicle_image). The query must
// name the documents table d.
const char* const kDocumentColumns = "d.document_id, d.category_id, d.publish, d.name, d.file_name, d.create_date, "
                                     "d.update_date, d.universal, d.company_id, d.vehicle_image";

// TProductReader::Fill reads positions 0 to 14. LoadProducts appends two columns of its own at 15
// and 16, so a column added here moves those as well.
const char* const kProductColumns =
    "p.product_id, p.category_id, p.manufacturer_id, m.name, p.part_number, p.description, p.create_date, "
    "p.update_date, p.link, p.image, p.instructions, p.universal, p.application_notes, p.marquells, p.quorvexs";
// Supplies the aliases p, m and c that the column list and kListedProducts use. The spaces at both
// ends let it be joined to other SQL text. As inner joins, they drop a product whose manufacturer
// or category row is missing.
const char* const kProductJoins = " FROM products p JOIN manufacturers m ON m.manufacturer_id = p.manufacturer_id "
                                  "JOIN product_categories c ON c.category_id = p.category_id ";
// Holds only in a query that includes kProductJoins, since it tests the category and the
// manufacturer as well as the product.
const char* const kListedProducts = "p.active = 1 AND c.deleted = 0 AND m.deleted = 0";

// Both statements are prepared once here and bound again for each product, so filling a long list
// does not parse the same SQL over and over.
TProductReader::TProductReader(TServerDatabase& db)
    : groups_(db.Prepare("SELECT group_id FROM product_attribute_groups WHERE product_id = ?1 ORDER BY group_id")),
      sizes_(db.Prepare("SELECT size_type, size, depth FROM product_sizes WHERE product_id = ?1 ORDER BY rowid")) {}

// Fills p from the current row of q. The two flags let a caller who already knows that a product
// has no groups or no sizes save the extra query; with a flag false, nothing is added to that
// list. ProductID is set first because both lookups bind it.
void TProductReader::Fill(TSqlStatement& q, hvProduct4& p, bool hasGroups, bool hasSizes) {
    p.ProductID = q.Int(0);
    p.CategoryID = q.Int(1);
    p.ManufacturerID = q.Int(2);
    p.Manufacturer = q.Text(3);
    p.PartNumber = q.Text(4);
    p.Description = q.Text(5);
    p.CreateDate = q.Text(6);
    p.Updatedate = q.Text(7);
    p.Link = q.Text(8);
    p.Image = q.Text(9);
    p.Instructions = q.Text(10);
    p.Universal = q.Int(11) != 0;
    p.ApplicationNotes = q.Text(12);
    if (hasGroups) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset has to come before the bind.
        groups_.Reset();
        groups_.Bind(1, p.ProductID);
        while (groups_.Step())
            p.GetAttributeGroups()->Add(groups_.Int(0));
    }
    // The type of the object passed in decides how much is filled: these two fields when it is an
    // hvProduct5, the sizes when it is an hvProduct6.
    if (auto* p5 = dynamic_cast<hvProduct5*>(&p)) {
        p5->Marquells = q.Int(13) != 0;
        p5->Quorvexs = q.Int(14) != 0;
    }
    if (auto* p6 = dynamic_cast<hvProduct6*>(&p); p6 && hasSizes) {
        sizes_.Reset();
        sizes_.Bind(1, p.ProductID);
        while (sizes_.Step()) {
            auto s = std::make_unique<hvProductSize>();
            s->SizeType = sizes_.Text(0);
            s->Size = sizes_.Text(1);
            s->Depth = sizes_.Double(2);
            p6->GetSizes()->Add(std::move(s));
        }
    }
}

// Builds one record per row of q, in the order of q, whose columns must start with
// kDocumentColumns. A null only keeps all documents; an empty set keeps none.
std::unique_ptr<hvDocument6Array> ReadDocuments(TServerDatabase& db, TSqlStatement& q, bool withVehicles,
                                                const std::set<int32_t>* only) {
    auto docs = std::make_unique<hvDocument6Array>();
    // Prepared once and bound again for each document. Deleted vehicles are left out even if a
    // document is still linked to them.
    auto vehicles = db.Prepare(std::string("SELECT ") + kVehicleColumns +
                               " FROM vehicle_details WHERE deleted = 0 AND vehicle_id IN "
                               "(SELECT vehicle_id FROM document_vehicles WHERE document_id = ?1) "
                               "ORDER BY make, model, year, body_type, trim, right_hand_drive, vehicle_id");
    while (q.Step()) {
        if (only && !only->count(q.Int(0)))
            continue;
        auto d = std::make_unique<hvDocument6>();
        d->DocumentID = q.Int(0);
        d->CategoryID = q.Int(1);
        d->Publish = q.Int(2) != 0;
        d->DocumentName = q.Text(3);
        d->FileName = q.Text(4);
        d->CreateDate = q.Text(5);
        d->UpdateDate = q.Text(6);
        d->Universal = q.Int(7) != 0;
        d->CompanyId = q.Int(8);
        d->VehicleImage = q.Int(9) != 0;
        // A universal document is not tied to single vehicles, so no query is run for it and no
        // vehicles are added.
        if (withVehicles && !d->Universal) {
            vehicles.Reset();
            vehicles.Bind(1, d->DocumentID);
            while (vehicles.Step()) {
                auto v = std::make_unique<hvVehicle2>();
                FillVehicle(vehicles, *v);
                d->GetVehicles()->Add(std::move(v));
            }
        }
        docs->Add(std::move(d));
    }
    return docs;
}

// Copies the current row of q, selected with kVehicleColumns, into v. The record may be of a later
// type: the casts at the end fill the extra fields that the object has, so one function serves
// several record types.
void FillVehicle(TSqlStatement& q, hvVehicle& v) {
    v.VehicleID = q.Int(0);
    v.GetMake()->MakeID = q.Int(1);
    v.GetMake()->Make = q.Text(2);
    // True without a look-up: the row being read is itself a vehicle of this make, and likewise of
    // the model below.
    v.GetMake()->HasVehicles = true;
    v.GetModel()->ModelID = q.Int(3);
    v.GetModel()->Model = q.Text(4);
    v.GetModel()->HasVehicles = true;
    v.Year = q.Int(5);
    v.GetBodyType()->BodyTypeID = q.Int(6);
    v.GetBodyType()->BodyType = q.Text(7);
    v.Trim = q.Text(8);
    v.Publish = q.Int(11) != 0;
    v.Deleted = q.Int(12) != 0;
    // Id 0 stands for no video body type; GetVideoBodyType is then not called at all.
    if (q.Int(13) != 0) {
        v.GetVideoBodyType()->BodyTypeID = q.Int(13);
        v.GetVideoBodyType()->BodyType = q.Text(14);
    }
    v.CreateDate = q.Text(15);
    v.UpdateDate = q.Text(16);
    if (auto* v2 = dynamic_cast<hvVehicle2*>(&v))
        v2->RightHandDrive = q.Int(9) != 0;
    if (auto* v3 = dynamic_cast<hvVehicle3*>(&v))
        v3->DefaultTrimLevel = q.Int(10) != 0;
}

namespace {

// Trees deeper than this in the seed data are a data fault; the walk stops
// there instead of recursing without end.
constexpr int kMaxTreeDepth = 64;

// ---- attribute structure

struct TAttributeRow {
    // The order of the members matters: LoadAttributeCategories fills the row with a brace list,
    // and swapping two integers here would still compile and mix up ids and sort orders.
    int32_t Id, TypeId, Order;
    std::string Caption, Description, DefaultValue;
};

struct TGroupRow {
    // Filled by position like TAttributeRow: id, sort order, name, then the two flags.
    int32_t Id, Order;
    std::string Name;
    bool HasGroups, HasAttributes;
};

// The three flags are taken from the database, not worked out from the rows loaded, so HasGroups
// can be true in a reply that was asked for without groups.
struct TCategoryRow {
    int32_t Id, Order;
    std::string Name;
    bool HasCategories, HasGroups, HasAttributes;
};

// The flat rows, grouped by the place they belong to. In the keys, 0 means none: parent 0 holds
// the top categories, (7, 0) in Groups the top groups of category 7, and (7, 0) in Attributes the
// attributes directly under it. The vectors keep the order of the query, so the lists need no
// sorting later.
struct TAttributeTree {
    std::map<int32_t, std::vector<TCategoryRow>> Categories;                      // by parent category
    std::map<std::pair<int32_t, int32_t>, std::vector<TGroupRow>> Groups;         // by (category, parent group)
    std::map<std::pair<int32_t, int32_t>, std::vector<TAttributeRow>> Attributes; // by (category, group)
    // Tells a part that was not asked for, whose setter is then not called, from one that was
    // asked for and is empty.
    bool WithGroups = false;
    bool WithAttributes = false;
};

// The attributes of one category and group, in sort order; with no entry under that key the list
// is empty, never null.
std::unique_ptr<hvAttributeArray> AttributeList(const TAttributeTree& t, int32_t categoryId, int32_t groupId) {
    auto list = std::make_unique<hvAttributeArray>();
    const auto it = t.Attributes.find({categoryId, groupId});
    if (it == t.Attributes.end())
        return list;
    for (const TAttributeRow& r : it->second) {
        auto a = std::make_unique<hvAttribute>();
        a->AttributeID = r.Id;
        a->AttributeTypeID = r.TypeId;
        a->Caption = r.Caption;
        a->Description = r.Description;
        a->DefaultValue = r.DefaultValue;
        a->Order = r.Order;
        list->Add(std::move(a));
    }
    return list;
}

// The groups under one parent group, each with its subgroups. For category 3 the walk starts at
// key (3, 0); if that holds group 5, the next level is looked up at (3, 5). It ends at a group
// with no entry of its own, or past the depth limit.
std::unique_ptr<hvAttributeGroupArray> GroupList(const TAttributeTree& t, int32_t categoryId, int32_t parentGroupId,
                                                 int depth) {
    auto list = std::make_unique<hvAttributeGroupArray>();
    const auto it = t.Groups.find({categoryId, parentGroupId});
    if (it == t.Groups.end() || depth > kMaxTreeDepth)
        return list;
    for (const TGroupRow& r : it->second) {
        auto g = std::make_unique<hvAttributeGroup>();
        g->GroupID = r.Id;
        g->Group = r.Name;
        g->Order = r.Order;
        g->HasGroups = r.HasGroups;
        g->HasAttributes = r.HasAttributes;
        g->SetGroups(GroupList(t, categoryId, r.Id, depth + 1));
        // Groups need no such test above, because this function is reached only when groups were
        // asked for.
        if (t.WithAttributes)
            g->SetAttributes(AttributeList(t, categoryId, r.Id));
        list->Add(std::move(g));
    }
    return list;
}

// The categories under parentId with everything below them. The recursion follows the
// subcategories, and GroupList and AttributeList hang the rest on each category.
std::unique_ptr<hvAttributeCategoryArray> CategoryList(const TAttributeTree& t, int32_t parentId, int depth) {
    auto list = std::make_unique<hvAttributeCategoryArray>();
    const auto it = t.Categories.find(parentId);
    if (it == t.Categories.end() || depth > kMaxTreeDepth)
        return list;
    for (const TCategoryRow& r : it->second) {
        auto c = std::make_unique<hvAttributeCategory>();
        c->CategoryID = r.Id;
        c->Category = r.Name;
        c->Order = r.Order;
        c->HasCategories = r.HasCategories;
        c->HasGroups = r.HasGroups;
        c->HasAttributes = r.HasAttributes;
        c->SetCategories(CategoryList(t, r.Id, depth + 1));
        // Parent group 0 starts at the category's top groups. The depth is carried on, so category
        // and group levels count together against kMaxTreeDepth: a category listed at depth 2 has
        // its first groups at depth 3.
        if (t.WithGroups)
            c->SetGroups(GroupList(t, r.Id, 0, depth + 1));
        // Group 0 picks the attributes that belong to the category itself and to no group.
        if (t.WithAttributes)
            c->SetAttributes(AttributeList(t, r.Id, 0));
        list->Add(std::move(c));
    }
    return list;
}

// Reads each table in one pass and builds the tree in memory, which avoids a query per node. With
// attributes but without groups, attributes that sit in a group are loaded but have no place in
// the tree, so only those directly under a category appear.
std::unique_ptr<hvAttributeCategoryArray> LoadAttributeCategories(TServerDatabase& db, bool groups, bool attributes) {
    TAttributeTree t;
    t.WithGroups = groups;
    t.WithAttributes = attributes;
    {
        // A row with id 7 and parent 3 is appended under key 3. As rows arrive by sort order and
        // id, each parent's vector ends up in that order too.
        auto q = db.Prepare("SELECT category_id, parent_category_id, name, sort_order, has_categories, has_groups, "
                            "has_attributes FROM attribute_category_list ORDER BY sort_order, category_id");
        while (q.Step())
            t.Categories[q.Int(1)].push_back(
                {q.Int(0), q.Int(3), q.Text(2), q.Int(4) != 0, q.Int(5) != 0, q.Int(6) != 0});
    }
    if (groups) {
        auto q = db.Prepare("SELECT group_id, category_id, parent_group_id, name, sort_order, has_groups, "
                            "has_attributes FROM attribute_group_list ORDER BY sort_order, group_id");
        while (q.Step())
            t.Groups[{q.Int(1), q.Int(2)}].push_back({q.Int(0), q.Int(4), q.Text(3), q.Int(5) != 0, q.Int(6) != 0});
    }
    if (attributes) {
        auto q = db.Prepare("SELECT attribute_id, category_id, group_id, attribute_type_id, caption, description, "
                            "default_value, sort_order FROM attributes ORDER BY sort_order, attribute_id");
        while (q.Step())
            t.Attributes[{q.Int(1), q.Int(2)}].push_back(
                {q.Int(0), q.Int(3), q.Int(7), q.Text(4), q.Text(5), q.Text(6)});
    }
    return CategoryList(t, 0, 0);
}

// The attribute types, each with its pick items. Two queries are joined in memory: the first
// creates the types and notes them by id, the second hands each pick item to its type.
std::unique_ptr<hvAttributeTypeArray> LoadAttributeTypes(TServerDatabase& db) {
    auto types = std::make_unique<hvAttributeTypeArray>();
    std::map<int32_t, hvAttributeType*> byId;
    {
        auto q = db.Prepare("SELECT attribute_type_id, attribute_type, caption, default_value FROM attribute_types "
                            "ORDER BY attribute_type_id");
        while (q.Step()) {
            auto t = std::make_unique<hvAttributeType>();
            t->AttributeTypeID = q.Int(0);
            t->AttributeType = q.Text(1);
            t->Caption = q.Text(2);
            t->DefaultValue = q.Text(3);
            // Noted before the record is moved into the array. Moving the unique_ptr leaves the
            // object where it is, so the pointer still serves in the loop over the pick items.
            byId[t->AttributeTypeID] = t.get();
            types->Add(std::move(t));
        }
    }
    auto q = db.Prepare("SELECT pick_item_id, attribute_type_id, pick_item FROM attribute_pick_items "
                        "ORDER BY attribute_type_id, sort_order, pick_item_id");
    while (q.Step()) {
        const auto it = byId.find(q.Int(1));
        // A pick item whose type is not in the list is skipped.
        if (it == byId.end())
            continue;
        auto item = std::make_unique<hvAttributePickItem>();
        item->PickItemID = q.Int(0);
        item->PickItem = q.Text(2);
        it->second->GetPickItems()->Add(std::move(item));
    }
    return types;
}

// ---- document and product category trees

// The categories under parentId, each with the categories under it. Each
// parent's children are taken out of byParent, so a cycle in the seed data
// ends instead of repeating.
template <class TArray, class TRecord>
std::unique_ptr<TArray> CategoryTree(std::map<int32_t, std::vector<std::unique_ptr<TRecord>>>& byParent,
                                     int32_t parentId, int depth) {
    auto list = std::make_unique<TArray>();
    const auto it = byParent.find(parentId);
    if (it == byParent.end() || depth > kMaxTreeDepth)
        return list;
    // The children are moved out before the erase, which ends the life of the iterator. Erasing
    // before the recursion is what stops a cycle: a row with id 0 and parent 0 is listed once, and
    // the look-up for its own children then finds nothing.
    auto children = std::move(it->second);
    byParent.erase(it);
    for (auto& c : children) {
        c->SetCategories(CategoryTree<TArray>(byParent, c->CategoryId, depth + 1));
        list->Add(std::move(c));
    }
    return list;
}

// Reads the document categories that are not deleted, by name without case, and nests them. The
// children of a deleted category stay in the map under a parent that the walk from 0 never
// reaches, so the whole branch drops out with it.
std::unique_ptr<hvDocumentCategory2Array> LoadDocumentCategories(TServerDatabase& db) {
    std::map<int32_t, std::vector<std::unique_ptr<hvDocumentCategory2>>> byParent;
    auto q = db.Prepare("SELECT category_id, parent_category_id, name, has_categories, has_documents, create_date, "
                        "update_date FROM document_category_list WHERE deleted = 0 "
                        "ORDER BY name COLLATE NOCASE, category_id");
    while (q.Step()) {
        auto c = std::make_unique<hvDocumentCategory2>();
        c->CategoryId = q.Int(0);
        c->ParentCategoryId = q.Int(1);
        c->Category = q.Text(2);
        c->HasCategories = q.Int(3) != 0;
        c->HasDocuments = q.Int(4) != 0;
        c->CreateDate = q.Text(5);
        c->UpdateDate = q.Text(6);
        // std::move is only a cast here; the record changes hands inside push_back, after the key
        // has been read from it.
        byParent[c->ParentCategoryId].push_back(std::move(c));
    }
    return CategoryTree<hvDocumentCategory2Array>(byParent, 0, 0);
}

// Works like LoadDocumentCategories, including the loss of the branch under a deleted category,
// but its dates are numbers rather than texts.
std::unique_ptr<hvProductCategory4Array> LoadProductCategories(TServerDatabase& db) {
    std::map<int32_t, std::vector<std::unique_ptr<hvProductCategory4>>> byParent;
    // Dates are stored as ISO texts and travel as days since 1899-12-30.
    auto q = db.Prepare("SELECT category_id, parent_category_id, name, flattened_name, has_categories, has_products, "
                        "has_non_universal_products, "
                        "COALESCE(julianday(create_date) - julianday('1899-12-30'), 0), "
                        "COALESCE(julianday(update_date) - julianday('1899-12-30'), 0) "
                        "FROM product_category_list WHERE deleted = 0 ORDER BY name COLLATE NOCASE, category_id");
    while (q.Step()) {
        auto c = std::make_unique<hvProductCategory4>();
        c->CategoryId = q.Int(0);
        c->ParentCategoryId = q.Int(1);
        c->Category = q.Text(2);
        c->FlattenedName = q.Text(3);
        c->HasCategories = q.Int(4) != 0;
        c->HasProducts = q.Int(5) != 0;
        c->HasNonUniversalProducts = q.Int(6) != 0;
        // Day counts with the time as a fraction: 1900-01-01 at noon comes out as 2.5. A missing
        // date becomes 0.
        c->CreateDate = q.Double(7);
        c->UpdateDate = q.Double(8);
        byParent[c->ParentCategoryId].push_back(std::move(c));
    }
    return CategoryTree<hvProductCategory4Array>(byParent, 0, 0);
}

// Pairs (category id, manufacturer id), sorted, as one map element per
// category with the category's manufacturers.
std::unique_ptr<hvIntegerIntegerArrayArray> ManufacturerMap(const std::set<std::pair<int32_t, int32_t>>& pairs) {
    auto map = std::make_unique<hvIntegerIntegerArrayArray>();
    // Points at the element being filled, which the array owns once it has been added.
    hvIntegerIntegerArray* current = nullptr;
    for (const auto& [categoryId, manufacturerId] : pairs) {
        // The set is sorted by category first, so a change of category id means a new element. The
        // pairs (2, 5), (2, 9), (4, 5) give category 2 with 5 and 9, then category 4 with 5.
        if (!current || current->Id != categoryId) {
            auto element = std::make_unique<hvIntegerIntegerArray>();
            element->Id = categoryId;
            current = element.get();
            map->Add(std::move(element));
        }
        current->GetItems()->Add(manufacturerId);
    }
    return map;
}

// The manufacturers of each category over the whole catalogue, from active products in categories
// that are not deleted; nonUniversalOnly leaves the universal products out. The query needs no
// ORDER BY, because the set sorts the pairs the way ManufacturerMap requires.
std::unique_ptr<hvIntegerIntegerArrayArray> LoadCatalogueManufacturers(TServerDatabase& db, bool nonUniversalOnly) {
    std::set<std::pair<int32_t, int32_t>> pairs;
    auto q = db.Prepare(std::string("SELECT DISTINCT p.category_id, p.manufacturer_id FROM products p "
                                    "JOIN product_categories c ON c.category_id = p.category_id "
                                    "WHERE p.active = 1 AND c.deleted = 0") +
                        (nonUniversalOnly ? " AND p.universal = 0" : ""));
    while (q.Step())
        pairs.insert({q.Int(0), q.Int(1)});
    return ManufacturerMap(pairs);
}

// ---- one vehicle's content

std::unique_ptr<hvAttributeValueArray> LoadValues(TServerDatabase& db, int32_t vehicleId,
                                                  std::optional<int32_t> companyId, const std::set<int32_t>* onlyIds) {
    // Without a companyId the general values are read, with one the values that this company keeps
    // for the vehicle. The vehicle is ?1 in both queries, so the first bind serves either.
    auto values = std::make_unique<hvAttributeValueArray>();
    auto q = companyId ? db.Prepare("SELECT attribute_id, value FROM local_attribute_values "
                                    "WHERE vehicle_id = ?1 AND company_id = ?2 ORDER BY attribute_id")
                       : db.Prepare("SELECT attribute_id, value FROM attribute_values WHERE vehicle_id = ?1 "
                                    "ORDER BY attribute_id");
    q.Bind(1, vehicleId);
    if (companyId)
        q.Bind(2, *companyId);
    while (q.Step()) {
        // A null onlyIds lets all values through, while an empty set lets none through.
        if (onlyIds && !onlyIds->contains(q.Int(0)))
            continue;
        auto v = std::make_unique<hvAttributeValue>();
        v->AttributeID = q.Int(0);
        v->Value = q.Text(1);
        values->Add(std::move(v));
    }
    return values;
}

// What LoadProducts hands back: the list narrowed to the request, and the pairs for the two
// manufacturer maps, which are not narrowed.
struct TVehicleProducts {
    std::unique_ptr<hvProduct6Array> Products = std::make_unique<hvProduct6Array>();
    // (category, manufacturer) of every product for the vehicle, universal
    // ones included, and of the fitted ones alone.
    std::set<std::pair<int32_t, int32_t>> All, NonUniversal;
};

// The products for a vehicle: those fitted to it, and, when asked, the
// universal ones (those with sizes only when sized products are asked too).
// The manufacturer maps cover every product for the vehicle whatever was
// asked.
TVehicleProducts LoadProducts(TServerDatabase& db, int32_t vehicleId, bool universal, bool sized) {
    TVehicleProducts r;
    // The two EXISTS columns land at positions 15 and 16, behind kProductColumns. They tell Fill
    // whether a product has sizes or groups, which saves the look-ups for products without them.
    auto q = db.Prepare(std::string("SELECT ") + kProductColumns +
                        ", EXISTS (SELECT 1 FROM product_sizes s WHERE s.product_id = p.product_id) AS sized"
                        ", EXISTS (SELECT 1 FROM product_attribute_groups g WHERE g.product_id = p.product_id) "
                        "AS grouped" +
                        kProductJoins + "WHERE " + kListedProducts +
                        " AND (p.universal = 1 OR p.product_id IN "
                        "(SELECT product_id FROM product_vehicles WHERE vehicle_id = ?1))");
    q.Bind(1, vehicleId);
    TProductReader reader(db);
    std::vector<std::unique_ptr<hvProduct6>> products;
    while (q.Step()) {
        const int32_t categoryId = q.Int(1), manufacturerId = q.Int(2);
        const bool isUniversal = q.Int(11) != 0, isSized = q.Int(15) != 0;
        // The pairs are noted before the filter below, so a product left out of the list still
        // counts in the maps.
        r.All.insert({categoryId, manufacturerId});
        if (!isUniversal)
            r.NonUniversal.insert({categoryId, manufacturerId});
        // Only universal products can be dropped here. One with sizes needs both flags; one
        // without sizes needs only universal. A fitted product stays, with its sizes, whatever was
        // asked.
        if (isUniversal && (!universal || (isSized && !sized)))
            continue;
        auto p = std::make_unique<hvProduct6>();
        reader.Fill(q, *p, q.Int(16) != 0, isSized);
        products.push_back(std::move(p));
    }
    // Listed by category, part number (in byte order, as the database
    // compares texts) and id. Sorted here: the database sorts whole rows, or
    // walks an index with a look-up of every row, at several times the cost.
    std::sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
        // The id settles ties, so equal part numbers come out in a fixed order. Byte order puts
        // A10 before A2, and B before a.
        return std::tie(a->CategoryID, a->PartNumber, a->ProductID) <
               std::tie(b->CategoryID, b->PartNumber, b->ProductID);
    });
    for (auto& p : products)
        r.Products->Add(std::move(p));
    return r;
}

// The documents for a vehicle: the universal ones and those fitted to it,
// from the content maker or the caller's own company.
std::unique_ptr<hvDocument6Array> LoadDocuments(TServerDatabase& db, int32_t vehicleId, int32_t companyId,
                                                bool withVehicles) {
    // Company 0 holds the content maker's documents, and ?2 adds those of the caller. Documents of
    // other companies, unpublished ones and those in deleted categories are left out.
    auto q = db.Prepare(std::string("SELECT ") + kDocumentColumns +
                        " FROM documents d JOIN document_categories c ON c.category_id = d.category_id "
                        "WHERE d.publish = 1 AND c.deleted = 0 AND d.company_id IN (0, ?2) AND (d.universal = 1 OR "
                        "d.document_id IN (SELECT document_id FROM document_vehicles WHERE vehicle_id = ?1))");
    q.Bind(1, vehicleId).Bind(2, companyId);
    auto docs = ReadDocuments(db, q, withVehicles);
    // Listed by category, name (in byte order) and id; sorted here, as the
    // products are.
    std::vector<std::unique_ptr<hvDocument6>> sorted;
    sorted.reserve(static_cast<std::size_t>(docs->Count()));
    // Takes the records out of the array so that they can be sorted, and puts them back below
    // under the same indexes; this relies on ExtractObject leaving the count as it is. The cast
    // holds because ReadDocuments adds only hvDocument6 records.
    for (int i = 0; i < docs->Count(); ++i)
        sorted.emplace_back(static_cast<hvDocument6*>(docs->ExtractObject(i).release()));
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(a->CategoryID, a->DocumentName, a->DocumentID) <
               std::tie(b->CategoryID, b->DocumentName, b->DocumentID);
    });
    for (int i = 0; i < docs->Count(); ++i)
        docs->SetItems(i, std::move(sorted[static_cast<std::size_t>(i)]));
    return docs;
}

// Topics about the vehicle, sticky ones first, then by ascending id. ReadForumTopics expects the
// columns of kForumTopicColumns, which need the aliases t and f.
std::unique_ptr<hvForumTopicArray> LoadForumTopics(TServerDatabase& db, int32_t vehicleId) {
    auto q = db.Prepare(std::string("SELECT ") + kForumTopicColumns +
                        " FROM forum_topics t JOIN forums f ON f.forum_id = t.forum_id "
                        "WHERE t.vehicle_id = ?1 ORDER BY t.sticky DESC, t.topic_id");
    q.Bind(1, vehicleId);
    return ReadForumTopics(q);
}

// Ids come out ascending and without duplicates, as the set holds them.
std::unique_ptr<hvIntegerArray> IdList(const std::set<int32_t>& ids) {
    auto list = std::make_unique<hvIntegerArray>();
    for (int32_t id : ids)
        list->Add(id);
    return list;
}

} // namespace

// Each part is loaded only if its flag is set, and is otherwise left unset in the result. The
// flags AttributeGroups and Attributes have an effect only together with AttributeCategories, as
// they fill in that tree.
std::unique_ptr<hvStructureResult4> LoadStructures(TServerDatabase& db, const hvStructureRequest3& request) {
    auto result = std::make_unique<hvStructureResult4>();
    if (request.AttributeCategories)
        result->SetAttributeCategories(LoadAttributeCategories(db, request.AttributeGroups, request.Attributes));
    if (request.AttributeTypes)
        result->SetAttributeTypes(LoadAttributeTypes(db));
    if (request.DocumentCategories)
        result->SetDocumentCategories(LoadDocumentCategories(db));
    if (request.ProductCategories)
        result->SetProductCategories(LoadProductCategories(db));
    if (request.ProductCategoryManufacturers)
        result->SetProductCategoryManufacturers(LoadCatalogueManufacturers(db, false));
    if (request.ProductCategoryNonUniversalManufacturers)
        result->SetProductCategoryNonUniversalManufacturers(LoadCatalogueManufacturers(db, true));
    return result;
}

// Gathers the content of one vehicle for a caller of company companyId. The category id lists are
// derived from the loaded documents and products, so they must be built before those lists are
// moved into the result.
std::unique_ptr<hvVehicleResult12> LoadVehicleValues(TServerDatabase& db, hvVehicleRequest9& request, int32_t companyId,
                                                     bool canLocal) {
    const int32_t vehicleId = request.VehicleId;
    // Loaded even when the details are not asked for, since it also proves that the vehicle
    // exists; an unknown id ends in an exception and not in an empty result.
    auto details = LoadVehicleRecord<hvVehicle3>(db, vehicleId);
    if (!details)
        throw Exception(Format("The vehicle %d does not exist.", vehicleId));

    auto result = std::make_unique<hvVehicleResult12>();
    // The request carries the wanted ids in value records, of which only AttributeID is used here;
    // null entries are passed over.
    std::set<int32_t> wanted;
    if (!request.AllAttributes) {
        hvAttributeValueArray* ids = request.GetAttributeIds();
        for (int i = 0; i < ids->Count(); ++i)
            if (const hvAttributeValue* v = ids->GetItems(i))
                wanted.insert(v->AttributeID);
    }
    // Null stands for no filter. If AllAttributes is off and no ids are given, the set is empty
    // and no values go out.
    const std::set<int32_t>* only = request.AllAttributes ? nullptr : &wanted;
    if (request.AttributeValues)
        result->SetAttributeValues(LoadValues(db, vehicleId, std::nullopt, only));
    // Local values go only to callers who may keep them.
    if (request.LocalValues && canLocal)
        result->SetLocalValues(LoadValues(db, vehicleId, companyId, only));
    // The category ids come from the same documents, so either flag is reason enough to load them.
    if (request.Documents || request.DocumentCategoryIds) {
        auto docs = LoadDocuments(db, vehicleId, companyId, request.DocumentVehicles);
        if (request.DocumentCategoryIds) {
            std::set<int32_t> ids;
            for (int i = 0; i < docs->Count(); ++i)
                ids.insert(docs->GetItems(i)->CategoryID);
            result->SetDocumentCategoryIds(IdList(ids));
        }
        if (request.Documents)
            result->SetDocuments(std::move(docs));
    }
    // Runs whatever the flags say, because the manufacturer maps at the end need every product for
    // the vehicle.
    TVehicleProducts products = LoadProducts(db, vehicleId, request.UniversalProducts, request.SizedProducts);
    // Taken from the narrowed list: a category with nothing but universal products is missing here
    // when those were not asked for, though it still appears in the map of all manufacturers.
    if (request.ProductCategoryIds) {
        std::set<int32_t> ids;
        for (int i = 0; i < products.Products->Count(); ++i)
            ids.insert(products.Products->GetItems(i)->CategoryID);
        result->SetProductCategoryIds(IdList(ids));
    }
    if (request.Products)
        result->SetProducts(std::move(products.Products));
    // The categories in which the vehicle has a general value. Local values do not count, and the
    // ids named in the request do not narrow the list.
    if (request.AttributeCategoryIds) {
        std::set<int32_t> ids;
        auto q = db.Prepare("SELECT DISTINCT a.category_id FROM attribute_values v "
                            "JOIN attributes a ON a.attribute_id = v.attribute_id WHERE v.vehicle_id = ?1");
        q.Bind(1, vehicleId);
        while (q.Step())
            ids.insert(q.Int(0));
        result->SetAttributeCategoryIds(IdList(ids));
    }
    if (request.VehicleDetails)
        result->SetVehicleDetails(std::move(details));
    if (request.ForumTopics)
        result->SetForumTopics(LoadForumTopics(db, vehicleId));
    // Other companies' own values stay with those companies: the list goes
    // out empty. The two manufacturer maps always come with the content.
    result->SetProductCategoryManufacturers(ManufacturerMap(products.All));
    result->SetProductCategoryNonUniversalManufacturers(ManufacturerMap(products.NonUniversal));
    return result;
}

// Sets one value, in the general table or, with a companyId, among that company's own values. An
// empty value deletes the row, so no empty texts are stored. Returns false, with nothing written,
// if the vehicle is unknown or deleted or the attribute is unknown; deleting a value that was not
// there still returns true.
bool StoreAttributeValue(TServerDatabase& db, int32_t vehicleId, int32_t attributeId, const std::string& value,
                         std::optional<int32_t> companyId) {
    {
        // Both checks fold into a single row of 0 or 1. The block ends this statement before the
        // write begins.
        auto q = db.Prepare("SELECT EXISTS (SELECT 1 FROM vehicles WHERE vehicle_id = ?1 AND deleted = 0) "
                            "AND EXISTS (SELECT 1 FROM attributes WHERE attribute_id = ?2)");
        q.Bind(1, vehicleId).Bind(2, attributeId);
        if (!q.Step() || q.Int(0) == 0)
            return false;
    }
    if (companyId) {
        // The company comes first here, which moves the vehicle to ?2 and the attribute to ?3; in
        // the general branch they are ?1 and ?2. INSERT OR REPLACE finds the row to overwrite
        // through a unique key of the table.
        auto q = value.empty()
                     ? db.Prepare("DELETE FROM local_attribute_values WHERE company_id = ?1 AND vehicle_id = ?2 "
                                  "AND attribute_id = ?3")
                     : db.Prepare("INSERT OR REPLACE INTO local_attribute_values "
                                  "(company_id, vehicle_id, attribute_id, value) VALUES (?1, ?2, ?3, ?4)");
        q.Bind(1, *companyId).Bind(2, vehicleId).Bind(3, attributeId);
        // The DELETE has no ?4, so the value is bound only for the INSERT.
        if (!value.empty())
            q.Bind(4, value);
        q.Execute();
    } else {
        auto q = value.empty() ? db.Prepare("DELETE FROM attribute_values WHERE vehicle_id = ?1 AND attribute_id = ?2")
                               : db.Prepare("INSERT OR REPLACE INTO attribute_values (vehicle_id, attribute_id, value) "
                                            "VALUES (?1, ?2, ?3)");
        q.Bind(1, vehicleId).Bind(2, attributeId);
        if (!value.empty())
            q.Bind(3, value);
        q.Execute();
    }
    return true;
}

} // namespace torvane::server
