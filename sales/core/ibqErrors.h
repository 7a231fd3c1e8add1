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
    EIBizQB(int code, const std::string& text, bool answerLost = false);
    TQBStatusCode Code() const { return static_cast<TQBStatusCode>(code_); }
    // The message without the leading code.
    const std::string& Text() const { return text_; }
    // Of an exchange without an answer (620): the request reached the
    // package and its answer was lost or late, so the package may have acted
    // on it; false when nothing was sent.
    bool AnswerLost() const { return answerLost_; }

private:
    int code_;
    std::string text_;
    bool answerLost_;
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
