#pragma once
// Received payments found by customer, reference number or date range
// through a raw ReceivePaymentQueryRq (its answer read as it arrives, in
// pages only when the package refuses the whole answer and can page,
// QBPagedQuery.h), each with its card
// data and the invoices it was applied to. The same records carry a payment the
// apply-payments frame has just saved. The list is refilled in place by
// every Populate.
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"
#include "sales/core/uQBCCCharge.h"

namespace torvane {

class TQBConnection;

// One invoice a payment was applied to.
class TQBInvoicePayment {
public:
    // The invoice's balance before this payment.
    Currency AmountDue;
    TDateTime TxnDate = 0;
    // The invoice total (set by the apply-payments frame).
    Currency OriginalAmount;
    // The part of the payment applied to the invoice.
    Currency Amount;
    std::string RefNumber;
    std::string TxnID;
};

class TQBInvoicePaymentList {
public:
    TQBInvoicePayment* AddEntry();
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBInvoicePayment* GetItem(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<TQBInvoicePayment>> items_;
};

class TQBReceivedPayment {
public:
    // The sum of the applied entries' AmountDue.
    Currency AmountDue;
    Currency TotalAmount;
    // The card used; its Amount is TotalAmount (0 without card data).
    TQBCCCharge Card;
    // Set by the apply-payments frame only.
    bool KeepAsCredit = false;
    Currency CustomerBalance;
    std::string CustomerListID;
    std::string CustomerFullName;
    TQBInvoicePaymentList AppliedTo;
    std::string PaymentMethodName;
    std::string PaymentMethodListID;
    std::string Memo;
    TDateTime TxnDate = 0;
    std::string TxnID;
    std::string RefNumber;
};

class TQBReceivedPaymentList {
public:
    void SetConnection(TQBConnection* connection) { connection_ = connection; }
    void Clear() { items_.clear(); }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBReceivedPayment* GetItem(std::int32_t index) const;
    TQBReceivedPayment* AddPayment();
    // nullptr when empty.
    TQBReceivedPayment* GetLast() const { return items_.empty() ? nullptr : items_.back().get(); }

    // Clears the list, then queries by reference number, else customer full
    // name, else the dates (0: not given), under qbXML 4.1 when the package
    // accepts it, else 3.0. Kit errors reach the caller with the list
    // empty; a non-numeric amount or expiry in the answer raises
    // EConvertError and the payments read so far stay.
    void Populate(const std::string& customerFullName, const std::string& refNumber, TDateTime fromDate,
                  TDateTime toDate);
    // Populate without the wait cursor: the read of a worker thread, on a
    // list and a connection of its own.
    void Query(const std::string& customerFullName, const std::string& refNumber, TDateTime fromDate, TDateTime toDate);
    // Takes the payments of other (a worker's read) in place of its own.
    void TakeItems(TQBReceivedPaymentList& other) { items_ = std::move(other.items_); }

    // The request text Populate sends (the element list only under 4.1).
    static std::string RequestText(const std::string& customerFullName, const std::string& refNumber,
                                   TDateTime fromDate, TDateTime toDate, bool version41);
    // Adds the payments of a response text (EQBXMLReadError when it is no
    // XML).
    void ReadResponse(const std::string& response);
    // Adds the payments among parent's children (a slice of an answer's
    // records).
    void ReadRecords(const pugi::xml_node& parent);

private:
    void ReadPayment(const pugi::xml_node& ret);

    TQBConnection* connection_ = nullptr;
    std::vector<std::unique_ptr<TQBReceivedPayment>> items_;
};

} // namespace torvane
