#pragma once
// The accounting kit's errors: EIBizQB carries a numeric code and a message
// that begins with the code and a colon ("751: ..."), so handlers that look
// for a code text in the message find it. Each kit component raises its own
// class.
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

class EIBizQB : public Exception {
public:
    EIBizQB(int code, const std::string& text);
    int Code() const { return code_; }
    // The message without the leading code.
    const std::string& Text() const { return text_; }

private:
    int code_;
    std::string text_;
};

class EibqCompany : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqObjSearch : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqQBObject : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqAddress : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqCustomer : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqEmployee : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqSalesOrder : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqInvoice : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqEstimate : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};
class EibqReceivePayment : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};

// The kit's own codes (the package's status codes travel unchanged; see
// docs/accounting.md).
namespace ibq_codes {
inline constexpr int kBadConnectionString = 600;
inline constexpr int kBadArgument = 601;
inline constexpr int kPackageUnreachable = 620;
inline constexpr int kCredentialsRefused = 621;
inline constexpr int kSecureConnectionFailed = 622;
inline constexpr int kUnreadableAnswer = 623;
// A customer without a name; a read by id that found nothing.
inline constexpr int kNoName = 201;
inline constexpr int kNotFound = 702;
} // namespace ibq_codes

} // namespace torvane
