#pragma once
// A sample company file in a temporary folder of its own (the application's
// home stays as the benchmark's main set it), served by the in-process
// accounting package, and work orders of many labor lines added to it
// through the application's accounting session once per line count.
#include <map>
#include <memory>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "tests/support/TestHome.h"

namespace torvane::bench {

class TBenchWorkOrders {
public:
    explicit TBenchWorkOrders(const std::string& fileName)
        : file_(folder_.Path() + fileName),
          local_(std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder())) {
        books::CreateCompanyFile(file_);
        RegisterQBLocalPackage(local_);
    }

    // The company file the application's accounting session is set up with.
    const std::string& File() const { return file_; }

    // The id of a work order of that many labor lines, added the first time.
    const std::string& Order(int lines) {
        std::string& id = orders_[lines];
        if (id.empty())
            id = AddOrder(lines);
        return id;
    }

private:
    static constexpr const char* kHollis = "80000001-1260000001";
    static constexpr const char* kLabor = "80000E11-1251000011";
    static constexpr const char* kNotTaxable = "80000002-1250000002";

    static std::string AddOrder(int lines) {
        TibqSalesOrder order;
        order.QBConnectionString = AccountingSession().GetConnectionString();
        order.CustomerId = kHollis;
        order.SetItemCount(lines);
        for (int at = 0; at < lines; ++at) {
            order.Item(at).ItemId = kLabor;
            order.Config("Items[" + std::to_string(at) + "].Quantity=1");
            order.Item(at).ItemRate = 1000 + at;
            order.Item(at).ItemAmount = 1000 + at;
            order.Item(at).ItemTaxCodeId = kNotTaxable;
            order.Item(at).ItemDescription = "Labor line " + std::to_string(at);
        }
        order.Add();
        return order.TxnId();
    }

    test::TempFolder folder_{"torvane-bench-company-"};
    std::string file_;
    std::shared_ptr<books::TBooksLocalPackage> local_;
    std::map<int, std::string> orders_;
};

} // namespace torvane::bench
