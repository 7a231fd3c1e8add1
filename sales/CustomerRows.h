#pragma once
// The customer picker's rows: copies of a letter's customers, the texts the
// tree shows in one block (a copy, so a refill of the cache while the tree
// shows them frees nothing the tree reads; one block, so thousands of
// customers copy in a few milliseconds), each cell made only when the tree,
// its sort or its search asks for it. Made from the customers alone, so on
// any thread that may read them.
#include <QList>
#include <QVariant>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sales/PickerLayout.h"
#include "sales/PickerRows.h"
#include "sales/core/Cents.h"

namespace torvane {

class TQBCustomer;
struct TCustomerFields;

// The picker's columns.
struct TCustomerColumns {
    enum TColumn {
        CustomerIdColumn,
        CustomerNameColumn,
        BalanceColumn,
        SalesRepNameColumn,
        SalesRepIdColumn,
        TaxCodeNameColumn,
        TaxCodeIdColumn,
        TaxItemNameColumn,
        TaxItemIdColumn,
        TermsNameColumn,
        TermsIdColumn,
        ParentIdColumn,
        ParentNameColumn,
        ActiveColumn,
        AccountNumberColumn,
        CompanyNameColumn,
        CustomerTypeIdColumn,
        CustomerTypeNameColumn,
        NotesColumn,
        ResaleNumberColumn,
        PhoneColumn,
        EmailColumn,
        ContactNameColumn,
        FaxColumn,
        AltContactNameColumn,
        AltPhoneColumn,
        ShippingAddress1Column,
        ShippingAddress2Column,
        ShippingCityColumn,
        ShippingStateColumn,
        ShippingPostalCodeColumn,
        ShippingCountryColumn,
        BillingAddress1Column,
        BillingAddress2Column,
        BillingCityColumn,
        BillingStateColumn,
        BillingPostalCodeColumn,
        BillingCountryColumn,
        CCAddress1Column,
        CCAddress2Column,
        CCCityColumn,
        CCStateColumn,
        CCPostalCodeColumn,
        CCCountryColumn,
        CCNumberColumn,
        CCExpMonthColumn,
        CCExpYearColumn,
        NameOnCardColumn,
        CCLimitColumn,
        ColumnCount
    };
};

class TCustomerRows : public TPickerRows {
public:
    explicit TCustomerRows(const std::vector<TQBCustomer*>& customers);
    int Count() const override { return static_cast<int>(rows_.size()); }
    const std::string& IdOf(int entry) const override { return ids_[static_cast<std::size_t>(entry)]; }
    const std::string& ParentIdOf(int entry) const override { return parentIds_[static_cast<std::size_t>(entry)]; }
    QVariant CellOf(int entry, int column) const override;

    // The texts kept of a customer.
    static constexpr int kTextCount = 24;

private:
    struct TRow {
        std::array<std::size_t, kTextCount + 1> Starts;
        TCents Balance;
        bool Active;
        std::int32_t ExpirationMonth;
        std::int32_t ExpirationYear;
    };
    TCustomerFields FieldsAt(int entry) const;

    std::string texts_;
    std::vector<TRow> rows_;
    std::vector<std::string> ids_;
    std::vector<std::string> parentIds_;
};

// The cells of one customer's row, made at once (a row set or appended).
QList<QVariant> CustomerCells(const TQBCustomer& customer);

// A letter's customers as the tree lays them out (jobs under customers).
TPreparedPickerRows PrepareCustomerRows(const std::vector<TQBCustomer*>& customers);

} // namespace torvane
