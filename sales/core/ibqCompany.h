#pragma once
// The kit's company object: the company information query.
#include <string>

#include "sales/core/ibqComponent.h"

namespace torvane {

class TibqCompany : public TibqComponent {
public:
    // Queries the company (CompanyQueryRq) with the connection string and
    // version; raises EibqCompany.
    void GetCompanyInfo();

    std::string CompanyName;
    // The company's address aggregate (TibqAddress reads it).
    std::string Address;
    std::string Phone;
    std::string Fax;
    std::string Email;
    std::string WebSite;
    // The whole CompanyRet of the last query.
    std::string QBResponseAggregate;

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqCompany(code, text, answerLost);
    }
};

} // namespace torvane
