/*
 * Answers the catalogue's product, manufacturer and document requests from the database and hands
 * out document files from sample folders. The registration function at the end fills two service
 * objects with handlers; each handler fetches the call's database and passes it to one of the
 * query functions above. Those build their SQL from shared column lists and listing conditions,
 * and read the results by column position, so a column list and its reader must change together.
 * The searches run in two steps: find the matching ids, then read the full rows and keep those
 * ids.
 */
#include "CatalogueService.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "remote/catalogue/hvDocuments_Intf.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "remote/common/hvCommon_Intf.h"
#include "server/SampleFiles.h"
#include "server/SeedFolders.h"
#include "server/VehicleContent.h"
#include "server/hvDocuments_Server.h"
#include "server/hvProducts_Server.h"

namespace torvane::server {

namespace {

TServerDatabase& CatalogueDb(TServerCall& call) {
    return RequireDatabase(call, "The catalogue services have no database.");
}

// The words of every term (split at blanks), each to be found.
std::vector<std::string> SearchWords(const hvStringArray* terms) {
    // A null list gives no words, the same as an empty one.
    std::vector<std::string> words;
    for (int i = 0; terms && i < terms->Count(); ++i) {
        const std::string& term = terms->GetItems(i);
        std::size_t start = 0;
        while (start < term.size()) {
            // Blanks in a row give empty pieces, which are skipped. For "oil  filter" with two
            // blanks, the first pass takes "oil" and moves to 4, the second finds a blank right
            // there and moves to 5, and the third finds none and takes "filter" up to the end.
            const std::size_t end = term.find_first_of(" \t", start);
            const std::size_t stop = end == std::string::npos ? term.size() : end;
            if (stop > start)
                words.push_back(term.substr(start, stop - start));
            start = stop + 1;
        }
    }
    return words;
}

// ---- products

// kProductColumns and what a product's own page shows besides.
const char* const kProductPageColumns = ", p.active, p.msrp_price";
// The id settles the order of products with equal part numbers, so the same request lists them the
// same way each time.
const char* const kProductOrder = " ORDER BY p.part_number, p.product_id";

// The products of the statement's rows (kProductColumns first); only: when
// given, the ids of the products to keep.
std::unique_ptr<hvProduct4Array> ProductsOf(TServerDatabase& db, TSqlStatement& q,
                                            const std::set<int32_t>* only = nullptr) {
    auto products = std::make_unique<hvProduct4Array>();
    // One reader serves all rows of the statement, so it stays outside the loop.
    TProductReader reader(db);
    while (q.Step()) {
        // Relies on the product id being the first column of the statement.
        if (only && !only->count(q.Int(0)))
            continue;
        auto p = std::make_unique<hvProduct4>();
        reader.Fill(q, *p);
        products->Add(std::move(p));
    }
    return products;
}

// The joins, the listing condition and the order are the same text that SearchProducts uses, so
// both show products by the same rule.
std::unique_ptr<hvProduct4Array> CategoryProducts(TServerDatabase& db, int32_t categoryId) {
    auto q = db.Prepare(std::string("SELECT ") + kProductColumns + kProductJoins + "WHERE p.category_id = ?1 AND " +
                        kListedProducts + kProductOrder);
    q.Bind(1, categoryId);
    return ProductsOf(db, q);
}

// The first statement is run for the words and yields ids; the second reads the listed products in
// display order, and ProductsOf drops those not found. This keeps the order and the row reading
// the same as for a category.
std::unique_ptr<hvProduct4Array> SearchProducts(TServerDatabase& db, const hvStringArray* terms) {
    // The blanks between the joined texts stop a word from matching across two of them: without
    // them, part number "AB1" followed by description "2 way" would match "B12".
    auto match = db.Prepare(std::string("SELECT p.product_id") + kProductJoins + "WHERE " + kListedProducts +
                            " AND instr(upper(p.part_number || ' ' || p.description || ' ' || m.name || ' ' || "
                            "c.name), upper(?1)) > 0");
    const std::set<int32_t> found = IdsMatchingEveryTerm(match, SearchWords(terms));
    // Nothing can be kept, so the second statement and its pass over the listed products are
    // spared.
    if (found.empty())
        return std::make_unique<hvProduct4Array>();
    auto q = db.Prepare(std::string("SELECT ") + kProductColumns + kProductJoins + "WHERE " + kListedProducts +
                        kProductOrder);
    return ProductsOf(db, q, &found);
}

// Unlike the lists, this does not apply kListedProducts, so an inactive product can still be
// opened by its id, and Active tells its state. An unknown id raises an exception.
std::unique_ptr<hvProduct10> LoadProduct(TServerDatabase& db, int32_t productId) {
    auto q = db.Prepare(std::string("SELECT ") + kProductColumns + kProductPageColumns + kProductJoins +
                        "WHERE p.product_id = ?1");
    q.Bind(1, productId);
    if (!q.Step())
        throw Exception(Format("Product %d does not exist.", productId));
    auto p = std::make_unique<hvProduct10>();
    TProductReader(db).Fill(q, *p);
    // kProductPageColumns follows the 15 columns (0 to 14) of kProductColumns. A column added
    // there moves these two positions.
    p->Active = q.Int(15) != 0;
    // The price is taken over as a raw integer, so it never passes through a floating-point value.
    p->MSRPPrice = Currency::FromRaw(q.Int64(16));
    auto details = db.Prepare("SELECT start_year, end_year, large_description FROM products WHERE product_id = ?1");
    details.Bind(1, productId);
    if (details.Step()) {
        p->StartYear = details.Text(0);
        p->EndYear = details.Text(1);
        p->LargeDescription = details.Text(2);
    }
    // A product without a long text of its own shows its short description instead.
    if (p->LargeDescription.empty())
        p->LargeDescription = p->Description;
    auto specs = db.Prepare(
        "SELECT spec_id, spec, sort_order FROM product_specs WHERE product_id = ?1 ORDER BY sort_order, spec_id");
    specs.Bind(1, productId);
    while (specs.Step()) {
        auto spec = std::make_unique<hvProductSpec>();
        spec->ProductSpecId = specs.Int(0);
        spec->ProductSpec = specs.Text(1);
        spec->Order = specs.Int(2);
        p->GetSpecs()->Add(std::move(spec));
    }
    // The list of categories holds just the one category that the product row names.
    p->GetCategoryIds()->Add(p->CategoryID);
    return p;
}

// ---- manufacturers

const char* const kManufacturerColumns = "manufacturer_id, name, website, address1, address2, city, region, country, "
                                         "postal_code, phone, fax, email, deleted, quorvex";

// The positions follow kManufacturerColumns. The last column, 13, is not read here;
// VisibleManufacturers takes it for its larger record type.
void FillManufacturer(TSqlStatement& q, hvProductManufacturer& m) {
    m.ManufacturerID = q.Int(0);
    m.Manufacturer = q.Text(1);
    m.Website = q.Text(2);
    m.Address1 = q.Text(3);
    m.Address2 = q.Text(4);
    m.City = q.Text(5);
    m.Region = q.Text(6);
    m.Country = q.Text(7);
    m.PostalCode = q.Text(8);
    m.Phone = q.Text(9);
    m.Fax = q.Text(10);
    m.Email = q.Text(11);
    m.Deleted = q.Int(12) != 0;
}

// Has no condition on deleted, so withdrawn manufacturers are in the list too, marked by their
// Deleted flag.
std::unique_ptr<hvProductManufacturerArray> AllManufacturers(TServerDatabase& db) {
    auto list = std::make_unique<hvProductManufacturerArray>();
    auto q = db.Prepare(std::string("SELECT ") + kManufacturerColumns +
                        " FROM manufacturers ORDER BY name COLLATE NOCASE, manufacturer_id");
    while (q.Step())
        FillManufacturer(q, *list->AddNew());
    return list;
}

// The manufacturers a catalogue shows: not withdrawn, with a listed product.
std::unique_ptr<hvProductManufacturer2Array> VisibleManufacturers(TServerDatabase& db) {
    auto list = std::make_unique<hvProductManufacturer2Array>();
    auto q = db.Prepare(std::string("SELECT ") + kManufacturerColumns +
                        " FROM manufacturers WHERE deleted = 0 AND EXISTS (SELECT 1 FROM products p "
                        "WHERE p.manufacturer_id = manufacturers.manufacturer_id AND p.active = 1) "
                        "ORDER BY name COLLATE NOCASE, manufacturer_id");
    while (q.Step()) {
        auto m = std::make_unique<hvProductManufacturer2>();
        FillManufacturer(q, *m);
        m->Quorvex = q.Int(13) != 0;
        list->Add(std::move(m));
    }
    return list;
}

// Fills each element by its ManufacturerID; an unknown id keeps only the id.
void PopulateManufacturers(TServerDatabase& db, hvProductManufacturerArray& list) {
    // Prepared once and run again for each element, which spares parsing the same SQL for every
    // id.
    auto q =
        db.Prepare(std::string("SELECT ") + kManufacturerColumns + " FROM manufacturers WHERE manufacturer_id = ?1");
    for (int i = 0; i < list.Count(); ++i) {
        hvProductManufacturer* m = list.GetItems(i);
        // A list sent by a client can hold empty places; they stay as they are.
        if (!m)
            continue;
        // SQLite refuses new values on a statement that has been stepped until it is reset, so
        // this must come before the Bind.
        q.Reset();
        q.Bind(1, m->ManufacturerID);
        if (q.Step())
            FillManufacturer(q, *m);
    }
}

// ---- documents

const char* const kListedDocuments = " FROM documents d JOIN document_categories c ON c.category_id = d.category_id "
                                     "WHERE d.publish = 1 AND c.deleted = 0 AND d.company_id = 0";
// As with the products, the id decides between documents of the same name.
const char* const kDocumentOrder = " ORDER BY d.name, d.document_id";
// Where the documents host serves a catalogue document's file.
const char* const kDocumentFileFolder = "Documents/Vehicle";

// A missing request record counts as one that does not ask for vehicles.
std::unique_ptr<hvDocument6Array> CategoryDocuments(TServerDatabase& db, int32_t categoryId,
                                                    const hvDocumentRequest* request) {
    auto q = db.Prepare(std::string("SELECT ") + kDocumentColumns + kListedDocuments + " AND d.category_id = ?1" +
                        kDocumentOrder);
    q.Bind(1, categoryId);
    return ReadDocuments(db, q, request && request->Vehicles);
}

// Works in the same two steps as SearchProducts; the words are looked for in the document's name
// and file name, joined with a blank.
std::unique_ptr<hvDocument6Array> SearchDocuments(TServerDatabase& db, const hvStringArray* terms,
                                                  const hvDocumentRequest* request) {
    auto match = db.Prepare(std::string("SELECT d.document_id") + kListedDocuments +
                            " AND instr(upper(d.name || ' ' || d.file_name), upper(?1)) > 0");
    const std::set<int32_t> found = IdsMatchingEveryTerm(match, SearchWords(terms));
    if (found.empty())
        return std::make_unique<hvDocument6Array>();
    auto q = db.Prepare(std::string("SELECT ") + kDocumentColumns + kListedDocuments + kDocumentOrder);
    return ReadDocuments(db, q, request && request->Vehicles, &found);
}

// A listed document's file: the sample file of its name in the folder the
// documents host serves it from. False (and no file) for a document that is
// not listed or has no file there.
bool DocumentFile(TServerDatabase& db, const std::vector<std::string>& roots, int32_t documentId,
                  std::unique_ptr<TROBinaryMemoryStream>& file) {
    file.reset();
    // Uses the listing condition of the document lists, so an id outside them does not lead to a
    // file.
    auto q = db.Prepare(std::string("SELECT d.file_name") + kListedDocuments + " AND d.document_id = ?1");
    q.Bind(1, documentId);
    if (!q.Step())
        return false;
    const std::string path = FindSampleFile(roots, kDocumentFileFolder, q.Text(0));
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests the file stream, which has failed when the path could not be opened. An empty file
    // marks only the bytes stream as failed, so it still passes and gives an empty result with
    // true.
    if (!in)
        return false;
    const std::string content = bytes.str();
    // Made only after the reading went well, so a caller that gets false has no half-filled
    // stream.
    file = std::make_unique<TROBinaryMemoryStream>();
    file->Write(content.data(), content.size());
    return true;
}

} // namespace

void RegisterCatalogueServices(TServerDispatcher& dispatcher, TCatalogueSessionCheck check,
                               std::vector<std::string> documentRoots) {
    // Settled before the handlers are made, because the document handler below takes its own copy
    // of the list.
    if (documentRoots.empty())
        documentRoots = SampleFileRoots(StandInSeedFolder());
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvProducts_Intf::Register();
    hvDocuments_Intf::Register();

    ThvProductServices_Server products;
    // The same check goes to both services, so a session is accepted or refused alike for products
    // and documents.
    products.SessionCheck = check;
    products.GetProducts2 = [](TServerCall& call, const std::string&, int32_t ParentCategoryId,
                               std::unique_ptr<hvProduct4Array>& Products) {
        Products = CategoryProducts(CatalogueDb(call), ParentCategoryId);
    };
    products.SearchAllProducts = [](TServerCall& call, const std::string&, hvStringArray* Terms,
                                    std::unique_ptr<hvProduct4Array>& Products) {
        Products = SearchProducts(CatalogueDb(call), Terms);
    };
    products.GetAllProductManufacturers = [](TServerCall& call, const std::string&,
                                             std::unique_ptr<hvProductManufacturerArray>& ManufacturerList) {
        ManufacturerList = AllManufacturers(CatalogueDb(call));
        return true;
    };
    products.GetVisibleProductManufacturers = [](TServerCall& call, const std::string&,
                                                 std::unique_ptr<hvProductManufacturer2Array>& Manufacturers) {
        Manufacturers = VisibleManufacturers(CatalogueDb(call));
    };
    products.PopulateManufacturers = [](TServerCall& call, const std::string&,
                                        std::unique_ptr<hvProductManufacturerArray>& Manufacturers) {
        // A request without a list is left without one; there are no ids to look up.
        if (Manufacturers)
            PopulateManufacturers(CatalogueDb(call), *Manufacturers);
    };
    products.GetProduct2 = [](TServerCall& call, const std::string&, int32_t ProductId,
                              std::unique_ptr<hvProduct10>& Product) {
        Product = LoadProduct(CatalogueDb(call), ProductId);
    };
    // Comes after the handlers are assigned, so that the dispatcher gets the filled object.
    products.Register(dispatcher);

    ThvDocumentServices_Server documents;
    documents.SessionCheck = check;
    documents.GetDocuments5 = [](TServerCall& call, const std::string&, int32_t CategoryId, hvDocumentRequest* Request,
                                 std::unique_ptr<hvDocument6Array>& Documents) {
        Documents = CategoryDocuments(CatalogueDb(call), CategoryId, Request);
    };
    documents.SearchAllDocuments5 = [](TServerCall& call, const std::string&, hvStringArray* Terms,
                                       hvDocumentRequest* Request, std::unique_ptr<hvDocument6Array>& Documents) {
        Documents = SearchDocuments(CatalogueDb(call), Terms, Request);
    };
    // The roots are captured by value because the handler runs long after this function's
    // parameter is gone.
    documents.GetDocumentById = [documentRoots](TServerCall& call, const std::string&, int32_t DocumentId,
                                                std::unique_ptr<TROBinaryMemoryStream>& Document) {
        return DocumentFile(CatalogueDb(call), documentRoots, DocumentId, Document);
    };
    documents.Register(dispatcher);
}

// The check holds a shared pointer to the sessions, which keeps them alive for as long as a
// handler may be called.
void RegisterCatalogueServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions,
                               std::vector<std::string> documentRoots) {
    RegisterCatalogueServices(
        dispatcher, [sessions](TServerCall&, const std::string& sessionId) { CheckSession(sessions, sessionId); },
        std::move(documentRoots));
}

} // namespace torvane::server
