#pragma once
// The accounting kit's errors: EIBizQB carries a status code (handlers
// compare Code(), never the message) and a message that begins with the code
// and a colon ("751: ..."), as the error report shows it. Each kit component
// raises its own class.
#include <string>

#include "platform/SysUtils.h"
#include "sales/core/QBStatusCodes.h"

namespace torvane {

class EIBizQB : public Exception {
public:
    EIBizQB(int code, const std::string& text);
    TQBStatusCode Code() const { return static_cast<TQBStatusCode>(code_); }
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

} // namespace torvane
