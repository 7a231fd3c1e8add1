/*
 * Copies customers into compact rows and makes the picker's cells from them on demand. The
 * constructor packs the texts of all customers into one string and notes where each begins;
 * FieldsAt cuts them out again as views. Both a stored row and a live customer are first brought
 * into the same TCustomerFields, so one CellOf decides what a column shows for either.
 */
#include "sales/CustomerRows.h"

#include <string_view>

#include "sales/PickerModel.h"
#include "sales/core/uCustomerEditing.h"
#include "sales/core/uQBCustomer.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The texts of a customer the tree shows, by field.
enum TCustomerField {
    // The order here must match the initializer list in FieldsOf, which fills the texts by
    // position. A field added or moved in one place only would put texts under the wrong columns.
    kIdField,
    kNameField,
    kSalesRepNameField,
    kSalesRepIdField,
    kTaxCodeNameField,
    kTaxCodeIdField,
    kTaxItemNameField,
    kTaxItemIdField,
    kTermsNameField,
    kTermsIdField,
    kParentIdField,
    kParentNameField,
    kPhoneField,
    kEmailField,
    kContactField,
    kFaxField,
    kAddr1Field,
    kAddr2Field,
    kCityField,
    kStateField,
    kPostalCodeField,
    kCardAddressField,
    kCardNumberField,
    kNameOnCardField,
    kCustomerFieldCount
};

// Checks the count alone, which also sizes the Starts array of a row; two swapped fields would
// still compile.
static_assert(kCustomerFieldCount == TCustomerRows::kTextCount);

} // namespace

// What a row of the tree is made from: views of a customer's texts and its
// numbers.
struct TCustomerFields {
    // Views own nothing: they hold only while the customer, or the rows object they were cut from,
    // lives unchanged.
    std::array<std::string_view, kCustomerFieldCount> Texts;
    TCents Balance = 0;
    bool Active = false;
    std::int32_t ExpirationMonth = 0;
    std::int32_t ExpirationYear = 0;
};

namespace {

TCustomerFields FieldsOf(const TQBCustomer& customer) {
    return {{customer.ListID,
             customer.Name,
             customer.SalesRepName,
             customer.SalesRepId,
             customer.SalesTaxCodeName,
             customer.SalesTaxCodeId,
             customer.ItemSalesTaxName,
             customer.ItemSalesTaxId,
             customer.TermsName,
             customer.TermsId,
             customer.ParentId,
             customer.ParentName,
             customer.Phone,
             customer.Email,
             customer.Contact,
             customer.Fax,
             customer.Addr1,
             customer.Addr2,
             customer.City,
             customer.State,
             customer.PostalCode,
             customer.CreditCardAddress,
             customer.CreditCardNumber,
             customer.NameOnCard},
            customer.Balance,
            customer.IsActive,
            customer.ExpirationMonth,
            customer.ExpirationYear};
}

// Makes one cell from the fields, formatting phone numbers, states and money here, so the stored
// texts stay as the cache had them.
QVariant CellOf(const TCustomerFields& customer, int column) {
    const auto text = [&](TCustomerField field) { return Q(customer.Texts[field]); };
    const auto plain = [&](TCustomerField field) { return std::string(customer.Texts[field]); };
    switch (column) {
    case TCustomerColumns::CustomerIdColumn:
        return text(kIdField);
    case TCustomerColumns::CustomerNameColumn:
        return text(kNameField);
    case TCustomerColumns::BalanceColumn:
        // The balance is held in cents: 12345 becomes 123.45 before it is formatted.
        return PickerMoneyText(customer.Balance / 100.0);
    case TCustomerColumns::SalesRepNameColumn:
        return text(kSalesRepNameField);
    case TCustomerColumns::SalesRepIdColumn:
        return text(kSalesRepIdField);
    case TCustomerColumns::TaxCodeNameColumn:
        return text(kTaxCodeNameField);
    case TCustomerColumns::TaxCodeIdColumn:
        return text(kTaxCodeIdField);
    case TCustomerColumns::TaxItemNameColumn:
        return text(kTaxItemNameField);
    case TCustomerColumns::TaxItemIdColumn:
        return text(kTaxItemIdField);
    case TCustomerColumns::TermsNameColumn:
        return text(kTermsNameField);
    case TCustomerColumns::TermsIdColumn:
        return text(kTermsIdField);
    case TCustomerColumns::ParentIdColumn:
        return text(kParentIdField);
    case TCustomerColumns::ParentNameColumn:
        return text(kParentNameField);
    case TCustomerColumns::ActiveColumn:
        return customer.Active;
    case TCustomerColumns::PhoneColumn:
        return Q(FormatPhoneNumber(plain(kPhoneField)));
    case TCustomerColumns::EmailColumn:
        return text(kEmailField);
    case TCustomerColumns::ContactNameColumn:
        return text(kContactField);
    case TCustomerColumns::FaxColumn:
        return Q(FormatPhoneNumber(plain(kFaxField)));
    case TCustomerColumns::BillingAddress1Column:
        return text(kAddr1Field);
    case TCustomerColumns::BillingAddress2Column:
        return text(kAddr2Field);
    case TCustomerColumns::BillingCityColumn:
        return text(kCityField);
    case TCustomerColumns::BillingStateColumn:
        return Q(FormatStateName(plain(kStateField)));
    case TCustomerColumns::BillingPostalCodeColumn:
        return text(kPostalCodeField);
    case TCustomerColumns::CCAddress1Column:
    case TCustomerColumns::CCAddress2Column:
    case TCustomerColumns::CCCityColumn:
    case TCustomerColumns::CCStateColumn:
    case TCustomerColumns::CCPostalCodeColumn:
    // The card columns share one stored text, which is parsed for each cell asked for. The first
    // address column takes Line2 of the result and the second Line3.
    case TCustomerColumns::CCCountryColumn: {
        // A card address the package holds as plain text leaves these empty.
        const auto cardAddress = ReadAddressAggregate(plain(kCardAddressField));
        if (!cardAddress)
            return {};
        switch (column) {
        case TCustomerColumns::CCAddress1Column:
            return Q(cardAddress->Line2);
        case TCustomerColumns::CCAddress2Column:
            return Q(cardAddress->Line3);
        case TCustomerColumns::CCCityColumn:
            return Q(cardAddress->City);
        case TCustomerColumns::CCStateColumn:
            return Q(FormatStateName(cardAddress->State));
        case TCustomerColumns::CCPostalCodeColumn:
            return Q(cardAddress->PostalCode);
        default:
            return Q(cardAddress->Country);
        }
    }
    case TCustomerColumns::CCNumberColumn:
        // The row stores the full number, but the cell carries only its mask.
        return Q(MaskCardNumber(plain(kCardNumberField)));
    case TCustomerColumns::CCExpMonthColumn:
        return customer.ExpirationMonth;
    case TCustomerColumns::CCExpYearColumn:
        return customer.ExpirationYear;
    case TCustomerColumns::NameOnCardColumn:
        return text(kNameOnCardField);
    // Columns that have no stored field, such as NotesColumn or CCLimitColumn, give an empty cell.
    default:
        return {};
    }
}

} // namespace

// Goes over the customers twice: first to add up the text lengths so the block is allocated once,
// then to copy. Nothing refers to the customers afterwards, but the pointers must not be null.
TCustomerRows::TCustomerRows(const std::vector<TQBCustomer*>& customers) {
    std::size_t length = 0;
    for (const TQBCustomer* customer : customers)
        for (const std::string_view field : FieldsOf(*customer).Texts)
            length += field.size();
    texts_.reserve(length);
    rows_.reserve(customers.size());
    ids_.reserve(customers.size());
    parentIds_.reserve(customers.size());
    for (const TQBCustomer* customer : customers) {
        const TCustomerFields fields = FieldsOf(*customer);
        TRow row{{}, fields.Balance, fields.Active, fields.ExpirationMonth, fields.ExpirationYear};
        for (int field = 0; field < kCustomerFieldCount; ++field) {
            // Starts holds offsets, not pointers, so they stay right wherever the block lies in
            // memory. For a first customer with the ID "A1" and the name "Smith", the first three
            // are 0, 2 and 7.
            row.Starts[field] = texts_.size();
            texts_.append(fields.Texts[field]);
        }
        // One entry more than there are fields marks the end of the last text, so every length is
        // the difference of two neighbours and an empty text simply has equal ones.
        row.Starts[kCustomerFieldCount] = texts_.size();
        rows_.push_back(row);
        // The IDs are also kept as strings of their own because IdOf and ParentIdOf return
        // references to std::string, which the block cannot supply.
        ids_.push_back(customer->ListID);
        parentIds_.push_back(customer->ParentId);
    }
}

// Reverses the packing done by the constructor. The entry must lie between 0 and Count() - 1, as
// the index is not checked, and the result must not outlive this object.
TCustomerFields TCustomerRows::FieldsAt(int entry) const {
    const TRow& row = rows_[static_cast<std::size_t>(entry)];
    TCustomerFields fields{{}, row.Balance, row.Active, row.ExpirationMonth, row.ExpirationYear};
    // substr on a string_view gives a view into the block; on the std::string itself it would give
    // a temporary and leave the field dangling.
    const std::string_view texts = texts_;
    for (int field = 0; field < kCustomerFieldCount; ++field)
        fields.Texts[field] = texts.substr(row.Starts[field], row.Starts[field + 1] - row.Starts[field]);
    return fields;
}

// The qualified name is needed because the member CellOf hides the free function of the same name.
QVariant TCustomerRows::CellOf(int entry, int column) const { return torvane::CellOf(FieldsAt(entry), column); }

// Each cell's position in the list is its column number, so columns without a value still get an
// empty entry.
QList<QVariant> CustomerCells(const TQBCustomer& customer) {
    QList<QVariant> cells;
    cells.reserve(TCustomerColumns::ColumnCount);
    for (int column = 0; column < TCustomerColumns::ColumnCount; ++column)
        cells.append(CellOf(FieldsOf(customer), column));
    return cells;
}

// The rows hold copies and are shared as const, so the customers passed in need to live only until
// this returns.
TPreparedPickerRows PrepareCustomerRows(const std::vector<TQBCustomer*>& customers) {
    return PreparePickerRows(std::make_shared<const TCustomerRows>(customers), true);
}

} // namespace torvane
