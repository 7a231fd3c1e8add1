// The generated user-service proxy: every operation, in interface order,
// sends its library, service and operation names with the call attribute,
// writes its parameters under their exact names, kinds and order, reads the
// result first and then its out-parameters, and leaves the shared message
// clean afterwards, also when the call fails. The calls go through a message
// whose serializer records what is written and read, and a channel that
// answers without a server.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "platform/remoting/transport/DataAbstractService_Proxy.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/users/hvUsers_Intf.h"
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane {
namespace {

using test::TRecordingChannel;
using test::TRecordingMessage;

using Row = test::TProxyOperation<IhvUserServices>;

// Fixes the interface so that a row gives just the operation and its two lists. Entries are
// Name:Type in wire order, and a result stands first among the reads. Spelling counts: AddCompany
// writes SessionID but AddCompany4 writes SessionId, and SetCompany19 reads AddressValidVar where
// SetCompany20 reads AddressValid. The macro serves this table alone and is undefined right after
// it.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvUserServices, name, writes, reads)

// The service's operations in interface order: what each one writes and
// reads, by name and type.
const Row kOperations[] = {
    OP(AddCompany,
       "SessionID:String CompanyName:String Address1:String Address2:String City:String "
       "Region:String PostalCode:String Country:String Phone:String Fax:String "
       "Email:String Notes:String Active:Boolean ExpireDate:String Application:String "
       "Contact:String AppKey:String BillingRate:Double BillingPeriod:String "
       "RegisteredCompany:String RegisteredEmail:String TempAppKey:String",
       "Result:Boolean CompanyID:Integer"),
    OP(AddCompany10, "SessionId:String Company:hvCompany11", "CompanyId:Integer"),
    OP(AddCompany11, "SessionId:String Company:hvCompany12", "CompanyId:Integer"),
    OP(AddCompany12, "SessionId:String Company:hvCompany13", "CompanyId:Integer"),
    OP(AddCompany13, "SessionId:String Company:hvCompany14", "CompanyId:Integer"),
    OP(AddCompany14, "SessionId:String Company:hvCompany15", "CompanyId:Integer"),
    OP(AddCompany15, "SessionId:String Company:hvCompany16", "CompanyId:Integer"),
    OP(AddCompany16, "SessionId:String Company:hvCompany17", "CompanyId:Integer"),
    OP(AddCompany17, "SessionId:String Company:hvCompany18", "CompanyId:Integer"),
    OP(AddCompany18, "SessionId:String Company:hvCompany19", "CompanyId:Integer"),
    OP(AddCompany19, "SessionId:String Company:hvCompany20", "CompanyId:Integer AddressValidVar:Boolean"),
    OP(AddCompany2, "SessionID:String Company:hvCompany2", "Result:Boolean CompanyID:Integer"),
    OP(AddCompany20, "SessionId:String Company:hvCompany22", "CompanyId:Integer AddressValid:Boolean"),
    OP(AddCompany21, "SessionId:String Company:hvCompany23", "CompanyId:Integer AddressValid:Boolean"),
    OP(AddCompany3, "SessionID:String Company:hvCompany4", "Result:Boolean CompanyID:Integer"),
    OP(AddCompany4, "SessionId:String Company:hvCompany4", "CompanyId:Integer"),
    OP(AddCompany5, "SessionId:String Company:hvCompany5", "CompanyId:Integer"),
    OP(AddCompany6, "SessionId:String Company:hvCompany6", "CompanyId:Integer"),
    OP(AddCompany7, "SessionId:String Company:hvCompany8", "CompanyId:Integer"),
    OP(AddCompany8, "SessionId:String Company:hvCompany9", "CompanyId:Integer"),
    OP(AddCompany9, "SessionId:String Company:hvCompany10", "CompanyId:Integer"),
    OP(AddCompanyNewsItem, "SessionId:String NewsItem:hvNews", ""),
    OP(AddCompanyWebLink, "SessionId:String WebLink:hvWebLink", ""),
    OP(AddLead, "SessionId:String Lead:hvCompanyLead", "CompanyId:Integer"),
    OP(AddLead2, "SessionId:String Lead:hvCompanyLead2", "CompanyId:Integer"),
    OP(AddLead3, "SessionId:String Lead:hvCompanyLead3", "CompanyId:Integer"),
    OP(AddPressRelease, "SessionId:String PressRelease:hvPressRelease", ""),
    OP(AddUser,
       "SessionID:String CompanyID:Integer Username:String Password:String "
       "CanAdmin:Boolean CanSelect:Boolean CanEdit:Boolean CanLocal:Boolean "
       "Active:Boolean Deleted:Boolean",
       "Result:Boolean UserID:Integer"),
    OP(AddUser2, "SessionId:String User:hvUser3", "UserId:Integer"),
    OP(AddUser3, "SessionId:String User:hvUser4", "UserId:Integer"),
    OP(AddUser4, "SessionId:String User:hvUser5", "UserId:Integer"),
    OP(AddUser5, "SessionId:String User:hvUser6", "UserId:Integer"),
    OP(DeleteCompany, "SessionID:String CompanyID:Integer", "Result:Boolean"),
    OP(DeleteCompanyNews, "SessionId:String NewsId:Integer", ""),
    OP(DeleteCompanyNews2, "SessionId:String CompanyId:Integer NewsId:Integer", ""),
    OP(DeleteCompanyWebLink, "SessionId:String WebLinkId:Integer", ""),
    OP(DeletePressRelease, "SessionId:String CompanyId:Integer PressReleaseId:String", ""),
    OP(DeleteUser, "SessionID:String UserID:Integer", "Result:Boolean"),
    OP(GetAllApplications, "SessionID:String", "Applications:hvApplicationArray"),
    OP(GetAllLocales, "SessionID:String", "Locales:hvLocaleArray"),
    OP(GetAuthorizeNetSettings, "SessionId:String CompanyId:Integer", "Settings:hvAuthorizeNetSettings"),
    OP(GetCompanies, "SessionID:String", "Result:Boolean CompanyList:hvCompanyArray"),
    OP(GetCompanies10, "SessionId:String", "Companies:hvCompany10Array"),
    OP(GetCompanies11, "SessionId:String", "Companies:hvCompany11Array"),
    OP(GetCompanies12, "SessionId:String", "Companies:hvCompany12Array"),
    OP(GetCompanies13, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany13Array"),
    OP(GetCompanies14, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany14Array"),
    OP(GetCompanies15, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany15Array"),
    OP(GetCompanies16, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany16Array"),
    OP(GetCompanies17, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany17Array"),
    OP(GetCompanies18, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany18Array"),
    OP(GetCompanies19, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany19Array"),
    OP(GetCompanies2, "SessionID:String", "Result:Boolean CompanyList:hvCompany2Array"),
    OP(GetCompanies20, "SessionId:String Request:hvRequestCompanies", "Companies:hvCompany20Array"),
    OP(GetCompanies21, "SessionId:String Request:hvRequestCompanies2", "Companies:hvCompany20Array"),
    OP(GetCompanies22, "SessionId:String Request:hvRequestCompanies2", "Companies:hvCompany21Array"),
    OP(GetCompanies23, "SessionId:String Request:hvRequestCompanies2", "Companies:hvCompany22Array"),
    OP(GetCompanies24, "SessionId:String Request:hvRequestCompanies2", "Companies:hvCompany23Array"),
    OP(GetCompanies25, "SessionId:String Request:hvRequestCompanies3", "Companies:hvCompany23Array"),
    OP(GetCompanies3, "SessionID:String", "Result:Boolean CompanyList:hvCompany3Array"),
    OP(GetCompanies4, "SessionID:String", "Result:Boolean CompanyList:hvCompany4Array"),
    OP(GetCompanies5, "SessionId:String", "Companies:hvCompany5Array"),
    OP(GetCompanies6, "SessionId:String", "Companies:hvCompany6Array"),
    OP(GetCompanies7, "SessionId:String", "Companies:hvCompany7Array"),
    OP(GetCompanies8, "SessionId:String", "Companies:hvCompany8Array"),
    OP(GetCompanies9, "SessionId:String", "Companies:hvCompany9Array"),
    OP(GetCompany, "SessionID:String CompanyID:Integer", "Result:Boolean Company:hvCompany"),
    OP(GetCompany10, "SessionId:String CompanyId:Integer", "Company:hvCompany10"),
    OP(GetCompany11, "SessionId:String CompanyId:Integer", "Company:hvCompany11"),
    OP(GetCompany12, "SessionId:String CompanyId:Integer", "Company:hvCompany12"),
    OP(GetCompany13, "SessionId:String CompanyId:Integer", "Company:hvCompany13"),
    OP(GetCompany14, "SessionId:String CompanyId:Integer", "Company:hvCompany14"),
    OP(GetCompany15, "SessionId:String CompanyId:Integer", "Company:hvCompany15"),
    OP(GetCompany16, "SessionId:String CompanyId:Integer", "Company:hvCompany16"),
    OP(GetCompany17, "SessionId:String CompanyId:Integer", "Company:hvCompany17"),
    OP(GetCompany18, "SessionId:String CompanyId:Integer", "Company:hvCompany18"),
    OP(GetCompany19, "SessionId:String CompanyId:Integer", "Company:hvCompany19"),
    OP(GetCompany2, "SessionID:String CompanyID:Integer", "Result:Boolean Company:hvCompany2"),
    OP(GetCompany20, "SessionId:String CompanyId:Integer", "Company:hvCompany20"),
    OP(GetCompany21, "SessionId:String CompanyId:Integer", "Company:hvCompany21"),
    OP(GetCompany22, "SessionId:String CompanyId:Integer", "Company:hvCompany22"),
    OP(GetCompany23, "SessionId:String CompanyId:Integer", "Company:hvCompany23"),
    OP(GetCompany24, "SessionId:String CompanyId:Integer Request:hvRequestCompany", "Company:hvCompany23"),
    OP(GetCompany3, "SessionID:String CompanyID:Integer", "Result:Boolean Company:hvCompany3"),
    OP(GetCompany4, "SessionID:String CompanyID:Integer", "Result:Boolean Company:hvCompany4"),
    OP(GetCompany5, "SessionId:String CompanyId:Integer", "Company:hvCompany5"),
    OP(GetCompany6, "SessionId:String CompanyId:Integer", "Company:hvCompany6"),
    OP(GetCompany7, "SessionId:String CompanyId:Integer", "Company:hvCompany7"),
    OP(GetCompany8, "SessionId:String CompanyId:Integer", "Company:hvCompany8"),
    OP(GetCompany9, "SessionId:String CompanyId:Integer", "Company:hvCompany9"),
    OP(GetCompanyAttributeDenials, "SessionId:String CompanyId:Integer",
       "CategoryIds:hvIntegerArray GroupIds:hvIntegerArray"),
    OP(GetCompanyBrowse, "SessionID:String", "Result:Boolean CompanyList:hvCompanyBrowseArray"),
    OP(GetCompanyDatasources, "SessionId:String CompanyId:Integer", "CompanyDatasources:hvOrderedPairArray"),
    OP(GetCompanyQuorvex, "SessionId:String CompanyId:Integer", "Quorvex:Boolean"),
    OP(GetCompanyQuorvexOptions, "SessionId:String CompanyId:Integer",
       "Quorvex:Boolean QuorvexOptions:hvQuorvexOptions QuorvexAttributes:hvQuorvexAttributeArray"),
    OP(GetCompanyQuorvexOptions2, "SessionId:String CompanyId:Integer",
       "Quorvex:Boolean QuorvexOptions:hvQuorvexOptions2 "
       "QuorvexAttributes:hvQuorvexAttribute3Array"),
    OP(GetCompanyQuorvexOptions3, "SessionId:String CompanyId:Integer",
       "Quorvex:Boolean QuorvexOptions:hvQuorvexOptions3 "
       "QuorvexAttributes:hvQuorvexAttribute3Array"),
    OP(GetCompanyQuorvexOptions4, "SessionId:String CompanyId:Integer",
       "Quorvex:Boolean QuorvexOptions:hvQuorvexOptions4 "
       "QuorvexAttributes:hvQuorvexAttribute3Array"),
    OP(GetCompanyQuorvexOptions5, "SessionId:String CompanyId:Integer",
       "Quorvex:Boolean QuorvexOptions:hvQuorvexOptions5 "
       "QuorvexAttributes:hvQuorvexAttribute3Array"),
    OP(GetCompanyList, "SessionID:String", "Result:Boolean CompanyList:hvCompanyArray"),
    OP(GetCompanyLocales, "SessionID:String CompanyID:Integer", "Locales:hvLocaleArray"),
    OP(GetCompanyManufacturers, "SessionId:String CompanyId:Integer", "CompanyManufacturers:hvIntegerArray"),
    OP(GetCompanyNews, "SessionId:String", "NewsItems:hvNewsArray"),
    OP(GetCompanyNews2, "SessionId:String CompanyId:Integer", "NewsItems:hvNewsArray"),
    OP(GetCompanySizeLinks, "SessionId:String CompanyId:Integer", "SizeLinks:hvCompanySizeLinkArray"),
    OP(GetCompanyWebLinks, "SessionId:String", "Weblinks:hvWebLinkArray"),
    OP(GetCompanyWebLinks2, "SessionId:String CompanyId:Integer", "Weblinks:hvWebLinkArray"),
    OP(GetDistributorCompanies, "SessionId:String DistributorId:String Request:hvRequestCompanies3",
       "Companies:hvCompany23Array"),
    OP(GetLead, "SessionId:String CompanyId:Integer", "Lead:hvCompanyLead"),
    OP(GetLead2, "SessionId:String CompanyId:Integer", "Lead:hvCompanyLead2"),
    OP(GetLead3, "SessionId:String CompanyId:Integer", "Lead:hvCompanyLead3"),
    OP(GetLeads, "SessionId:String", "Leads:hvCompanyLeadArray"),
    OP(GetLeads2, "SessionId:String", "Leads:hvCompanyLead2Array"),
    OP(GetLeads3, "SessionId:String", "Leads:hvCompanyLead3Array"),
    OP(GetLeads4, "SessionId:String Request:hvLeadRequest", "Leads:hvCompanyLead3Array"),
    OP(GetLocaleTemplates, "SessionID:String", "Templates:hvLTemplateArray"),
    OP(GetMultipleStructures, "SessionId:String Request:hvCompanyStructRequest", "Response:hvCompanyStructResponse"),
    OP(GetMultipleStructures2, "SessionId:String Request:hvCompanyStructRequest", "Response:hvCompanyStructResponse"),
    OP(GetPressRelease, "SessionId:String PressReleaseId:String", "PressRelease:hvPressRelease"),
    OP(GetPressReleases, "SessionId:String CompanyId:Integer", "PressReleases:hvPressReleaseArray"),
    OP(GetUser, "SessionID:String UserID:Integer", "Result:Boolean User:hvUser"),
    OP(GetUser2, "SessionID:String UserID:Integer", "User:hvUser2"),
    OP(GetUser3, "SessionId:String UserId:Integer", "User:hvUser3"),
    OP(GetUser4, "SessionId:String UserId:Integer", "User:hvUser4"),
    OP(GetUser5, "SessionId:String UserId:Integer", "User:hvUser5"),
    OP(GetUser6, "SessionId:String UserId:Integer", "User:hvUser6"),
    OP(GetUserApplications, "SessionID:String UserID:Integer", "UserApplications:hvUserApplicationArray"),
    OP(GetUserBrowse, "SessionID:String CompanyID:Integer", "Result:Boolean UserList:hvUserBrowseArray"),
    OP(GetUsers, "SessionID:String CompanyID:Integer", "Result:Boolean UserList:hvUserArray"),
    OP(GetUsers2, "SessionID:String CompanyID:Integer", "Users:hvUser2Array"),
    OP(GetUsers3, "SessionId:String CompanyId:Integer", "Users:hvUser3Array"),
    OP(GetUsers4, "SessionId:String CompanyId:Integer", "Users:hvUser4Array"),
    OP(GetUsers5, "SessionId:String CompanyId:Integer", "Users:hvUser5Array"),
    OP(GetUsers6, "SessionId:String CompanyId:Integer", "Users:hvUser6Array"),
    OP(GetWebsiteSettings, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings"),
    OP(GetWebsiteSettings10, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings10"),
    OP(GetWebsiteSettings11, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings11"),
    OP(GetWebsiteSettings12, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings12"),
    OP(GetWebsiteSettings13, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings13"),
    OP(GetWebsiteSettings14, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings14"),
    OP(GetWebsiteSettings15, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings15"),
    OP(GetWebsiteSettings16, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings16"),
    OP(GetWebsiteSettings17, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings17"),
    OP(GetWebsiteSettings18, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings18"),
    OP(GetWebsiteSettings2, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings2"),
    OP(GetWebsiteSettings3, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings3"),
    OP(GetWebsiteSettings4, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings4"),
    OP(GetWebsiteSettings5, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings5"),
    OP(GetWebsiteSettings6, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings6"),
    OP(GetWebsiteSettings7, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings7"),
    OP(GetWebsiteSettings8, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings8"),
    OP(GetWebsiteSettings9, "SessionId:String CompanyId:Integer", "Settings:hvWebsiteSettings9"),
    OP(Login, "Username:String Password:String",
       "Result:Boolean SessionID:String CanAdmin:Boolean CanSelect:Boolean CanEdit:Boolean "
       "CanLocal:Boolean CanSynch:Boolean"),
    OP(Login10, "LoginRequest:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult7"),
    OP(Login11, "LoginRequest:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult8"),
    OP(Login12, "LoginRequest:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult9"),
    OP(Login13, "LoginRequest:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult10"),
    OP(Login14, "LoginRequest:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult11"),
    OP(Login15, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult11"),
    OP(Login16, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult12"),
    OP(Login17, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult13"),
    OP(Login18, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult14"),
    OP(Login19, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult15"),
    OP(Login2, "LoginInfo:hvLoginInfo", "Result:Boolean LogoutInfo:hvLogoutInfo"),
    OP(Login20, "LoginRequest:hvLoginInfo3", "Result:Boolean LoginResult:hvLoginResult16"),
    OP(Login21, "LoginRequest:hvLoginInfo4", "Result:Boolean LoginResult:hvLoginResult16"),
    OP(Login22, "LoginRequest:hvLoginInfo4", "Result:Boolean LoginResult:hvLoginResult16"),
    OP(Login23, "LoginRequest:hvLoginInfo4", "Result:Boolean LoginResult:hvLoginResult17"),
    OP(Login24, "LoginRequest:hvLoginInfo5", "Result:Boolean LoginResult:hvLoginResult18"),
    OP(Login25, "LoginRequest:hvLoginInfo5", "Result:Boolean LoginResult:hvLoginResult19"),
    OP(Login3, "LoginInfo:hvLoginInfo", "Result:Boolean LoginResult:hvLoginResult"),
    OP(Login4, "LoginInfo:hvLoginInfo", "Result:Boolean LoginResult:hvLoginResult2"),
    OP(Login5, "LoginInfo:hvLoginInfo", "Result:Boolean LoginResult:hvLoginResult3"),
    OP(Login6, "LoginInfo:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult3"),
    OP(Login7, "LoginInfo:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult4"),
    OP(Login8, "LoginInfo:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult5"),
    OP(Login9, "LoginInfo:hvLoginInfo2", "Result:Boolean LoginResult:hvLoginResult6"),
    OP(LoginWebsiteUser, "CompanyId:Integer ApplicationId:String ClientAddress:String",
       "Result:Boolean LoginResult:hvLoginResult16"),
    OP(LoginWebsiteUser2, "CompanyId:Integer ApplicationId:String ClientAddress:String HTTPReferrer:String",
       "Result:Boolean LoginResult:hvLoginResult16"),
    OP(LoginWebsiteUser3,
       "CompanyId:Integer ApplicationId:String ClientAddress:String HTTPReferrer:String "
       "InnerHTTPReferrer:String",
       "Result:Boolean LoginResult:hvLoginResult18"),
    OP(Logoff, "SessionID:String", "Result:Boolean"),
    OP(ReLogin, "SessionId:String Username:String Password:String", "Result:Boolean"),
    OP(ReLogin2, "SessionId:String Username:String Password:String IPAddress:String", "Result:Boolean"),
    OP(ReloginWebsiteUser, "SessionId:String ApplicationId:String", "Result:Boolean"),
    OP(ResetCompanySessions, "SessionId:String CompanyId:Integer", ""),
    OP(SelectLeadOptions, "SessionId:String", "LeadSources:hvStringArray LeadTypes:hvStringArray"),
    OP(SendEmail, "SessionId:String Email:hvEmail", ""),
    OP(SendEmail2, "SessionId:String Email:hvEmail2", ""),
    OP(SendEmails, "SessionId:String Emails:hvEmailArray", ""),
    OP(SendEmails2, "SessionId:String Emails:hvEmail2Array Attachments:hvEmailAttachmentArray", ""),
    OP(SetCompany,
       "SessionID:String CompanyID:Integer CompanyName:String Address1:String "
       "Address2:String City:String Region:String PostalCode:String Country:String "
       "Phone:String Fax:String Email:String Notes:String Active:Boolean "
       "ExpireDate:String Application:String Contact:String AppKey:String "
       "BillingRate:Double BillingPeriod:String RegisteredCompany:String "
       "RegisteredEmail:String TempAppKey:String",
       "Result:Boolean"),
    OP(SetCompany10, "SessionId:String Company:hvCompany11", ""),
    OP(SetCompany11, "SessionId:String Company:hvCompany12", ""),
    OP(SetCompany12, "SessionId:String Company:hvCompany13", ""),
    OP(SetCompany13, "SessionId:String Company:hvCompany14", ""),
    OP(SetCompany14, "SessionId:String Company:hvCompany15", ""),
    OP(SetCompany15, "SessionId:String Company:hvCompany16", ""),
    OP(SetCompany16, "SessionId:String Company:hvCompany17", ""),
    OP(SetCompany17, "SessionId:String Company:hvCompany18", ""),
    OP(SetCompany18, "SessionId:String Company:hvCompany19", ""),
    OP(SetCompany19, "SessionId:String Company:hvCompany20", "AddressValidVar:Boolean"),
    OP(SetCompany2, "SessionID:String Company:hvCompany2", "Result:Boolean"),
    OP(SetCompany20, "SessionId:String Company:hvCompany21", "AddressValid:Boolean"),
    OP(SetCompany21, "SessionId:String Company:hvCompany22", "AddressValid:Boolean"),
    OP(SetCompany22, "SessionId:String Company:hvCompany23", "AddressValid:Boolean"),
    OP(SetCompany3, "SessionID:String Company:hvCompany4", "Result:Boolean"),
    OP(SetCompany4, "SessionId:String Company:hvCompany4", ""),
    OP(SetCompany5, "SessionId:String Company:hvCompany5", ""),
    OP(SetCompany6, "SessionId:String Company:hvCompany6", ""),
    OP(SetCompany7, "SessionId:String Company:hvCompany8", ""),
    OP(SetCompany8, "SessionId:String Company:hvCompany9", ""),
    OP(SetCompany9, "SessionId:String Company:hvCompany10", ""),
    OP(SetCompanyDataSources, "SessionId:String CompanyId:Integer CompanyDataSources:hvOrderedPairArray", ""),
    OP(SetCompanyQuorvex, "SessionId:String CompanyId:Integer Quorvex:Boolean", ""),
    OP(SetCompanyQuorvex2,
       "SessionId:String CompanyId:Integer Quorvex:Boolean "
       "SuppressVehiclesNoProducts:Boolean",
       ""),
    OP(SetCompanyQuorvex3,
       "SessionId:String CompanyId:Integer Quorvex:Boolean "
       "SuppressVehiclesNoProducts:Boolean Manufacturers:hvIntegerArray",
       ""),
    OP(SetCompanyQuorvex4,
       "SessionId:String CompanyId:Integer Quorvex:Boolean "
       "SuppressVehiclesNoProducts:Boolean Manufacturers:hvIntegerArray "
       "QuorvexOptions:hvQuorvexOptions QuorvexAttributes:hvQuorvexAttributeArray",
       ""),
    OP(SetCompanyQuorvex5,
       "SessionId:String CompanyId:Integer Quorvex:Boolean Manufacturers:hvIntegerArray "
       "QuorvexOptions:hvQuorvexOptions2 QuorvexAttributes:hvQuorvexAttribute3Array",
       ""),
    OP(SetCompanyQuorvex6,
       "SessionId:String CompanyId:Integer Quorvex:Boolean Manufacturers:hvIntegerArray "
       "QuorvexOptions:hvQuorvexOptions3 QuorvexAttributes:hvQuorvexAttribute3Array",
       ""),
    OP(SetCompanyQuorvex7,
       "SessionId:String CompanyId:Integer Quorvex:Boolean Manufacturers:hvIntegerArray "
       "QuorvexOptions:hvQuorvexOptions4 QuorvexAttributes:hvQuorvexAttribute3Array",
       ""),
    OP(SetCompanyQuorvex8,
       "SessionId:String CompanyId:Integer Quorvex:Boolean Manufacturers:hvIntegerArray "
       "QuorvexOptions:hvQuorvexOptions5 QuorvexAttributes:hvQuorvexAttribute3Array",
       ""),
    OP(SetCompanySizeLink, "SessionId:String CompanyId:Integer SizeLink:hvCompanySizeLink", ""),
    OP(SetCompanySizeLinks, "SessionId:String CompanyId:Integer SizeLinks:hvCompanySizeLinkArray", ""),
    OP(SetDeniedCompanyAttributeCategories, "SessionId:String CompanyId:Integer CategoryIds:hvIntegerArray", ""),
    OP(SetDeniedCompanyAttributeGroups, "SessionId:String CompanyId:Integer GroupIds:hvIntegerArray", ""),
    OP(SetIPAddressOwner, "SessionId:String IPAddress:String Owner:String", ""),
    OP(SetLead, "SessionId:String Lead:hvCompanyLead", ""),
    OP(SetLead2, "SessionId:String Lead:hvCompanyLead2", ""),
    OP(SetLead3, "SessionId:String Lead:hvCompanyLead3", ""),
    OP(SetUser,
       "SessionID:String UserID:Integer CompanyID:Integer Username:String "
       "Password:String CanAdmin:Boolean CanSelect:Boolean CanEdit:Boolean "
       "CanLocal:Boolean Active:Boolean Deleted:Boolean",
       "Result:Boolean"),
    OP(SetUser2, "SessionId:String User:hvUser3", ""),
    OP(SetUser3, "SessionId:String User:hvUser4", ""),
    OP(SetUser4, "SessionId:String User:hvUser5", ""),
    OP(SetUser5, "SessionId:String User:hvUser6", ""),
    OP(SetUserActive, "SessionID:String UserID:Integer Active:Boolean", "Result:Boolean"),
    OP(SetWebsiteSettings, "SessionId:String CompanyId:Integer Settings:hvWebsiteSettings14", ""),
    OP(SimpleLogin, "Username:String Password:String ApplicationId:String", "SessionId:String"),
    OP(SimpleLoginWebsiteUser, "CompanyId:Integer ApplicationId:String", "SessionId:String"),
    OP(UpdateCompanyLocales, "SessionID:String CompanyID:Integer Locales:hvLocaleArray", ""),
    OP(UpdateCompanyNews, "SessionId:String News:hvNews", ""),
    OP(UpdateLocaleTemplates, "SessionID:String Templates:hvLTemplateArray", ""),
    OP(UpdatePressRelease, "SessionId:String PressRelease:hvPressRelease", ""),
    OP(UpdateTemplateLocales, "SessionID:String TemplateID:Integer Locales:hvLocaleArray", ""),
    OP(UpdateUserApplications, "SessionID:String UserID:Integer UserApplications:hvUserApplicationArray", ""),
    OP(VerifySessionExists, "SessionId:String", "Result:Boolean"),
};

#undef OP

using UserServiceProxy = test::TProxyFixture<IhvUserServices, CohvUserServices>;

// Compares the proxy's own operation table with the handwritten one above. A new operation needs a
// row at its interface position, where numbered names stand in text order: AddCompany2 lies
// between AddCompany19 and AddCompany20, not after AddCompany.
TEST_F(UserServiceProxy, EveryOperationSendsItsParametersAndReadsItsRepliesByTheTable) {
    const TROServiceInfo& info = ThvUserServices_Proxy::ServiceInfo();
    // An assertion that ends the test, because with different lengths the rows would no longer
    // pair up and the comparison below would report a mismatch for row after row instead of the
    // one cause.
    ASSERT_EQ(info.Operations.size(), std::size(kOperations));
    // The check above only shows that both tables are equally long. The fixed number also catches
    // an operation dropped from both at once, and has to be raised by hand when the interface
    // grows.
    EXPECT_EQ(std::size(kOperations), 245u);
    // The two names are the library and the service that the calls are expected to carry; they are
    // written out here and not taken from info, so a wrong name in the proxy's table cannot
    // confirm itself.
    ExpectOperationsByTable(info, kOperations, "hvUsers", "hvUserServices");
}

// Looks at the values that reach the caller, where the table test looks at names, kinds and order.
// The recording message supplies fixed answers: booleans come back true, texts come back as
// "read", and records and arrays come back as new objects.
TEST_F(UserServiceProxy, RepliesFillTheResultAndTheOutParameters) {
    hvLoginInfo5 request;
    // Starts as null, so a pointer that is set after the call can only have come from reading the
    // reply.
    std::unique_ptr<hvLoginResult19> result;
    // The true is the recorder's answer for the Result, not a judgement on the request, whose
    // fields are left at their defaults.
    EXPECT_TRUE(Service->Login25(&request, result));
    ASSERT_NE(result, nullptr);

    // A starting text that differs from the recorder's answer, so that an out-parameter the proxy
    // failed to assign would still read "before" and fail.
    std::string sessionID = "before";
    // The five flags start as false, the opposite of what the recorder answers, so each one has to
    // be written by the call for the combined check to hold.
    bool canAdmin = false, canSynch = false;
    bool canSelect = false, canEdit = false, canLocal = false;
    // The arguments follow the interface, with canSynch last, not the order in which the variables
    // are declared above. All five are plain bool references, so the compiler would accept them in
    // any order.
    EXPECT_TRUE(Service->Login("user", "secret", sessionID, canAdmin, canSelect, canEdit, canLocal, canSynch));
    EXPECT_EQ(sessionID, "read");
    EXPECT_TRUE(canAdmin && canSelect && canEdit && canLocal && canSynch);

    std::unique_ptr<hvIntegerArray> categories, groups;
    // Covers an operation without a result: nothing is returned, and the reply consists of two
    // arrays of the same type, both of which have to be filled.
    Service->GetCompanyAttributeDenials("id", 1, categories, groups);
    EXPECT_NE(categories, nullptr);
    EXPECT_NE(groups, nullptr);
}

// Sets each out-parameter to something recognisable before a failing call and looks at what is
// left of it. Callers can rely on the difference by kind: objects are released, texts are emptied,
// and integers and booleans keep the value they had.
TEST_F(UserServiceProxy, AFailedCallLeavesRecordsNilTextsEmptyAndNumbersAsTheyWere) {
    // Nothing clears this name during the test, so each of the four calls below meets the same
    // fault. The name is also that of the exception class the calls are expected to throw.
    Channel->FaultName = "hvInvalidSession";

    // Starts with an object, because a null pointer would look the same afterwards whether or not
    // the proxy had touched it.
    auto user = std::make_unique<hvUser5>();
    // The exact exception type matters: the fault's name has to be turned back into
    // hvInvalidSession, so that callers can catch an invalid session separately from other
    // failures.
    EXPECT_THROW(Service->GetUser5("id", 1, user), hvInvalidSession);
    EXPECT_EQ(user, nullptr);
    // Checked straight after the first failure and again at the end, so state left behind by one
    // failed call is noticed before the later calls could cover it up.
    ExpectClean();

    hvUser3 newUser;
    // Any value other than zero would do. After the failure it is still 42, so a caller must not
    // take an unchanged id for one that the server assigned.
    int32_t userId = 42;
    EXPECT_THROW(Service->AddUser2("id", &newUser, userId), hvInvalidSession);
    EXPECT_EQ(userId, 42);

    // Unlike the integer above, the text does not survive the failure: "before" has to be gone,
    // which keeps a caller from going on with an old session id.
    std::string sessionId = "before";
    EXPECT_THROW(Service->SimpleLogin("user", "secret", "app", sessionId), hvInvalidSession);
    EXPECT_EQ(sessionId, "");

    // Puts the rules together in one call with three out-parameters. The flag starts as true,
    // since false could not be told apart from a flag that had been reset.
    bool quorvex = true;
    auto options = std::make_unique<hvQuorvexOptions>();
    auto attributes = std::make_unique<hvQuorvexAttributeArray>();
    // After the throw the flag is still true while both objects are gone, so the treatment depends
    // on each parameter's kind and not on the operation as a whole.
    EXPECT_THROW(Service->GetCompanyQuorvexOptions("id", 1, quorvex, options, attributes), hvInvalidSession);
    EXPECT_TRUE(quorvex);
    EXPECT_EQ(options, nullptr);
    EXPECT_EQ(attributes, nullptr);
    // Not one value was read from a reply, so the objects and the text were cleared by the proxy
    // itself and not by a reply that happened to hold empty values.
    EXPECT_TRUE(Message->Recorder.Reads.empty());
    ExpectClean();
}

// Follows one call through failure, handler and repeat: the first attempt meets the fault, the
// handler removes the fault and asks for a retry, and the second attempt gives the caller its
// result as if nothing had happened.
TEST_F(UserServiceProxy, ChannelFailureHandlersSeeTheFailureAndMayRetryTheSameCall) {
    Channel->FaultName = "hvInvalidSession";
    int failures = 0;
    // Captures by reference, so the count is visible to the test; failures therefore has to live
    // as long as the handler may be called, which it does here because the last call is made
    // inside this test.
    Channel->OnFailure = [&](TROTransportChannel& channel, const std::exception& error, bool& retry) {
        ++failures;
        // Searches for the phrase inside the text and does not compare the whole, so the message
        // may carry further words around it.
        EXPECT_NE(std::string(error.what()).find("Session is Invalid"), std::string::npos);
        // The handler gets the channel as its base type. The downcast is valid because the channel
        // it was set on is the fixture's recording channel. Without clearing the fault, the
        // repeated attempt would run into it again.
        static_cast<TRecordingChannel&>(channel).FaultName.clear();
        // The retry flag is how the handler answers: it is passed by reference, and setting it
        // asks for the call to be sent again instead of letting the error go on to the caller.
        retry = true;
    };
    // No exception comes out, and the true is the Result read from the second attempt's reply.
    EXPECT_TRUE(Service->VerifySessionExists("id"));
    // One failure and two requests belong together: the attempt that failed and the one that went
    // through. A count of two here would mean that the retry had failed as well.
    EXPECT_EQ(failures, 1);
    // Ends the test on any other count, since the next check reads the element at index 1.
    ASSERT_EQ(Channel->Requests.size(), 2u);
    // The repeated request still names the same operation, so the retry sends the call over again
    // and not an empty or half-built message.
    EXPECT_EQ(Channel->Requests[1].MessageName, "VerifySessionExists");
    ExpectClean();
}

// Covers the ways from an interface GUID to a working proxy: lookup by text, lookup by binary
// GUID, creation by GUID, and creation through the class entry that a lookup returned. It ends by
// taking the registrations away and putting them back.
TEST(UserServiceProxyRegistry, BothProxiesAreRegisteredUnderTheirInterfaceGUIDs) {
    auto message = std::make_shared<TRecordingMessage>();
    auto channel = std::make_shared<TRecordingChannel>();

    // Written out here in place of kGUID, so a change to the interface's identity is noticed. It
    // is in lower case while the second GUID below is in upper case, and both lookups have to
    // succeed.
    const TROProxyClassInfo* users = FindProxyClass(std::string("{2cf7ae06-8f5e-4960-9513-b56d7e835de0}"));
    // Ends the test when nothing is found, since the next line reads through the pointer. The same
    // holds for the two assertions further down.
    ASSERT_NE(users, nullptr);
    // Compares the characters and not the addresses, as ClassName is a C string.
    EXPECT_STREQ(users->ClassName, "ThvUserServices_Proxy");
    // Goes through the binary form of the GUID and lets the registry choose the class, so the test
    // names the interface only.
    auto proxy = CreateProxy(StringToGUID(IhvUserServices::kGUID), message, channel);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetInterfaceName(), "hvUserServices");
    // CreateProxy returns a general proxy pointer. The cast shows that the object behind it also
    // implements the service interface, which a caller needs before it can call any operation.
    EXPECT_NE(dynamic_cast<IhvUserServices*>(proxy.get()), nullptr);

    const TROProxyClassInfo* data = FindProxyClass(std::string("{C3C4F525-D539-4D26-B28E-423D43EAC602}"));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->ClassName, "ThvUserDAServices_Proxy");
    // Creates the proxy straight from the class entry, the second way beside CreateProxy, with the
    // same message and channel.
    auto dataProxy = data->Create(message, channel);
    EXPECT_EQ(dataProxy->GetInterfaceName(), "hvUserDAServices");
    // The data service's proxy has to derive from the common data service proxy; that base is
    // where its operations come from, as its own table, checked next, is empty.
    EXPECT_NE(dynamic_cast<TDataAbstractService_Proxy*>(dataProxy.get()), nullptr);
    EXPECT_EQ(ThvUserDAServices_Proxy::ServiceInfo().Operations.size(), 0u);

    // The unit withdraws both at its end and registers them again at start.
    hvUsers_Intf::Unregister();
    // Looks up one class by binary GUID and the other by text, so both forms of lookup have to
    // stop finding a withdrawn class.
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvUserServices::kGUID)), nullptr);
    EXPECT_EQ(FindProxyClass(std::string(IhvUserDAServices::kGUID)), nullptr);
    // The registry is reached through free functions and outlives this test, so the classes have
    // to be put back for whatever runs later in the same program.
    hvUsers_Intf::Register();
    // Compares addresses: the entry found after registering again is the very one found at the
    // start, so registering brings back the same class entry and does not make another.
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvUserServices::kGUID)), users);
}

// The call routine itself, on a service of its own: in-out parameters go out
// and come back, and arguments that do not fit the table stop the call before
// anything is sent.
class TTestProxy : public TROProxy {
public:
    using TROProxy::TROProxy;
    // Has to match the service name in Info below, as that name is what a request is expected to
    // carry.
    std::string GetInterfaceName() const override { return "TestService"; }
    // Describes a service with one operation that has each parameter direction once or more. The
    // static is built on the first call and lives until the program ends, so the reference stays
    // valid for the calls that use it.
    static const TROServiceInfo& Info() {
        static const TROServiceInfo info{
            "TestLibrary",
            "TestService",
            "ITestService",
            "{00000000-0000-0000-0000-000000000001}",
            {{"Swap",
              {{"Key", TROParamFlag::In, TROValueKind::String, nullptr, nullptr},
               {"List", TROParamFlag::InOut, TROValueKind::Array, &hvIntegerArray::ClassInfo, nullptr},
               {"Count", TROParamFlag::InOut, TROValueKind::Integer, nullptr, nullptr},
               {"When", TROParamFlag::Out, TROValueKind::DateTime, nullptr, nullptr},
               {"Result", TROParamFlag::Result, TROValueKind::Record, &hvLocale::ClassInfo, nullptr}}}}};
        return info;
    }
    // Passes the arguments in table order, with index 0 choosing Swap, the table's only operation.
    // The result is left out of the braces and handed over separately, so the list holds four
    // arguments for a table of five entries.
    std::unique_ptr<hvLocale> Swap(const std::string& key, std::unique_ptr<hvIntegerArray>& list, int32_t& count,
                                   TDateTime& when) {
        // Starts as null and is filled by Invoke through the reference; if Invoke throws, the
        // function never reaches its return and the caller gets no record.
        std::unique_ptr<hvLocale> result;
        Invoke(Info(), 0, {key, list, count, when}, result);
        return result;
    }
    // Breaks the table twice: it passes one argument where Swap needs four, and that one is an
    // integer where Key is a string. It leaves out the result as well.
    void Wrong(int32_t key) { Invoke(Info(), 0, {key}); }
};

// Checks the order on the wire as well as the values: what is written follows the table, while
// reading starts with the result even though the table lists it last.
TEST(ProxyCallRoutine, InOutParametersAreWrittenAndReadBackResultFirst) {
    auto message = std::make_shared<TRecordingMessage>();
    auto channel = std::make_shared<TRecordingChannel>();
    TTestProxy proxy(message, channel);
    auto list = std::make_unique<hvIntegerArray>();
    // Remembers the address of the array that is sent, because list itself may point elsewhere
    // after the call. It is only compared and not read through, since the object may be gone by
    // then.
    hvIntegerArray* sent = list.get();
    // The starting values 3 and 9 differ from the recorder's answers 7 and 1.5, so the checks at
    // the end can tell a value that was read from one that was left alone.
    int32_t count = 3;
    TDateTime when = 9;
    auto result = proxy.Swap("k", list, count, when);
    // Key goes out as an in-parameter, List and Count as in-out ones. When is missing, although
    // the caller gave it a value, because an out-parameter is not sent.
    EXPECT_EQ(test::JoinWords(message->Recorder.Writes), "Key:String List:hvIntegerArray Count:Integer");
    // Key is missing here, as an in-parameter does not come back. List and Count appear in both
    // lists, which is what sets in-out parameters apart, and When appears in this one alone.
    EXPECT_EQ(test::JoinWords(message->Recorder.Reads),
              "Result:hvLocale List:hvIntegerArray Count:Integer When:DateTime");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list.get(), sent); // the reply's array replaced the one sent
    // Count went out as 3 and came back as 7: the caller's own variable is overwritten, because it
    // was passed by reference all the way to Invoke.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(when, 1.5);
    // One call makes one request, even with in-out parameters; both directions share a single
    // exchange.
    ASSERT_EQ(channel->Requests.size(), 1u);
    EXPECT_EQ(channel->Requests[0].LibraryName, "TestLibrary");
    // The request carries the service name, the second entry of the table, and not the interface
    // name ITestService that stands next to it.
    EXPECT_EQ(channel->Requests[0].InterfaceName, "TestService");
}

// A mismatch between arguments and table is a programming error on the client, so it has to show
// up as EROProxyError before the server hears of the call.
TEST(ProxyCallRoutine, ArgumentsThatDoNotFitTheTableSendNothing) {
    auto message = std::make_shared<TRecordingMessage>();
    auto channel = std::make_shared<TRecordingChannel>();
    TTestProxy proxy(message, channel);
    EXPECT_THROW(proxy.Wrong(1), EROProxyError);
    EXPECT_TRUE(channel->Requests.empty());
    // The call attribute is kept in the message per channel, and the message may be shared with
    // other proxies. None may remain after the refused call, or it could go out with a later one.
    EXPECT_TRUE(message->AttributesFor(channel.get()).empty());
    // The constructor refuses a null message in the same way, so the error appears where the proxy
    // is made and not at its first call.
    EXPECT_THROW(TTestProxy(nullptr, channel), EROProxyError);
}

} // namespace
} // namespace torvane
