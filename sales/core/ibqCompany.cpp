/*
 * Asks the package for its company record and copies the answer into plain text fields.
 */
#include "ibqCompany.h"

#include "sales/core/ibqXml.h"

namespace torvane {

void TibqCompany::GetCompanyInfo() {
    pugi::xml_document document;
    const pugi::xml_node response = Exchange("<CompanyQueryRq></CompanyQueryRq>", "CompanyQueryRs", document);
    const pugi::xml_node company = ChildNoCase(response, "CompanyRet");
    // Checked before the first assignment, so a failed query leaves the fields of an earlier one
    // as they were.
    if (!company)
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package sent no company information.");
    CompanyName = ChildNoCase(company, "CompanyName").text().get();
    // Only the children are kept, without the Address element itself, because TibqAddress adds its
    // own root when it reads them.
    Address = InnerXml(ChildNoCase(company, "Address"));
    Phone = ChildNoCase(company, "Phone").text().get();
    Fax = ChildNoCase(company, "Fax").text().get();
    Email = ChildNoCase(company, "Email").text().get();
    WebSite = ChildNoCase(company, "CompanyWebSite").text().get();
    QBResponseAggregate = OuterXml(company);
}

} // namespace torvane
