#pragma once
// The kit's employee: one employee read from an EmployeeRet aggregate (the
// result of an object search).
#include <string>

#include "sales/core/ibqComponent.h"

namespace torvane {

class TibqEmployee : public TibqComponent {
public:
    std::string EmployeeId;
    std::string Name;
    std::string Phone;

    const std::string& QBResponseAggregate() const { return aggregate_; }
    // Replaces the fields; EibqEmployee 601 for text that is not well-formed.
    void SetQBResponseAggregate(const std::string& aggregate);

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqEmployee(code, text, answerLost);
    }

private:
    std::string aggregate_;
};

} // namespace torvane
