// The transaction header frame loading a work order of 10, 100 and 500 lines
// from the in-process accounting package, and saving it back: time per load
// and per save, fitted complexity over the line counts. The lines pass
// through a holder that keeps what was loaded and writes it back.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "sales/TransactionItems.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/fScheduledTransaction.h"
#include "scheduling/core/SalesAccounting.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

namespace torvane::bench {
namespace {

constexpr const char* kHollis = "80000001-1260000001";
constexpr const char* kLabor = "80000E11-1251000011";
constexpr const char* kNotTaxable = "80000002-1250000002";

// The lines as loaded, written back unchanged.
class TKeptLines : public ITransactionItems {
public:
    QWidget* Widget() override { return new QLabel; }
    Currency GetSubtotal() override { return {}; }
    Currency GetTaxableSubtotal() override { return {}; }
    int GetItemCount() override { return static_cast<int>(lines_.size()); }
    void SetDefaultClassId(const std::string&) override {}
    void SetCustomerTaxCode(const std::string&) override {}
    void SetReadOnly(bool) override {}
    void SetSuppressStockWarning(bool) override {}
    void SetChangeHandler(std::function<void()>) override {}
    void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind) override { lines_ = lines; }
    std::vector<TTransactionLine> Lines() override { return lines_; }

private:
    std::vector<TTransactionLine> lines_;
};

// The door the frame reaches the package through: the connection and the
// lists, each filled from the package on its first refill.
class TBenchAccounting : public ISalesAccounting {
public:
    TBenchAccounting() {
        messages_.SetConnection(&Connection);
        items_.SetConnection(&Connection);
        classes_.SetConnection(&Connection);
        reps_.SetConnection(&Connection);
        taxCodes_.SetConnection(&Connection);
        taxes_.SetConnection(&Connection);
        methods_.SetConnection(&Connection);
        types_.SetConnection(&Connection);
        dated_.SetConnection(&Connection);
        standard_.SetConnection(&Connection);
        ships_.SetConnection(&Connection);
    }

    TQBConnection Connection;
    TQBConnection& GetQBConnection() override { return Connection; }
    std::string GetConnectionString() override { return Connection.ConnectionString(); }
    std::string FormatScheduleMemo(const TSchedulerEvent&) override { return {}; }
    void AddLinkedTransaction(const hvLinkedTransaction&, const hvLinkedTransaction&) override {}
    TQBCustomerMessageList* GetCustomerMessages() override { return &messages_; }
    void PopulateCustomerMessages() override { messages_.Populate(); }
    // Loading and saving documents reads no company and charges no card.
    TibqCompany& GetCompany() override { throw std::logic_error("the benchmark reads no company"); }
    void LoadCustomerObject(const std::string&, TibqCustomer&) override {}
    TQBCCAuthorize& GetCardAuthorizer() override { throw std::logic_error("the benchmark charges no card"); }
    void SaveCustomerCard(const std::string&, const TQBCCCharge&) override {}
    TQBCustomerCacheList* GetCustomerCache() override { return nullptr; }
    TQBCustomerCache* PopulateCustomers(const std::string&) override { return nullptr; }
    TQBCustomerCache* PopulateCustomerRange(const std::string&, const std::string&) override { return nullptr; }
    TQBInventoryItemList* GetInventoryItems() override { return &items_; }
    void PopulateInventoryItems() override { items_.Populate(false); }
    TQBInventoryGroup* FindInventoryGroup(const std::string&) override { return nullptr; }
    TQBClassList* GetClasses() override { return &classes_; }
    void PopulateClasses() override { classes_.Populate(); }
    TQBSalesRepList* GetSalesReps() override { return &reps_; }
    void PopulateSalesReps() override { reps_.Populate(); }
    TQBSalesTaxCodeList* GetSalesTaxCodes() override { return &taxCodes_; }
    void PopulateSalesTaxCodes() override { taxCodes_.Populate(); }
    TQBItemSalesTaxList* GetItemSalesTaxes() override { return &taxes_; }
    void PopulateItemSalesTaxes() override { taxes_.Populate(); }
    TQBPaymentMethodList* GetPaymentMethods() override { return &methods_; }
    void PopulatePaymentMethods() override { methods_.Populate(); }
    TQBPriceLevelList* GetPriceLevels() override { return nullptr; }
    void PopulatePriceLevels() override {}
    TQBCustomerTypeList* GetCustomerTypes() override { return &types_; }
    void PopulateCustomerTypes() override { types_.Populate(); }
    TQBDateDrivenTermList* GetDateDrivenTerms() override { return &dated_; }
    void PopulateDateDrivenTerms() override { dated_.Populate(); }
    TQBStandardTermList* GetStandardTerms() override { return &standard_; }
    void PopulateStandardTerms() override { standard_.Populate(); }
    TQBShipMethodList* GetShipMethods() override { return &ships_; }
    void PopulateShipMethods() override { ships_.Populate(); }
    TQBSalesOrderList* GetSalesOrders() override { return nullptr; }
    void PopulateSalesOrders(TDateTime, TDateTime) override {}
    std::string GetUpcQBProduct(const std::string&) override { return {}; }
    const hvEmployeeArray& GetAppointmentInstallers() override { return installers_; }
    TQBTransactionList* GetTransactions() override { return nullptr; }
    TQBReceivedPaymentList* GetReceivedPayments() override { return nullptr; }

private:
    hvEmployeeArray installers_;
    TQBCustomerMessageList messages_;
    TQBInventoryItemList items_;
    TQBClassList classes_;
    TQBSalesRepList reps_;
    TQBSalesTaxCodeList taxCodes_;
    TQBItemSalesTaxList taxes_;
    TQBPaymentMethodList methods_;
    TQBCustomerTypeList types_;
    TQBDateDrivenTermList dated_;
    TQBStandardTermList standard_;
    TQBShipMethodList ships_;
};

struct TBenchCompany {
    test::TestHome Home;
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
    TBenchAccounting Accounting;
    std::map<int, std::string> Orders;

    TBenchCompany() {
        File = Home.Path() + "Header.qbw";
        books::CreateCompanyFile(File);
        Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        RegisterQBLocalPackage(Local);
        Accounting.Connection.SetConnectionString("ApplicationName = \"Bench\" CompanyFile = \"" + File +
                                                  "\" DelayAfterClose = \"1000\"");
        Accounting.Connection.SupportsQBXML60(); // probed once, outside the measurements
        Accounting.Connection.SupportsQBXML30();
        RegisterSalesAccounting([this] { return &Accounting; });
    }

    // A work order of that many labor lines.
    const std::string& Order(int lines) {
        std::string& id = Orders[lines];
        if (id.empty()) {
            TibqSalesOrder order;
            order.QBConnectionString = Accounting.Connection.ConnectionString();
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
            id = order.TxnId();
        }
        return id;
    }
};

TBenchCompany& Company() {
    static TBenchCompany company;
    return company;
}

std::unique_ptr<TScheduledTransactionFrame> NewFrame() {
    auto frame = std::make_unique<TScheduledTransactionFrame>();
    frame->SetTransactionItems(std::make_unique<TKeptLines>());
    frame->SetWorkOrderOnly(true);
    return frame;
}

void BM_LoadWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    auto frame = NewFrame();
    for (auto _ : state)
        frame->PopulateFromWorkOrderId(id);
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveWorkOrder(benchmark::State& state) {
    const std::string id = Company().Order(static_cast<int>(state.range(0)));
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(id);
    for (auto _ : state)
        frame->SaveToEvent(nullptr, false);
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_LoadWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(torvane::bench::BM_SaveWorkOrder)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
