#pragma once
// What the print forms read of the accounting session: the connection, the
// company and a customer.
#include <string>

namespace torvane {

class TibqCompany;
class TibqCustomer;

// What printing reads of the accounting session.
class IPrintAccounting {
public:
    virtual ~IPrintAccounting() = default;
    virtual std::string ConnectionString() = 0;
    // The company information, read again when it is old.
    virtual const TibqCompany& Company() = 0;
    // The customer from the cache when it holds it, else from the package.
    virtual void LoadCustomer(const std::string& listId, TibqCustomer& customer) = 0;
};

// IPrintAccounting over a session offering GetConnectionString, GetCompany
// and LoadCustomerObject.
template <class Session> class TPrintAccountingOf final : public IPrintAccounting {
public:
    explicit TPrintAccountingOf(Session& session) : session_(session) {}
    std::string ConnectionString() override { return session_.GetConnectionString(); }
    const TibqCompany& Company() override { return session_.GetCompany(); }
    void LoadCustomer(const std::string& listId, TibqCustomer& customer) override {
        session_.LoadCustomerObject(listId, customer);
    }

private:
    Session& session_;
};

} // namespace torvane
