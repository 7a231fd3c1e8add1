// The generated product and document service proxies: every operation, in
// interface order, sends its library, service and operation names with the
// call attribute, writes its parameters under their exact names and kinds and
// reads "Result" first and then its out-parameters; a failed call leaves
// record, array and Binary outs nil and Integer outs as they were. Also the
// unit's registration: the 39 records, then the 27 arrays, the proxies, the
// event sink and the enumeration, and the event sink's write and read.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/transport/DataAbstractService_Proxy.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEvents.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/catalogue/hvDocuments_Intf.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane {
namespace {

using test::TRecordingChannel;
using test::TRecordingMessage;

using ProductRow = test::TProxyOperation<IhvProductServices>;
using DocumentRow = test::TProxyOperation<IhvDocumentServices>;

// Fixes the interface for the rows below, so that a row names only its operation. Each list holds
// Name:Type pairs separated by spaces, in the order they go over the wire. A plain out-parameter
// stands only in the second list, and an in-out parameter stands in both, as ProductList does for
// AddProducts. The spelling of each name is part of the protocol, so SessionId and SessionID are
// not interchangeable.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvProductServices, name, writes, reads)

// The product service's operations in interface order: what each one writes
// and reads, by name and type.
const ProductRow kProductOperations[] = {
    OP(AddCompanyOrderProduct, "SessionId:String CompanyId:Integer Product:hvCompanyProduct2", ""),
    OP(AddCompanyOrderProduct2, "SessionId:String CompanyId:Integer Product:hvCompanyProduct4", ""),
    OP(AddCompanyOrderProducts, "SessionId:String CompanyId:Integer Products:hvCompanyProduct2Array", ""),
    OP(AddCompanyOrderProducts2, "SessionId:String CompanyId:Integer Products:hvCompanyProduct4Array", ""),
    OP(AddCompanyProduct, "SessionId:String CompanyId:Integer ProductId:Integer", ""),
    OP(AddCompanyProduct2, "SessionId:String CompanyId:Integer Product:hvCompanyProduct", ""),
    OP(AddCompanyProducts, "SessionId:String CompanyId:Integer ProductIds:hvIntegerArray", ""),
    OP(AddCompanyProducts2, "SessionId:String CompanyId:Integer Products:hvCompanyProductArray", ""),
    OP(AddCompanyProducts3, "SessionId:String CompanyId:Integer Products:hvCompanyProduct2Array", ""),
    OP(AddCompanyProducts4, "SessionId:String CompanyId:Integer Products:hvCompanyProduct3Array", ""),
    OP(AddCompanyProducts5, "SessionId:String CompanyId:Integer Products:hvCompanyProduct4Array", ""),
    OP(AddCompanyProducts6, "SessionId:String CompanyId:Integer Products:hvCompanyProduct5Array", ""),
    OP(AddCompanyProducts7, "SessionId:String CompanyId:Integer Products:hvCompanyProduct6Array", ""),
    OP(AddCompanyProducts8, "SessionId:String CompanyId:Integer Products:hvCompanyProduct7Array", ""),
    OP(AddCompanyProducts9, "SessionId:String CompanyId:Integer Products:hvCompanyProduct9Array", ""),
    OP(AddProduct, "SessionId:String Product:hvProduct2 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct2, "SessionId:String Product:hvProduct4 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct3, "SessionId:String Product:hvProduct5 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct4, "SessionId:String Product:hvProduct6 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct5, "SessionId:String Product:hvProduct7 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct6, "SessionId:String Product:hvProduct8 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct7, "SessionId:String Product:hvProduct9 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProduct8, "SessionId:String Product:hvProduct13 Image:Binary Instructions:Binary", "ProductId:Integer"),
    OP(AddProductCategory, "SessionID:String ParentCategoryID:Integer Category:String",
       "Result:Boolean CategoryID:Integer"),
    OP(AddProducts, "SessionId:String ProductList:hvProduct2Array", "ProductList:hvProduct2Array"),
    OP(AddProducts2, "SessionId:String ProductList:hvProduct4Array", "ProductList:hvProduct4Array"),
    OP(AddProductToCart, "SessionId:String CartId:String Product:hvCompanyProduct5", ""),
    OP(AddUpdateCompanyProduct, "SessionId:String CompanyId:Integer Product:hvCompanyProduct9", ""),
    OP(AddUpdateProductByPart, "SessionId:String Product:hvProduct4 Image:Binary Instructions:Binary",
       "ProductId:Integer"),
    OP(AddUpdateProductByPart2, "SessionId:String Product:hvProduct5 Image:Binary Instructions:Binary",
       "ProductId:Integer"),
    OP(AddUpdateProductsByPart, "SessionId:String Products:hvProduct4Array", "Products:hvProduct4Array"),
    OP(AddUpdateProductsByPart2, "SessionId:String Products:hvProduct5Array", "Products:hvProduct5Array"),
    OP(AddUpdateProductsByPart3, "SessionId:String Products:hvProduct11Array", "Products:hvProduct11Array"),
    OP(AddUpdateProductsByPart4, "SessionId:String Products:hvProduct13Array", "Products:hvProduct13Array"),
    OP(AddVehicleProduct, "SessionID:String VehicleID:Integer ProductID:Integer", "Result:Boolean"),
    OP(AddVehicleProductGroups, "SessionId:String VehicleId:Integer Products:hvVehicleProductGroupArray", ""),
    OP(AddVehicleProductGroups2, "SessionId:String Products:hvVehicleProductGroup2Array", ""),
    OP(AddVehicleProducts, "SessionID:String VehicleID:Integer ProductIds:hvIntegerArray", "Result:Boolean"),
    OP(AddVehicleProductsByProduct, "SessionId:String ProductId:Integer Products:hvProduct4Array", ""),
    OP(AddVehicleProductsByProduct2, "SessionId:String ProductId:Integer Products:hvProduct5Array", ""),
    OP(ClearShoppingCart, "SessionId:String CartId:String", ""),
    OP(ClearVehicleProductGroups, "SessionId:String VehicleId:Integer ProductId:Integer", ""),
    OP(ClearVehicleProductGroups2, "SessionId:String VehicleProductList:hvVehicleProductArray", ""),
    OP(CopyVehicleProducts, "SessionID:String FromID:Integer ToID:Integer", ""),
    OP(DeleteCompanyOrderProduct, "SessionId:String CompanyId:Integer ProductId:Integer", ""),
    OP(DeleteCompanyOrderProducts, "SessionId:String CompanyId:Integer ProductIds:hvIntegerArray", ""),
    OP(DeleteCompanyProduct, "SessionId:String CompanyId:Integer ProductId:Integer", ""),
    OP(DeleteCompanyProducts, "SessionId:String CompanyId:Integer ProductIds:hvIntegerArray", ""),
    OP(DeleteProduct, "SessionId:String ProductId:Integer", ""),
    OP(DeleteProductCategory, "SessionID:String CategoryID:Integer", "Result:Boolean"),
    OP(DeleteProductFromCart, "SessionId:String CartId:String ProductId:Integer", ""),
    OP(DeleteProducts, "SessionID:String ProductIDs:hvIntegerArray", "Result:Boolean"),
    OP(GetAllManufacturerProducts, "SessionId:String ManufacturerId:Integer", "Products:hvProduct4Array"),
    OP(GetAllManufacturerProducts2, "SessionId:String ManufacturerId:Integer", "Products:hvProduct5Array"),
    OP(GetAllManufacturerProducts3, "SessionId:String ManufacturerId:Integer", "Products:hvProduct9Array"),
    OP(GetAllManufacturerProducts4, "SessionId:String ManufacturerId:Integer", "Products:hvProduct13Array"),
    OP(GetAllManufacturerProducts5, "SessionId:String ManufacturerId:Integer", "Products:hvProduct14Array"),
    OP(GetAllProductManufacturers, "SessionID:String", "Result:Boolean ManufacturerList:hvProductManufacturerArray"),
    OP(GetAllProductManufacturers2, "SessionId:String", "Manufacturers:hvProductManufacturer2Array"),
    OP(GetAllVehicleProducts, "SessionID:String VehicleID:Integer", "ProductList:hvProductArray"),
    OP(GetAllVehicleProducts2, "SessionId:String VehicleId:Integer UniversalProducts:Boolean",
       "ProductList:hvProduct2Array"),
    OP(GetAllVehicleProducts3, "SessionId:String VehicleId:Integer UniversalProducts:Boolean",
       "ProductList:hvProduct3Array"),
    OP(GetAllVehicleProducts4, "SessionId:String VehicleId:Integer UniversalProducts:Boolean",
       "ProductList:hvProduct4Array"),
    OP(GetAllVehicleProducts5, "SessionId:String VehicleId:Integer UniversalProducts:Boolean SizedProducts:Boolean",
       "Products:hvProduct6Array"),
    OP(GetAllVehicleProductsComplete, "SessionId:String VehicleId:Integer CategoryIds:hvIntegerArray",
       "Products:hvProduct12Array"),
    OP(GetCompanyInstallationAccessories,
       "SessionId:String CompanyId:Integer VehicleId:Integer CorrelatedCategoryId:String RequiredOnly:Boolean",
       "ProductAccessories:hvCompanyProduct8Array"),
    OP(GetCompanyOrderProductCategories, "SessionId:String CompanyId:Integer",
       "ProductCategories:hvProductCategory3Array"),
    OP(GetCompanyOrderProducts, "SessionId:String CompanyId:Integer", "Products:hvProduct10Array"),
    OP(GetCompanyOrderProductsByCategoriesPaged,
       "SessionId:String CompanyId:Integer ProductsPerPage:Integer CategoryId:Integer Page:Integer",
       "TotalProducts:Integer Products:hvProduct10Array"),
    OP(GetCompanyProduct, "SessionId:String CompanyId:Integer ProductId:Integer ProductAttributes:Boolean",
       "Product:hvProduct15"),
    OP(GetCompanyProductBySKU, "SessionId:String CompanyId:Integer SKU:String ProductAttributes:Boolean",
       "Product:hvProduct15"),
    OP(GetCompanyProductCategoryIds, "SessionId:String CompanyId:Integer CorrelatedCategoryId:String",
       "ProductCategoryIds:hvIntegerArray"),
    OP(GetCompanyProductDump, "SessionId:String CompanyId:Integer IncludeIgnored:Boolean IncludeMatched:Boolean",
       "Products:hvProductDumpArray"),
    OP(GetCompanyProductDump2, "SessionId:String CompanyId:Integer IncludeIgnored:Boolean IncludeMatched:Boolean",
       "Products:hvProductDump2Array"),
    OP(GetCompanyProducts, "SessionId:String CompanyId:Integer", "Products:hvProduct4Array"),
    OP(GetCompanyProducts2, "SessionId:String CompanyId:Integer", "Products:hvProduct10Array"),
    OP(GetCompanyProductsByCategoryPaged,
       "SessionId:String ProductCategoryId:Integer CompanyId:Integer ProductsPerPage:Integer Page:Integer",
       "TotalProducts:Integer Products:hvProduct8Array"),
    OP(GetCompanyProductsByCategoryPaged2,
       "SessioId:String ProductCategoryId:Integer CompanyId:Integer ProductsPerPage:Integer Page:Integer",
       "TotalProducts:Integer Products:hvProduct12Array"),
    OP(GetCompanyVehicleProductAccessories, "SessionId:String CompanyId:Integer ProductId:Integer VehicleId:Integer",
       "Accessories:hvProduct16Array"),
    OP(GetCompanyVehicleProducts, "SessionId:String CompanyId:Integer VehicleId:Integer CategoryIds:hvIntegerArray",
       "Products:hvProduct12Array"),
    OP(GetCreatedManufacturerProducts, "SessionId:String ManufacturerId:Integer DaySpan:Integer",
       "Products:hvProduct4Array"),
    OP(GetCreatedManufacturerProducts2, "SessionId:String ManufacturerId:Integer DaySpan:Integer",
       "Products:hvProduct5Array"),
    OP(GetQuorvexCompanyProductCategories, "SessionId:String CompanyId:Integer",
       "ProductCategories:hvProductCategory3Array"),
    OP(GetManufacturerProductCategories, "SessionId:String ManufacturerId:Integer",
       "ProductCategories:hvProductCategory3Array"),
    OP(GetManufacturerProducts, "SessionId:String ParentCategoryId:Integer ManufacturerId:Integer",
       "ProductList:hvProduct2Array"),
    OP(GetManufacturerProducts2, "SessionId:String ParentCategoryId:Integer ManufacturerId:Integer",
       "ProductList:hvProduct4Array"),
    OP(GetManufacturerProducts3, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct5Array"),
    OP(GetManufacturerProducts4, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct6Array"),
    OP(GetManufacturerProducts5, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct7Array"),
    OP(GetManufacturerProducts6, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct8Array"),
    OP(GetManufacturerProducts7, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct9Array"),
    OP(GetManufacturerProducts8, "SessionId:String CategoryId:Integer ManufacturerId:Integer",
       "Products:hvProduct13Array"),
    OP(GetManufacturerProductsByCategories, "SessionId:String ManufacturerId:Integer ParentCategories:hvIntegerArray",
       "ProductList:hvProduct4Array"),
    OP(GetManufacturerProductsByCategories2, "SessionId:String ManufacturerId:Integer CategoryIds:hvIntegerArray",
       "Products:hvProduct5Array"),
    OP(GetManufacturerProductsByCategoriesPaged,
       "SessionId:String CategoryId:Integer ManufacturerId:Integer ProductsPerPage:Integer Page:Integer",
       "TotalProducts:Integer Products:hvProduct10Array"),
    OP(GetManufacturerVehicleProducts,
       "SessionId:String ManufacturerId:Integer VehicleId:Integer UniversalProducts:Boolean",
       "Products:hvProduct4Array"),
    OP(GetProduct, "SessionId:String ProductId:Integer", "Product:hvProduct8"),
    OP(GetProduct2, "SessionId:String ProductId:Integer", "Product:hvProduct10"),
    OP(GetProductCatalog, "SessionId:String ProductIds:hvIntegerArray", "Catalog:hvCatalogVehicleProductsArray"),
    OP(GetProductCategories, "SessionID:String ParentCategoryID:Integer SubCategories:Boolean",
       "Result:Boolean CategoryList:hvProductCategoryArray"),
    OP(GetProductCategories2, "SessionId:String ParentCategoryId:Integer SubCategories:Boolean",
       "CategoryList:hvProductCategory2Array"),
    OP(GetProductCategories3, "SessionId:String ParentCategoryId:Integer SubCategories:Boolean",
       "Categories:hvProductCategory3Array"),
    OP(GetProductCategories4, "SessionId:String ParentCategoryId:Integer SubCategories:Boolean",
       "Categories:hvProductCategory4Array"),
    OP(GetProductCategoryManufacturers, "SessionId:String",
       "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"),
    OP(GetProductCategoryNonUniversalManufacturers, "SessionId:String",
       "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"),
    OP(GetProductDumpCompanies, "SessionId:String", "Companies:hvProductDumpCompanyArray"),
    OP(GetProductManufacturer, "SessionID:String ManufacturerID:Integer",
       "Result:Boolean Manufacturer:hvProductManufacturer"),
    OP(GetProductManufacturer2, "SessionId:String ManufacturerId:Integer", "Manufacturer:hvProductManufacturer2"),
    OP(GetProductManufacturers, "SessionID:String VehicleID:Integer",
       "Result:Boolean ManufacturerList:hvProductManufacturerArray"),
    OP(GetProducts, "SessionId:String ParentCategoryId:Integer", "Products:hvProduct3Array"),
    OP(GetProducts2, "SessionId:String ParentCategoryId:Integer", "Products:hvProduct4Array"),
    OP(GetProductsByPartNumber, "SessionId:String PartNumber:String", "Products:hvProduct4Array"),
    OP(GetProductsByPartNumber2, "SessionId:String PartNumber:String", "Products:hvProduct5Array"),
    OP(GetProductsByPartNumber3, "SessionId:String PartNumber:String", "Products:hvProduct12Array"),
    OP(GetProductsByPartNumbers, "SessionId:String PartNumbers:hvStringArray", "Products:hvProduct4Array"),
    OP(GetProductVehicles, "SessionId:String ProductId:Integer", "VehicleList:hvVehicleArray"),
    OP(GetProductVehicleIdsBySKU, "SessionId:String CompanyId:Integer SKU:String", "VehicleIds:hvIntegerArray"),
    OP(GetRetailerVehicleInformation, "SessionId:String Request:hvRetailerVehicleRequest",
       "Response:hvRetailerVehicleResponse"),
    OP(GetRetailerVehicleInformation10, "SessionId:String Request:hvRetailerVehicleRequest3",
       "Response:hvRetailerVehicleResponse8"),
    OP(GetRetailerVehicleInformation11, "SessionId:String Request:hvRetailerVehicleRequest4",
       "Response:hvRetailerVehicleResponse9"),
    OP(GetRetailerVehicleInformation2, "SessionId:String Request:hvRetailerVehicleRequest",
       "Response:hvRetailerVehicleResponse2"),
    OP(GetRetailerVehicleInformation3, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse2"),
    OP(GetRetailerVehicleInformation4, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse3"),
    OP(GetRetailerVehicleInformation5, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse4"),
    OP(GetRetailerVehicleInformation6, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse5"),
    OP(GetRetailerVehicleInformation7, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse6"),
    OP(GetRetailerVehicleInformation8, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse7"),
    OP(GetRetailerVehicleInformation9, "SessionId:String Request:hvRetailerVehicleRequest2",
       "Response:hvRetailerVehicleResponse8"),
    OP(GetRetailerVehicleProducts, "SessionId:String RetailerId:Integer VehicleId:Integer", "Products:hvProduct6Array"),
    OP(GetRetailerVehicleProducts2, "SessionId:String RetailerId:Integer VehicleId:Integer",
       "Products:hvProduct8Array"),
    OP(GetRetailerVehicleProducts3, "SessionId:String RetailerId:Integer VehicleId:Integer",
       "Products:hvProduct10Array"),
    OP(GetSessionManufacturer, "SessionId:String", "Manufacturer:hvProductManufacturer"),
    OP(GetShoppingCartProducts, "SessionId:String CompanyId:Integer CartId:String", "Products:hvCompanyProduct5Array"),
    OP(GetSizeTypes, "SessionId:String", "SizeTypes:hvSizeTypeArray"),
    OP(GetUnmatchedManufacturerProducts, "SessionId:String ManufacturerId:Integer", "Products:hvProduct6Array"),
    OP(GetUpdatedManufacturerProducts, "SessionId:String ManufacturerId:Integer DaySpan:Integer",
       "Products:hvProduct4Array"),
    OP(GetUpdatedManufacturerProducts2, "SessionId:String ManufacturerId:Integer DaySpan:Integer",
       "Products:hvProduct5Array"),
    OP(GetVehicleProductCategories, "SessionId:String VehicleId:Integer", "CategoryIds:hvIntegerArray"),
    OP(GetVehicleProductCategoryManufacturers, "SessionId:String VehicleId:Integer",
       "ProductCategoryManufacturers:hvIntegerIntegerArrayArray"),
    OP(GetVehicleProductCategoryNonUniversalManufacturers, "SessionId:String VehicleId:Integer",
       "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"),
    OP(GetVehicleProductGroups, "SessionId:String VehicleId:Integer ProductId:Integer", "GroupList:hvIntegerArray"),
    OP(GetVehicleProducts, "SessionID:String VehicleID:Integer CategoryID:Integer",
       "Result:Boolean ProductList:hvProductArray"),
    OP(GetVehicleProducts2, "SessionID:String VehicleID:Integer CategoryID:Integer",
       "Result:Boolean ProductList:hvProduct2Array"),
    OP(GetVehicleProducts3, "SessionId:String VehicleId:Integer CategoryId:Integer", "ProductList:hvProduct4Array"),
    OP(GetVehicleProductsByCategoryIds,
       "SessionId:String VehicleId:Integer UniversalProducts:Boolean SizedProducts:Boolean CategoryIds:hvIntegerArray",
       "Products:hvProduct12Array"),
    OP(GetVehicleProductsByGroupIDs, "SessionID:String VehicleID:Integer GroupIDs:hvIntegerArray",
       "ProductsArray:hvVehicleProductGroupArray"),
    OP(GetVehicleProductsByGroupIds2, "SessionId:String VehicleId:Integer GroupIds:hvIntegerArray",
       "ProductsArray:hvVehicleProductGroup3Array"),
    OP(GetVisibleProductManufacturers, "SessionId:String", "Manufacturers:hvProductManufacturer2Array"),
    OP(PopulateManufacturers, "SessionId:String Manufacturers:hvProductManufacturerArray",
       "Manufacturers:hvProductManufacturerArray"),
    OP(PopulateVehicleProductGroups, "SessionId:String VehicleId:Integer Products:hvProduct3Array",
       "Products:hvProduct3Array"),
    OP(PopulateVehicleProductGroups2, "SessionId:String VehicleId:Integer Products:hvProduct4Array",
       "Products:hvProduct4Array"),
    OP(PopulateVehicleProductGroups3, "SessionId:String VehicleId:Integer Products:hvProduct6Array", ""),
    OP(RemoveVehicleProduct, "SessionID:String VehicleID:Integer ProductID:Integer", "Result:Boolean"),
    OP(RemoveVehicleProducts, "SessionID:String VehicleID:Integer ProductIds:hvIntegerArray", "Result:Boolean"),
    OP(RemoveVehicleProducts2, "SessionId:String VehicleProductList:hvVehicleProductArray", ""),
    OP(SearchAllProducts, "SessionId:String Terms:hvStringArray", "Products:hvProduct4Array"),
    OP(SearchVehicleProducts, "SessionId:String VehicleId:Integer Terms:hvStringArray", "Products:hvProduct4Array"),
    OP(SelectPartNumberList, "SessionId:String", "Products:hvProductArray"),
    OP(SetCompanyProductId, "SessionId:String CompanyId:Integer ProductId:Integer CorrelatedId:String", ""),
    OP(SetManufacturer, "SessionId:String Manufacturer:hvProductManufacturer", ""),
    OP(SetManufacturerQuorvex, "SessionId:String ManufacturerId:Integer Quorvex:Boolean", ""),
    OP(SetProduct, "SessionId:String Product:hvProduct2 Image:Binary Instructions:Binary", ""),
    OP(SetProduct2, "SessionId:String Product:hvProduct4 Image:Binary Instructions:Binary", ""),
    OP(SetProduct3, "SessionId:String Product:hvProduct5 Image:Binary Instructions:Binary", ""),
    OP(SetProduct4, "SessionId:String Product:hvProduct6 Image:Binary Instructions:Binary", ""),
    OP(SetProduct5, "SessionId:String Product:hvProduct7 Image:Binary Instructions:Binary", ""),
    OP(SetProduct6, "SessionId:String Product:hvProduct8 Image:Binary Instructions:Binary", ""),
    OP(SetProduct7, "SessionId:String Product:hvProduct9 Image:Binary Instructions:Binary", ""),
    OP(SetProduct8, "SessionId:String Product:hvProduct13 Image:Binary Instructions:Binary", ""),
    OP(SetProductCategory, "SessionID:String CategoryID:Integer ParentCategoryID:Integer Category:String",
       "Result:Boolean"),
    OP(SetProductDump, "SessionId:String Product:hvProductDump", ""),
    OP(SetProductInCart, "SessionId:String CartId:String ProductId:Integer Quantity:Integer", ""),
    OP(SetProductsCategories, "SessionID:String ProductIds:hvIntegerArray CategoryID:Integer", "Result:Boolean"),
    OP(SetProductsCategory, "SessionID:String ProductID:Integer CategoryID:Integer", "Result:Boolean"),
};

#undef OP
// The same short name is bound to the document interface. The #undef above is needed because a
// macro can't be defined again with a different body while the first definition stands.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvDocumentServices, name, writes, reads)

// Rows follow the interface order, as in the product table. The number at the end of an
// operation's name doesn't tell the record's number: SetDocument5 and SetDocument6 both send
// hvDocument6, and GetDocuments5 returns hvDocument6Array. A new row therefore has to be taken
// from the interface and not derived from its neighbours.
const DocumentRow kDocumentOperations[] = {
    OP(AddCompanyVehicleDocuments,
       "SessionId:String CompanyId:Integer VehicleIds:hvIntegerArray DocumentIds:hvIntegerArray", ""),
    OP(AddDocument, "SessionID:String CategoryID:Integer Publish:Boolean DocumentName:String FileName:String",
       "Result:Boolean DocumentID:Integer"),
    OP(AddDocument2, "SessionId:String Document:hvDocument2", "Result:Boolean DocumentId:Integer"),
    OP(AddDocument3, "SessionId:String Document:hvDocument3", "DocumentId:Integer"),
    OP(AddDocument4, "SessionId:String Document:hvDocument4", "DocumentId:Integer"),
    OP(AddDocument5, "SessionId:String Document:hvDocument5 DocumentFile:Binary", "DocumentId:Integer"),
    OP(AddDocument6, "SessionId:String Document:hvDocument6 DocumentFile:Binary", "DocumentId:Integer"),
    OP(AddDocumentCategory, "SessionID:String ParentCategoryID:Integer Category:String",
       "Result:Boolean CategoryID:Integer"),
    OP(AddDocumentCategory2, "SessionId:String Category:hvDocumentCategory2", "CategoryId:Integer"),
    OP(AddDocumentVehicle, "SessionId:String DocumentId:Integer VehicleId:Integer", ""),
    OP(AddDocumentVehicles, "SessionId:String DocumentId:Integer VehicleIds:hvIntegerArray", ""),
    OP(AddVehicleDocument, "SessionID:String VehicleID:Integer DocumentID:Integer", "Result:Boolean"),
    OP(AddVehicleDocuments, "SessionID:String VehicleID:Integer DocumentIds:hvIntegerArray", "Result:Boolean"),
    OP(AddVehicleDocuments2, "SessionId:String VehicleIds:hvIntegerArray DocumentIds:hvIntegerArray", ""),
    OP(CopyVehicleDocuments, "SessionID:String FromID:Integer ToIDs:hvIntegerArray", "Result:Boolean"),
    OP(DeleteDocument, "SessionID:String DocumentID:Integer", "Result:Boolean"),
    OP(DeleteDocumentCategory, "SessionID:String CategoryID:Integer", "Result:Boolean"),
    OP(DeleteDocuments, "SessionID:String DocumentIds:hvIntegerArray", "Result:Boolean"),
    OP(GetDocument, "SessionId:String DocumentType:hvDocumentType FileName:String", "Result:Boolean Document:Binary"),
    OP(GetDocumentByFileName, "SessionId:String DocumentType:hvDocumentType FileName:String",
       "Result:Boolean Document:Binary"),
    OP(GetDocumentById, "SessionId:String DocumentId:Integer", "Result:Boolean Document:Binary"),
    OP(GetDocumentCategories, "SessionID:String ParentCategoryID:Integer SubCategories:Boolean",
       "Result:Boolean CategoryList:hvDocumentCategoryArray"),
    OP(GetDocumentCategories2, "SessionId:String ParentCategoryId:Integer SubCategories:Boolean",
       "CategoryList:hvDocumentCategory2Array"),
    OP(GetDocumentCategory, "SessionID:String CategoryID:Integer SubCategories:Boolean",
       "Result:Boolean Category:hvDocumentCategory"),
    OP(GetDocuments, "SessionID:String CategoryID:Integer", "Result:Boolean DocumentList:hvDocumentArray"),
    OP(GetDocuments2, "SessionId:String CategoryId:Integer", "Result:Boolean DocumentList:hvDocument2Array"),
    OP(GetDocuments3, "SessionId:String CategoryId:Integer Vehicles:Boolean", "Documents:hvDocument3Array"),
    OP(GetDocuments4, "SessionId:String CategoryId:Integer Request:hvDocumentRequest", "Documents:hvDocument4Array"),
    OP(GetDocuments5, "SessionId:String CategoryId:Integer Request:hvDocumentRequest", "Documents:hvDocument6Array"),
    OP(GetDocumentVehicles, "SessionId:String DocumentId:Integer", "Vehicles:hvVehicle2Array"),
    OP(GetVehicleDocumentCategories, "SessionId:String VehicleId:Integer", "CategoryIds:hvIntegerArray"),
    OP(GetVehicleDocuments, "SessionID:String VehicleID:Integer", "Result:Boolean DocumentList:hvDocumentArray"),
    OP(GetVehicleDocuments2, "SessionId:String VehicleId:Integer", "Documents:hvDocument2Array"),
    OP(GetVehicleDocuments3, "SessionId:String VehicleId:Integer Vehicles:Boolean", "Documents:hvDocument3Array"),
    OP(GetVehicleDocuments4, "SessionId:String VehicleId:Integer Request:hvDocumentRequest",
       "Documents:hvDocument4Array"),
    OP(GetVehicleDocuments5, "SessionId:String VehicleId:Integer Request:hvDocumentRequest",
       "Documents:hvDocument6Array"),
    OP(RemoveDocumentVehicle, "SessionId:String DocumentId:Integer VehicleId:Integer", ""),
    OP(RemoveDocumentVehicles, "SessionId:String DocumentId:Integer VehicleIds:hvIntegerArray", ""),
    OP(RemoveVehicleDocument, "SessionID:String VehicleID:Integer DocumentID:Integer", "Result:Boolean"),
    OP(RemoveVehicleDocuments, "SessionID:String VehicleID:Integer DocumentIds:hvIntegerArray", "Result:Boolean"),
    OP(SearchAllDocuments, "SessionId:String Terms:hvStringArray", "Documents:hvDocumentArray"),
    OP(SearchAllDocuments2, "SessionId:String Terms:hvStringArray", "Documents:hvDocument2Array"),
    OP(SearchAllDocuments3, "SessionId:String Terms:hvStringArray Vehicles:Boolean", "Documents:hvDocument3Array"),
    OP(SearchAllDocuments4, "SessionId:String Terms:hvStringArray Request:hvDocumentRequest",
       "Documents:hvDocument4Array"),
    OP(SearchAllDocuments5, "SessionId:String Terms:hvStringArray Request:hvDocumentRequest",
       "Documents:hvDocument6Array"),
    OP(SearchVehicleDocuments, "SessionId:String VehicleId:Integer Terms:hvStringArray", "Documents:hvDocumentArray"),
    OP(SetDocument,
       "SessionID:String DocumentID:Integer CategoryID:Integer Publish:Boolean DocumentName:String FileName:String",
       "Result:Boolean"),
    OP(SetDocument2, "SessionId:String Document:hvDocument2", "Result:Boolean"),
    OP(SetDocument3, "SessionId:String Document:hvDocument3", ""),
    OP(SetDocument4, "SessionId:String Document:hvDocument4", ""),
    OP(SetDocument5, "SessionId:String Document:hvDocument6", ""),
    OP(SetDocument6, "SessionId:String Document:hvDocument6 DocumentFile:Binary", ""),
    OP(SetDocumentCategory, "SessionID:String CategoryID:Integer ParentCategoryID:Integer Category:String",
       "Result:Boolean"),
    OP(SetDocumentCategory2, "SessionId:String Category:hvDocumentCategory2", ""),
    OP(SetDocumentsCategories, "SessionID:String DocumentIds:hvIntegerArray CategoryID:Integer", "Result:Boolean"),
    OP(SetDocumentsCategory, "SessionID:String DocumentID:Integer CategoryID:Integer", "Result:Boolean"),
    OP(StoreDocument, "SessionId:String DocumentId:Integer FileName:String Document:Binary", ""),
    OP(StoreDocument2, "SessionId:String Document:hvDocument6 DocumentFile:Binary", ""),
};

#undef OP

// How the rows of a table send the session id and answer a result.
template <class Row> struct TSpellings {
    // The first three counters divide the rows between them, since each row raises exactly one,
    // and together they add up to the size of the table. Results is counted independently of them.
    int SessionId = 0, SessionID = 0, Other = 0, Results = 0;
    // The whole count is done on construction, so an object is ready to be compared as soon as it
    // exists. The check inside uses EXPECT because gtest's ASSERT macros can't be used in a
    // constructor; a bad row is reported by name and the counting goes on.
    explicit TSpellings(std::span<const Row> rows) {
        for (const Row& row : rows) {
            const std::string writes = row.Writes;
            // The colon and type belong to the prefix, so only the complete first parameter name
            // matches. The comparison is case-sensitive, which is what separates SessionId from
            // SessionID. "SessioId:String" matches neither and falls through to Other.
            if (writes.starts_with("SessionId:String"))
                ++SessionId;
            else if (writes.starts_with("SessionID:String"))
                ++SessionID;
            else
                ++Other;
            // The bool adds 0 or 1. Only a Boolean result in first place counts. The search below
            // starts at position 1, so a leading "Result:" at position 0 is not found by it, while
            // one further along is. For "Result:Boolean CategoryID:Integer" the row is counted and
            // the search finds nothing.
            Results += std::string(row.Reads).starts_with("Result:Boolean");
            // "Result" is never read anywhere but first.
            EXPECT_EQ(std::string(row.Reads).find("Result:", 1), std::string::npos) << row.Name;
        }
    }
};

using ProductServiceProxy = test::TProxyFixture<IhvProductServices, CohvProductServices>;
using DocumentServiceProxy = test::TProxyFixture<IhvDocumentServices, CohvDocumentServices>;

// The table drives the test: the fixture goes through the rows and compares each call with its two
// lists. The counts that follow guard the table itself, so that a row changed together with the
// proxy by mistake still shows up as a wrong total.
TEST_F(ProductServiceProxy, EveryOperationSendsItsParametersAndReadsItsRepliesByTheTable) {
    // The description is static, so it can be read without creating a proxy. The same object is
    // handed to the table check below, which compares the operations with it.
    const TROServiceInfo& info = ThvProductServices_Proxy::ServiceInfo();
    // EXPECT_STREQ compares the characters. A plain EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(info.LibraryName, "hvProducts");
    EXPECT_STREQ(info.ServiceName, "hvProductServices");
    EXPECT_STREQ(info.GUID, "{FB52FD3C-774B-4FCE-BC2D-A1AB2AD9067C}");
    // Pins the number of rows, so that an operation left out of the table is noticed here. The
    // suffix makes the literal unsigned to match the type std::size returns.
    EXPECT_EQ(std::size(kProductOperations), 174u);
    // The library and service names are passed as literals and not taken from info, so what the
    // calls send is compared with values that don't come from the proxy.
    ExpectOperationsByTable(info, kProductOperations, "hvProducts", "hvProductServices");
    const TSpellings<ProductRow> s{std::span<const ProductRow>(kProductOperations)};
    // The three groups account for the whole table: 154 + 19 + 1 = 174. Changing the case of one
    // session name moves a row from one group to another and fails two of these checks, even if
    // the total stays the same.
    EXPECT_EQ(s.SessionId, 154);
    EXPECT_EQ(s.SessionID, 19);
    EXPECT_EQ(s.Other, 1); // GetCompanyProductsByCategoryPaged2 sends "SessioId"
    // Each of these 16 operations also spells its first parameter SessionID. The other three of
    // the 19, CopyVehicleProducts, GetAllVehicleProducts and GetVehicleProductsByGroupIDs, use
    // that spelling but return no result.
    EXPECT_EQ(s.Results, 16);
}

// Works as the product test does, with the document interface, its own table and its own totals.
// Both services share the fixture template, so a change to the fixture affects both tests.
TEST_F(DocumentServiceProxy, EveryOperationSendsItsParametersAndReadsItsRepliesByTheTable) {
    const TROServiceInfo& info = ThvDocumentServices_Proxy::ServiceInfo();
    EXPECT_STREQ(info.LibraryName, "hvDocuments");
    EXPECT_STREQ(info.ServiceName, "hvDocumentServices");
    EXPECT_STREQ(info.GUID, "{E616241D-2F54-4CBC-88DD-8B6680EB81FE}");
    // Compared before the rows are walked, but without stopping the test: if the number is wrong,
    // the row checks still run and help to show which operation is concerned.
    EXPECT_EQ(std::size(kDocumentOperations), 58u);
    ExpectOperationsByTable(info, kDocumentOperations, "hvDocuments", "hvDocumentServices");
    const TSpellings<DocumentRow> s{std::span<const DocumentRow>(kDocumentOperations)};
    // 40 + 18 = 58 is the full table, so no document operation uses a third spelling and Other
    // needs no check of its own.
    EXPECT_EQ(s.SessionId, 40);
    EXPECT_EQ(s.SessionID, 18);
    // The 18 operations that send SessionID all return a result, and six that send SessionId do so
    // too: AddDocument2, GetDocument, GetDocumentByFileName, GetDocumentById, GetDocuments2 and
    // SetDocument2. Spelling and result therefore can't be derived from each other.
    EXPECT_EQ(s.Results, 24);
}

// The table test checks names and order; this one checks that the values read actually reach the
// caller. It covers the three kinds of target: the function result, a pure out-parameter and an
// array that is both sent and received.
TEST_F(ProductServiceProxy, RepliesFillTheResultAndTheOutParametersAndAnInOutArrayIsReplaced) {
    // Starts out null, so a non-null pointer after the call can only have been put there by the
    // proxy.
    std::unique_ptr<hvProductManufacturerArray> manufacturers;
    EXPECT_TRUE(Service->GetAllProductManufacturers("id", manufacturers));
    EXPECT_NE(manufacturers, nullptr);

    // Here the array has to exist beforehand, because it is written to the request before the
    // reply is read into the same variable.
    auto sent = std::make_unique<hvProductManufacturerArray>();
    sent->AddNew()->ManufacturerID = 3;
    sent->AddNew()->ManufacturerID = 5;
    // A raw pointer kept only for its address. The call replaces the array held by sent, so this
    // pointer must not be dereferenced afterwards.
    const hvProductManufacturerArray* original = sent.get();
    Service->PopulateManufacturers("id", sent);
    EXPECT_NE(sent.get(), original); // the reply's array in place of the one sent
    EXPECT_NE(sent, nullptr);

    int32_t total = 0;
    std::unique_ptr<hvProduct12Array> products;
    // In the order of the table row, the arguments are the session, category 1, company 2, 25
    // products per page and page 0. The total and the array follow as out-parameters. This is also
    // the operation whose session name differs from the others, which makes no difference to the
    // C++ caller.
    Service->GetCompanyProductsByCategoryPaged2("id", 1, 2, 25, 0, total, products);
    // total began at 0, so 7 shows that the integer was read from the fixture's reply. The failure
    // tests start from 42 instead, to be distinct from both values.
    EXPECT_EQ(total, 7);
    EXPECT_NE(products, nullptr);
}

// Tests the state of the caller's variables after an exception. Objects are dropped before the
// call can fail, so the caller is never left with an old record that looks like a reply, while an
// Integer is assigned only when a reply is read.
TEST_F(ProductServiceProxy, AFailedCallLeavesRecordsAndArraysNilAndIntegersAsTheyWere) {
    // The fault stays set on the channel, so each call from here to the end of the test fails. Its
    // name also decides which exception class the caller receives, which is why the checks expect
    // hvInvalidSession and not a general error.
    Channel->FaultName = "hvInvalidSession";
    // Begins with a real record on purpose. Had the pointer been null from the start, the check
    // after the call could not tell a cleared variable from one never touched.
    auto product = std::make_unique<hvProduct10>();
    EXPECT_THROW(Service->GetProduct2("id", 1001, product), hvInvalidSession);
    EXPECT_EQ(product, nullptr);
    ExpectClean();

    // The same for an array, in an operation that also has a Boolean result. The exception takes
    // the place of that result, so the caller has only the out-parameter to look at.
    auto categories = std::make_unique<hvProductCategoryArray>();
    EXPECT_THROW(Service->GetProductCategories("id", 0, true, categories), hvInvalidSession);
    EXPECT_EQ(categories, nullptr);

    // 42 is neither zero nor the 7 of a successful reply, so finding it unchanged rules out both
    // clearing and reading. The array beside it shows that one failed call treats the two kinds
    // differently.
    int32_t total = 42;
    auto products = std::make_unique<hvProduct10Array>();
    EXPECT_THROW(Service->GetManufacturerProductsByCategoriesPaged("id", 1, 2, 25, 0, total, products),
                 hvInvalidSession);
    EXPECT_EQ(total, 42);
    EXPECT_EQ(products, nullptr);
    // Nothing was read from a failed reply, neither a result nor an out-parameter. The null
    // pointers above therefore come from the proxy clearing them and not from a null value in the
    // reply.
    EXPECT_TRUE(Message->Recorder.Reads.empty());
    ExpectClean();
}

// Does for Binary what the previous test does for records and arrays, first with a reply that
// succeeds and then with a fault.
TEST_F(DocumentServiceProxy, AFailedCallLeavesTheBinaryNilAndIntegersAsTheyWere) {
    // The first call must succeed and fill this pointer, so that the failing call afterwards has a
    // stream to release. For that reason the fault is set only between the two calls.
    std::unique_ptr<TROBinaryMemoryStream> file;
    EXPECT_TRUE(Service->GetDocumentById("id", 105, file));
    EXPECT_NE(file, nullptr);

    Channel->FaultName = "hvInvalidSession";
    EXPECT_THROW(Service->GetDocumentById("id", 105, file), hvInvalidSession);
    EXPECT_EQ(file, nullptr);
    int32_t documentId = 42;
    // The record and the stream are local objects passed by address. They are inputs only, so the
    // proxy may read them during the call but must not take ownership or delete them.
    hvDocument6 document;
    TROBinaryMemoryStream bytes;
    EXPECT_THROW(Service->AddDocument6("id", &document, &bytes, documentId), hvInvalidSession);
    // The new id is assigned only from a reply, so after a fault the caller's variable holds what
    // it held before and must not be taken for a valid id.
    EXPECT_EQ(documentId, 42);
    ExpectClean();
}

// ---- registration

struct TRecordCase {
    // Where a parent is itself in this list it stands before its child, so it is registered by the
    // time the child is. hvProduct2 and hvProduct4 are parents too but are not in the list, so
    // they have to be registered elsewhere first.
    const char* Name;
    const char* Parent; // "" for a root record
    // The difference between a record and its parent gives the fields it adds. hvCompanyProduct
    // has 9 and hvCompanyProduct2 has 10, so the latter adds one; hvCompanyProduct5 has 20 against
    // 12 and adds eight. A field added to a base record therefore raises the number in every row
    // below it in the chain.
    int Fields;         // inherited ones included
};

// The records in the order the unit registers them.
const TRecordCase kRecords[] = {
    {"hvCompanyProduct", "", 9},
    {"hvVehicleProductGroup", "hvProduct2", 13},
    {"hvVehicleProductGroup2", "hvVehicleProductGroup", 14},
    {"hvVehicleProduct", "", 2},
    {"hvProductCategory", "", 5},
    {"hvProductCategory3", "", 10},
    {"hvRetailerVehicleRequest", "", 3},
    {"hvRetailerVehicleResponse", "", 7},
    {"hvOpeningInformation", "", 4},
    {"hvKeyValue", "", 2},
    {"hvInstallPartInformation", "", 3},
    {"hvSizeType", "", 2},
    {"hvVehicleProductGroup3", "hvProduct4", 16},
    {"hvRetailerVehicleResponse2", "", 7},
    {"hvRetailerVehicleRequest2", "hvRetailerVehicleRequest", 5},
    {"hvRetailerVehicleResponse3", "hvRetailerVehicleResponse2", 11},
    {"hvRetailerVehicleResponse4", "", 11},
    {"hvCompanyProduct2", "hvCompanyProduct", 10},
    {"hvRetailerVehicleResponse5", "", 14},
    {"hvRetailerVehicleResponse6", "", 14},
    {"hvRetailerVehicleResponse7", "", 14},
    {"hvCompanyProduct3", "hvCompanyProduct2", 11},
    {"hvCompanyProduct4", "hvCompanyProduct3", 12},
    {"hvCompanyProduct5", "hvCompanyProduct4", 20},
    {"hvCompanyProduct6", "hvCompanyProduct5", 21},
    {"hvCatalogVehicle", "", 6},
    {"hvCatalogProduct", "", 2},
    {"hvCatalogVehicleProducts", "", 2},
    {"hvRetailerVehicleResponse8", "hvRetailerVehicleResponse7", 15},
    {"hvRetailerVehicleRequest3", "hvRetailerVehicleRequest2", 7},
    {"hvCompanyProduct7", "hvCompanyProduct6", 23},
    {"hvCompanyProduct8", "hvCompanyProduct7", 29},
    {"hvProductDump", "", 18},
    {"hvProductDumpCompany", "", 2},
    {"hvRetailerVehicleRequest4", "hvRetailerVehicleRequest3", 8},
    {"hvRetailerVehicleResponse9", "", 15},
    {"hvProductDump2", "hvProductDump", 25},
    {"hvProductAccessory", "", 0},
    {"hvCompanyProduct9", "hvCompanyProduct8", 31},
};

// Arrays have a table of their own because neither a parent nor a field count applies to them.
// They are looked up in the same registry as the records, by name.
struct TArrayCase {
    const char* Name;
    const char* Element;
};

// The order is that of registration and doesn't match the order of the records, so it can't be
// sorted or derived from the table above. The arrays of hvProduct, hvProduct2 and hvProduct5
// belong here although those three records are not in kRecords.
const TArrayCase kArrays[] = {
    {"hvCompanyProductArray", "hvCompanyProduct"},
    {"hvProduct2Array", "hvProduct2"},
    {"hvProduct5Array", "hvProduct5"},
    {"hvVehicleProductGroupArray", "hvVehicleProductGroup"},
    {"hvVehicleProductGroup2Array", "hvVehicleProductGroup2"},
    {"hvVehicleProductArray", "hvVehicleProduct"},
    {"hvProductArray", "hvProduct"},
    {"hvProductCategoryArray", "hvProductCategory"},
    {"hvProductCategory3Array", "hvProductCategory3"},
    {"hvKeyValueArray", "hvKeyValue"},
    {"hvOpeningInformationArray", "hvOpeningInformation"},
    {"hvInstallPartInformationArray", "hvInstallPartInformation"},
    {"hvSizeTypeArray", "hvSizeType"},
    {"hvVehicleProductGroup3Array", "hvVehicleProductGroup3"},
    {"hvCompanyProduct2Array", "hvCompanyProduct2"},
    {"hvCompanyProduct3Array", "hvCompanyProduct3"},
    {"hvCompanyProduct4Array", "hvCompanyProduct4"},
    {"hvCompanyProduct5Array", "hvCompanyProduct5"},
    {"hvCompanyProduct6Array", "hvCompanyProduct6"},
    {"hvCatalogProductArray", "hvCatalogProduct"},
    {"hvCatalogVehicleProductsArray", "hvCatalogVehicleProducts"},
    {"hvCompanyProduct7Array", "hvCompanyProduct7"},
    {"hvCompanyProduct8Array", "hvCompanyProduct8"},
    {"hvProductDumpArray", "hvProductDump"},
    {"hvProductDumpCompanyArray", "hvProductDumpCompany"},
    {"hvProductDump2Array", "hvProductDump2"},
    {"hvCompanyProduct9Array", "hvCompanyProduct9"},
};

// Checks each class separately first and then the order of all of them together. The order counts
// because a record's parent has to be known before it, and the arrays come after all the records.
TEST(CatalogueRegistration, RecordsThenArraysInTheDefinitionsOrderEachWithItsParentAndFields) {
    // The sizes are checked first and stop the test, since a table with a missing row would
    // otherwise pass the loop without testing the missing class.
    ASSERT_EQ(std::size(kRecords), 39u);
    ASSERT_EQ(std::size(kArrays), 27u);
    // Collects the names in the order of the two tables, records first, for the comparison at the
    // end: 39 + 27 = 66 names.
    std::vector<std::string> expected;
    for (const TRecordCase& c : kRecords) {
        expected.push_back(c.Name);
        const TROClassInfo* cls = FindROClass(c.Name);
        // ASSERT is needed because the next lines dereference cls. The name is added to the
        // message since the loop gives no other hint of which class is missing.
        ASSERT_NE(cls, nullptr) << c.Name;
        // A root record has a null parent, which is turned into an empty string so that both cases
        // can be compared with the table in one expression.
        EXPECT_EQ(cls->Parent ? cls->Parent->Name : std::string(), c.Parent) << c.Name;
        // AllFields takes in the inherited fields, so this also fails when the class is linked to
        // the right parent but that parent's fields are wrong. The cast avoids comparing a signed
        // with an unsigned number.
        EXPECT_EQ(static_cast<int>(cls->AllFields().size()), c.Fields) << c.Name;
    }
    for (const TArrayCase& c : kArrays) {
        expected.push_back(c.Name);
        const TROClassInfo* cls = FindROClass(c.Name);
        ASSERT_NE(cls, nullptr) << c.Name;
        // Creates an actual object and asks it for its class. This shows that the registered
        // factory makes the array it is registered for, which looking up the name alone would not
        // reveal.
        EXPECT_EQ(cls->CreateRecord()->GetClassInfo().Name, c.Name);
    }
    // The unit's classes stand in the registry in this order, after the
    // shared ones.
    std::vector<std::string> registered;
    // Walks the registry in its own order and keeps only the names expected here, so classes from
    // other units don't disturb the result. A class registered twice is pushed twice, so the
    // comparison below catches duplicates as well as a wrong order or a missing name.
    for (const TROClassInfo* cls : RegisteredROClasses())
        for (const std::string& name : expected)
            if (cls->Name == name)
                registered.push_back(name);
    EXPECT_EQ(registered, expected);
}

// Follows one life cycle: everything is found while registered, a second registration adds
// nothing, unregistering removes it, and registering again restores it. The steps build on each
// other, so their order must be kept.
TEST(CatalogueRegistration, ProxiesEventSinkAndEnumerationRegisterAndLeaveWithTheUnit) {
    // All four proxies are created on this one message and channel. No operation is called on
    // them, so the two only serve to satisfy the factory.
    auto message = std::make_shared<TRecordingMessage>();
    auto channel = std::make_shared<TRecordingChannel>();
    // Each row holds the interface GUID used as the key, the proxy's class name and the interface
    // name it reports. The first two come from the registry entry, while the third needs an
    // instance.
    const char* proxies[][3] = {
        {IhvProductServices::kGUID, "ThvProductServices_Proxy", "hvProductServices"},
        {IhvProductDAServices::kGUID, "ThvProductDAServices_Proxy", "hvProductDAServices"},
        {IhvDocumentServices::kGUID, "ThvDocumentServices_Proxy", "hvDocumentServices"},
        {IhvDocumentDAServices::kGUID, "ThvDocumentDAServices_Proxy", "hvDocumentDAServices"},
    };
    for (const auto& p : proxies) {
        const TROProxyClassInfo* cls = FindProxyClass(std::string(p[0]));
        ASSERT_NE(cls, nullptr) << p[1];
        EXPECT_STREQ(cls->ClassName, p[1]);
        // Creates a proxy through the registered factory and asks the instance for its interface
        // name, so a factory registered under the wrong GUID is noticed. The temporary proxy is
        // released at the end of the statement.
        EXPECT_EQ(cls->Create(message, channel)->GetInterfaceName(), p[2]);
    }
    // The loop above uses the same constants for registering and for looking up, so it would pass
    // with any value. These literals pin the actual text, which both ends of a connection have to
    // agree on.
    EXPECT_EQ(std::string(IhvProductDAServices::kGUID), "{4149A857-8000-4FB3-BD7C-90D8550BBECB}");
    EXPECT_EQ(std::string(IhvDocumentDAServices::kGUID), "{B5D94F63-76C3-450F-976A-EFF6384090EB}");
    // The data-framework proxy's own two operations take no session id.
    const TROServiceInfo& da = ThvProductDAServices_Proxy::ServiceInfo();
    // Stops here on a wrong size, because the lines below index into the list. Only the operations
    // this interface adds are counted.
    ASSERT_EQ(da.Operations.size(), 2u);
    EXPECT_STREQ(da.Operations[0].Name, "GetCompanyProductCategories");
    EXPECT_STREQ(da.Operations[1].Params[0].Name, "CompanyId");
    // The document counterpart declares no operations of its own, so its list is empty, yet its
    // proxy is registered and found like the others.
    EXPECT_EQ(ThvDocumentDAServices_Proxy::ServiceInfo().Operations.size(), 0u);

    // A writer is found by the GUID of its event interface, given here as a literal. After
    // unregistering, the same kind of lookup is made with the interface's own constant.
    const TROEventWriterClassInfo* writer =
        FindEventWriterClass(StringToGUID("{40AC60A1-7627-47C2-8EB0-9FD348B1B9CF}"));
    ASSERT_NE(writer, nullptr);
    EXPECT_STREQ(writer->ClassName, "ThvProductEventSink_Writer");
    // An invoker is found by interface name and not by GUID. The name is given in capitals, so the
    // lookup must ignore case; the later lookup uses the usual spelling.
    const TROEventInvokerClassInfo* invoker = FindEventInvokerClass("HVPRODUCTEVENTSINK");
    ASSERT_NE(invoker, nullptr);
    EXPECT_STREQ(invoker->ClassName, "ThvProductEventSink_Invoker");

    // This pointer is used again after the unit has been unregistered. The description must
    // therefore outlive its registration: unregistering takes it out of the lookup but must not
    // destroy it.
    const TROEnumInfo* state = FindEnumeration("hvDumpIgnoreState");
    ASSERT_NE(state, nullptr);
    // The names as sent over the wire, without the type prefix that the C++ identifiers carry.
    // Their position in this list is the ordinal.
    const char* names[] = {"NotIgnored", "Temporary", "Permanent"};
    // Tests both directions for each value, from ordinal to name and back. For example, 1 gives
    // "Temporary" and "Temporary" gives 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EnumerationWireName(*state, i), names[i]);
        EXPECT_EQ(EnumerationOrdinal(*state, names[i]), i);
    }

    // The size with everything registered, taken as the reference. It is compared once after the
    // repeated registration and once after the unit has left and come back.
    const std::size_t classes = RegisteredROClasses().size();
    hvProducts_Intf::Register(); // twice changes nothing
    EXPECT_EQ(RegisteredROClasses().size(), classes);

    // Only the product unit is unregistered, so the checks below cover its records, arrays, two
    // proxies, event sink and enumeration. The document proxies belong to another unit and are not
    // looked up again.
    hvProducts_Intf::Unregister();
    // All 39 records and then all 27 arrays must be gone. The check is made by name, so a single
    // class left behind is reported by itself and not just as a wrong total.
    for (const TRecordCase& c : kRecords)
        EXPECT_EQ(FindROClass(c.Name), nullptr) << c.Name;
    for (const TArrayCase& c : kArrays)
        EXPECT_EQ(FindROClass(c.Name), nullptr) << c.Name;
    EXPECT_EQ(FindProxyClass(std::string(IhvProductServices::kGUID)), nullptr);
    EXPECT_EQ(FindProxyClass(std::string(IhvProductDAServices::kGUID)), nullptr);
    EXPECT_EQ(FindEventWriterClass(StringToGUID(IhvProductEventSink::kGUID)), nullptr);
    EXPECT_EQ(FindEventInvokerClass("hvProductEventSink"), nullptr);
    EXPECT_EQ(FindEnumeration("hvDumpIgnoreState"), nullptr);
    // Uses the pointer saved earlier, since the enumeration can no longer be found by name.
    // Without the mapping the function falls back to the full identifier with its type prefix,
    // where it gave "NotIgnored" before.
    EXPECT_EQ(EnumerationWireName(*state, 0), "hvDumpIgnoreState_NotIgnored"); // no mapping left
    // The registry is shared by the whole process, so the unit must be put back or later tests
    // would miss its classes. They may now stand at another place in the registry, which is why
    // the order test compares only their order among themselves.
    hvProducts_Intf::Register();
    EXPECT_EQ(RegisteredROClasses().size(), classes);
    EXPECT_NE(FindProxyClass(std::string(IhvProductServices::kGUID)), nullptr);
}

// ---- the event sink

class TStoredEvents : public IROEventRepository {
public:
    // Keeps its own copies of the arguments, so the frame can still be read after the writer has
    // released its message stream. Only the latest event is held; another call overwrites it.
    void StoreEventData(const TGUID& sender, const TROBytes& frame, bool excludeSender, bool excludeSessionList,
                        const std::string& sessionList) override {
        Sender = sender;
        Frame = frame;
        ExcludeSender = excludeSender;
        ExcludeSessionList = excludeSessionList;
        Sessions = sessionList;
    }
    TGUID Sender;
    TROBytes Frame;
    // Both flags start as the opposite of what the test expects from the writer. Unchanged
    // defaults would therefore fail the checks, and passing them shows that the values really
    // arrived through the call.
    bool ExcludeSender = false, ExcludeSessionList = true;
    std::string Sessions;
};

// Stands in for an application's event handler. It notes what it was given and can either leave
// the catalog with the invoker or keep it, depending on Retain.
class TCatalogHandler : public IhvProductEventSink {
public:
    // The catalog comes as a reference to the owning pointer. A handler that wants to keep it
    // moves it out, which leaves the caller's pointer null; otherwise ownership stays with the
    // caller.
    void CatalogComplete(const std::string& CatalogKey,
                         std::unique_ptr<hvCatalogVehicleProductsArray>& Catalog) override {
        Key = CatalogKey;
        // The count is taken before the pointer may be moved away. A missing catalog gives -1,
        // which keeps it apart from an empty one with a count of 0.
        Count = Catalog ? Catalog->Count() : -1;
        if (Retain)
            Kept = std::move(Catalog);
    }
    // Off by default, so the handler takes ownership only when a test asks for it. It has to be
    // set before the event is invoked.
    bool Retain = false;
    std::string Key;
    int Count = 0;
    std::unique_ptr<hvCatalogVehicleProductsArray> Kept;
};

// A full round trip without a server: the writer turns the call into a frame, the repository holds
// the frame, and a second message reads it back for the invoker. Whatever arrives at the handler
// has therefore passed through the binary format in both directions.
TEST(CatalogueEventSink, TheWriterSendsKeyThenCatalogAndTheInvokerHandsBothToTheHandler) {
    auto repository = std::make_shared<TStoredEvents>();
    // A real binary message and not the recording one used for the proxies, because the frame has
    // to be readable again afterwards.
    auto message = std::make_shared<TROBinMessage>();
    ThvProductEventSink_Writer writer(message, repository);
    const TGUID sender = StringToGUID("{11111111-2222-3333-4444-555555555555}");
    // These must be set before the event is sent, since the writer passes them to the repository
    // along with the frame. Two entries are used so that the separator between them can be
    // checked.
    writer.SessionList = {StringToGUID("{AAAAAAAA-2222-3333-4444-555555555555}"),
                          StringToGUID("{BBBBBBBB-2222-3333-4444-555555555555}")};
    hvCatalogVehicleProductsArray catalog;
    // The catalog is built from the inside out: each object is filled before it is added, because
    // Add takes over the pointer and the local variable is null after the move. The vehicle needs
    // no such step, as a new entry already provides one.
    auto entry = std::make_unique<hvCatalogVehicleProducts>();
    entry->GetVehicle()->Make = "FORD";
    auto product = std::make_unique<hvCatalogProduct>();
    product->ProductId = 2001;
    product->PartNumber = "HI-DK5120";
    entry->GetProducts()->Add(std::move(product));
    catalog.Add(std::move(entry));
    // The catalog is a local object passed by address, so the writer may only read it and it stays
    // with the test. The call is complete when it returns, and the repository can be examined at
    // once.
    writer.CatalogComplete(sender, "{C0FFEE00-0000-0000-0000-000000000001}", &catalog);

    EXPECT_EQ(repository->Sender, sender);
    EXPECT_TRUE(repository->ExcludeSender);
    EXPECT_FALSE(repository->ExcludeSessionList);
    // A GUID in text form has 32 hexadecimal digits, 4 hyphens and 2 braces, which makes 38
    // characters at positions 0 to 37. The first comma therefore stands at position 38.
    EXPECT_EQ(repository->Sessions.find(','), 38u);       // two GUIDs, comma-separated
    EXPECT_THROW(message->Serializer(), EROMessageError); // the stream is freed

    // A fresh message is used, so everything read below comes from the stored frame and not from
    // anything the sending message still holds.
    auto received = std::make_shared<TROBinMessage>();
    received->ReadFromStream(repository->Frame);
    // Reading the frame makes these three names available before any parameter is read. They tell
    // a receiver which library, event interface and event the rest of the frame belongs to.
    EXPECT_EQ(received->LibraryName(), "hvProducts");
    EXPECT_EQ(received->InterfaceName(), "hvProductEventSink");
    EXPECT_EQ(received->MessageName(), "CatalogComplete");
    TCatalogHandler handler;
    // The handler has to keep the catalog, because the checks below look into it after the invoker
    // has returned.
    handler.Retain = true;
    // Calls the method for this event directly, without selecting it by the message name. It reads
    // the parameters from the message in the order they were written, first the key and then the
    // catalog, and passes both to the handler.
    ThvProductEventSink_Invoker().Invoke_CatalogComplete(*received, handler);
    EXPECT_EQ(handler.Key, "{C0FFEE00-0000-0000-0000-000000000001}");
    EXPECT_EQ(handler.Count, 1);
    // Stops the test if the catalog was not handed over, since the next line follows the pointer
    // through the first entry to its first product. That depth shows that nested arrays survive
    // the round trip and not just the outer one.
    ASSERT_NE(handler.Kept, nullptr);
    EXPECT_EQ(handler.Kept->GetItems(0)->GetProducts()->GetItems(0)->PartNumber, "HI-DK5120");
}

} // namespace
} // namespace torvane
