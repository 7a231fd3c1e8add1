/*
 * Turns the product and document loader interfaces into remote calls. The methods start with
 * BeginCall, which collects the proxy and session id for one request, then pass an empty result
 * pointer that the service fills and the caller ends up owning. No state is kept between calls, so
 * the two accessors at the end can hand out one shared object per interface. Exceptions are not
 * caught here: a missing session manager or a failed call goes straight to whoever asked for the
 * list.
 */
#include "guide/core/hvCatalogueServiceLoaders.h"

#include "platform/SysUtils.h"
#include "remote/catalogue/hvDocuments_Intf.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"

namespace torvane {

namespace {

// A proxy of the service for the session manager's location, and the session
// id to send (taken after the proxy, as every caller does).
template <class Intf> struct TCall {
    // Held for the length of one loader method; the last reference goes when the method returns,
    // also when the call raises.
    std::shared_ptr<Intf> Service;
    std::string SessionId;
};

// Co is a proxy factory with a static Create(message, channel); the interface type is deduced from
// what Create returns, so a further service needs no change here.
template <class Co> auto BeginCall(ThvSessionManager* SessionManager) {
    // Checked before the first use, so a list without a session manager raises a readable error
    // instead of dereferencing null.
    if (!SessionManager)
        throw Exception("The catalogue has no session manager.");
    const std::string& location = SessionManager->Location();
    IROTransportChannel channel = GetROChannel(location);
    IROMessage message = GetROMessage(location);
    // decltype names the return type of Create without running it, so the next line makes the one
    // proxy of this call.
    TCall<typename decltype(Co::Create(message, channel))::element_type> call;
    call.Service = Co::Create(message, channel);
    call.SessionId = SessionManager->GetSessionID();
    return call;
}

} // namespace

std::unique_ptr<hvProduct4Array> ThvProductServiceLoader::GetProducts2(ThvSessionManager* SessionManager,
                                                                       std::int32_t ParentCategoryId) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    std::unique_ptr<hvProduct4Array> products;
    call.Service->GetProducts2(call.SessionId, ParentCategoryId, products);
    return products;
}

std::unique_ptr<hvProduct4Array> ThvProductServiceLoader::SearchAllProducts(ThvSessionManager* SessionManager,
                                                                            const hvStringArray& Terms) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    std::unique_ptr<hvProduct4Array> products;
    // The proxy's parameter is a pointer to non-const, so the cast removes const without copying:
    // the caller's own array is what the call gets.
    call.Service->SearchAllProducts(call.SessionId, const_cast<hvStringArray*>(&Terms), products);
    return products;
}

bool ThvProductServiceLoader::GetAllProductManufacturers(
    ThvSessionManager* SessionManager, std::unique_ptr<hvProductManufacturerArray>& ManufacturerList) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    // The caller's pointer goes to the service as it stands, so an array it already holds is
    // passed along; the bool is the service's own answer.
    return call.Service->GetAllProductManufacturers(call.SessionId, ManufacturerList);
}

std::unique_ptr<hvProductManufacturer2Array>
ThvProductServiceLoader::GetVisibleProductManufacturers(ThvSessionManager* SessionManager) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    std::unique_ptr<hvProductManufacturer2Array> manufacturers;
    call.Service->GetVisibleProductManufacturers(call.SessionId, manufacturers);
    return manufacturers;
}

std::unique_ptr<hvProductManufacturerArray>
ThvProductServiceLoader::PopulateManufacturers(ThvSessionManager* SessionManager,
                                               const hvProductManufacturerArray& Manufacturers) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    // In-out: the request goes out as a copy, so the caller's array stays as
    // it was; the reply's array comes back in its place.
    auto manufacturers = std::make_unique<hvProductManufacturerArray>();
    manufacturers->Assign(&Manufacturers);
    call.Service->PopulateManufacturers(call.SessionId, manufacturers);
    return manufacturers;
}

std::unique_ptr<hvProduct10> ThvProductServiceLoader::GetProduct2(ThvSessionManager* SessionManager,
                                                                  std::int32_t ProductId) {
    auto call = BeginCall<CohvProductServices>(SessionManager);
    std::unique_ptr<hvProduct10> product;
    call.Service->GetProduct2(call.SessionId, ProductId, product);
    return product;
}

bool ThvDocumentServiceLoader::GetDocumentById(ThvSessionManager* SessionManager, std::int32_t DocumentId,
                                               bool& HasDocument, std::string& Document) {
    auto call = BeginCall<CohvDocumentServices>(SessionManager);
    std::unique_ptr<TROBinaryMemoryStream> file;
    const bool result = call.Service->GetDocumentById(call.SessionId, DocumentId, file);
    // Presence is kept apart from content: a stream of zero bytes gives HasDocument true with an
    // empty Document, no stream gives false. Both outputs are written after the call, so one that
    // raises leaves them as they were.
    HasDocument = file != nullptr;
    Document = file ? file->Bytes() : std::string();
    return result;
}

std::unique_ptr<hvDocument6Array> ThvDocumentServiceLoader::GetDocuments5(ThvSessionManager* SessionManager,
                                                                          std::int32_t CategoryId,
                                                                          const hvDocumentRequest& Request) {
    auto call = BeginCall<CohvDocumentServices>(SessionManager);
    std::unique_ptr<hvDocument6Array> documents;
    // As with the search terms, the cast only satisfies the proxy's signature; Request stays owned
    // by the caller and must live until the call returns.
    call.Service->GetDocuments5(call.SessionId, CategoryId, const_cast<hvDocumentRequest*>(&Request), documents);
    return documents;
}

std::unique_ptr<hvDocument6Array> ThvDocumentServiceLoader::SearchAllDocuments5(ThvSessionManager* SessionManager,
                                                                                const hvStringArray& Terms,
                                                                                const hvDocumentRequest& Request) {
    auto call = BeginCall<CohvDocumentServices>(SessionManager);
    std::unique_ptr<hvDocument6Array> documents;
    call.Service->SearchAllDocuments5(call.SessionId, const_cast<hvStringArray*>(&Terms),
                                      const_cast<hvDocumentRequest*>(&Request), documents);
    return documents;
}

IhvProductLoader* ProductServiceLoader() {
    // Built on the first call and kept until the program ends; callers borrow the pointer and must
    // not delete it.
    static ThvProductServiceLoader loader;
    return &loader;
}

IhvDocumentLoader* DocumentServiceLoader() {
    static ThvDocumentServiceLoader loader;
    return &loader;
}

} // namespace torvane
