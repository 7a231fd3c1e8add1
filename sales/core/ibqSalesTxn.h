#pragma once
// What the kit's sales order, invoice and estimate share: the header fields
// and lines of one document, read by its TxnID, added or updated, or loaded
// from its Ret aggregate. Money is in whole cents.
//
// Configuration entries (Config): "ClassId", "ClassName",
// "CustomerSalesTaxId", "CustomerSalesTaxName", "EditSequence" and
// "Items[n].Quantity" read by name; "ClassId=", "CustomerSalesTaxId=" and
// "Items[n].Quantity=" set.
//
// An update sends only what differs from the document as last read (or
// answered): a field left as read, the ship-to read from the customer
// included, stays as the package keeps it. The lines go only when
// ItemCount() is above 0 and they differ from those read (they replace the
// stored ones); with no lines the stored lines stay.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "sales/core/Cents.h"
#include "sales/core/ibqComponent.h"

namespace torvane {

struct TibqTxnLine {
    std::string ItemId;
    // Read only: the item's full name.
    std::string ItemName;
    std::string ItemGroupId;
    std::string ItemGroupName;
    std::string ItemDescription;
    // The quantity as text ("Items[n].Quantity"); empty: none.
    std::string Quantity;
    TCents ItemRate = 0;
    std::int32_t ItemRatePercent = 0;
    TCents ItemAmount = 0;
    // Sales orders and invoices.
    std::string ItemPriceLevelId;
    std::string ItemPriceLevelName;
    std::string ItemClassId;
    std::string ItemClassName;
    std::string ItemTaxCodeId;
    std::string ItemTaxCodeName;
    // Estimates.
    std::int32_t ItemMarkupRate = 0;
    std::int32_t ItemMarkupRatePercent = 0;
};

struct TibqLinkedTxn {
    std::string TxnID;
    std::string TxnType;
    std::string RefNumber;
};

struct TibqSalesTxnFields {
    std::string RefNumber;
    // References: the id is written, the name read.
    std::string CustomerId, CustomerName;
    std::string TermsId, TermsName;
    std::string SalesRepId, SalesRepName;
    std::string CustomerMessageId, CustomerMessageName;
    std::string TaxItemId, TaxItemName;
    // "yyyy-mm-dd"; empty: none (an added document is dated today).
    std::string TransactionDate;
    std::string DueDate;
    // Sales orders and invoices: when, how and where the goods go.
    std::string ShipDate;
    std::string ShipMethodId, ShipMethodName;
    std::string PONumber;
    // Address aggregates (TibqAddress); the shipping one of sales orders and
    // invoices.
    std::string BillingAddress;
    std::string ShippingAddress;
    std::string Memo;
    // Read only.
    TCents Subtotal = 0;
    TCents SalesTaxTotal = 0;
    // Read only; filled when IncludeLinkedTxns was set for the read.
    std::vector<TibqLinkedTxn> LinkedTxns;
    std::vector<TibqTxnLine> Items;
};

// Whether two lines send the same (the read-only names aside).
bool SameTxnLine(const TibqTxnLine& a, const TibqTxnLine& b);
bool SameTxnLines(const std::vector<TibqTxnLine>& a, const std::vector<TibqTxnLine>& b);

class TibqSalesTxn : public TibqComponent, public TibqSalesTxnFields {
public:
    // A read also asks for the documents linked to this one.
    bool IncludeLinkedTxns = false;

    const std::string& TxnId() const { return kit_.TxnId; }

    int ItemCount() const { return static_cast<int>(Items.size()); }
    // Lines beyond the count are dropped, new ones are empty.
    void SetItemCount(int count);
    // Line Index; 601 outside 0 to ItemCount() - 1.
    TibqTxnLine& Item(int Index);

    // Reads the document with that TxnID; 702 when there is none.
    void GetByTxnId(const std::string& txnId);
    // Adds the document from the fields; the answer replaces them.
    void Add();
    // Updates the document TxnId() names with the edit sequence last read.
    void Update();

    std::string Config(const std::string& entry);

    const std::string& QBResponseAggregate() const { return aggregate_; }
    // Replaces every field (601 for text that is no readable Ret).
    void SetQBResponseAggregate(const std::string& aggregate);

protected:
    // "SalesOrder", "Invoice", "Estimate".
    virtual const char* TxnName() const = 0;
    // The shipping fields: ship date, method and address.
    virtual bool HasShipDate() const { return true; }
    virtual bool HasPriceLevels() const { return true; }
    virtual bool HasMarkups() const { return false; }
    // The kind's own header fields: written after the shared ones, read
    // (assigning nothing until all are read) before them.
    virtual std::string KindFields(bool /*add*/) const { return {}; }
    virtual void ReadKindFields(const pugi::xml_node& /*ret*/) {}

private:
    std::string Fields(bool add) const;
    std::string Line(const TibqTxnLine& line, bool add) const;
    void Load(const std::string& aggregate, int failureCode);
    // The line a "Items[n].Quantity" entry names, or nullptr.
    TibqTxnLine* QuantityLine(const std::string& name);

    // What the configuration entries and TxnId() reach.
    struct TKitValues {
        std::string TxnId, EditSequence, ClassId, ClassName, CustomerTaxId, CustomerTaxName;
    };
    TKitValues kit_;
    std::string aggregate_;
    // The document as last read: what an update compares with.
    struct TRead {
        TibqSalesTxnFields Fields;
        TKitValues Kit;
        std::string KindFields;
    };
    TRead read_;
};

} // namespace torvane
