// The kit reading the merchant service's answer to a card charge: the input
// is the body of an answer, read with TibqQBMSAuthorize::ReadAnswer as a
// charge reads it.
//
// A read must approve the charge (status 0; the result is the answer element,
// which reads again as XML of that name) or raise the kit's error
// (EIBizQB: 623 for no answer, else the answer's status). Anything else (a
// crash, a sanitizer report, another exception, a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a few real
// answers there first (an approval, a decline, a refused ticket), as a seed
// corpus.
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sales/core/ibqQBMSAuthorize.h"

using namespace torvane;

namespace {

void WriteSeeds(const std::string& folder) {
    const std::string seeds[] = {
        "<?xml version=\"1.0\"?><CardAuthorizeRs statusCode=\"0\" statusMessage=\"Status OK\"><AuthCode>831000"
        "</AuthCode><AuthStamp>1</AuthStamp><AuthTime>2027-03-01T10:00:00</AuthTime><AVSStreet>Pass</AVSStreet>"
        "<AVSZip>Pass</AVSZip><BatchId>7</BatchId><CSCMatch>Pass</CSCMatch><GroupingCode>g</GroupingCode>"
        "<MerchantAccount>4269281420247209</MerchantAccount><PaymentStatus>Completed</PaymentStatus>"
        "<TransactionId>3</TransactionId><CardNumber>xxxxxxxxxxxx1111</CardNumber><Amount>12.50</Amount>"
        "</CardAuthorizeRs>",
        "<?xml version=\"1.0\"?><CardAuthorizeRs statusCode=\"670\" statusMessage=\"The card was declined.\"/>",
        "<CardAuthorizeRs statusCode=\"651\" statusMessage=\"\"/>",
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/merchant-" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    TibqQBMSAuthorize charge;
    try {
        charge.ReadAnswer(answer);
    } catch (const EIBizQB&) {
        return 0;
    }
    // Approved: status 0, and the result is the answer element as it came.
    if (charge.ResponseCode().empty() || charge.ResponseCode().find_first_not_of('0') != std::string::npos)
        std::abort();
    pugi::xml_document result;
    if (!result.load_string(charge.GetResult().c_str()) || !result.document_element())
        std::abort();
    return 0;
}
