#pragma once
// The estimates, sales orders (shown as work orders) and invoices found by
// reference number, customer or date range through a raw TransactionQueryRq.
// The list is refilled in place by every Populate.
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"

namespace torvane {

class TQBConnection;

// One row of a transaction query.
class TQBTransaction {
public:
    Currency Amount;
    std::string EntityListID;
    std::string EntityFullName;
    std::string Memo;
    std::string RefNumber;
    TDateTime TxnDate = 0;
    std::string TxnID;
    // "Work Order" for a sales order.
    std::string TxnType;
};

class TQBTransactionList {
public:
    // Kinds for Populate; any other value lists all three.
    static constexpr int kEstimates = 1;
    static constexpr int kSalesOrders = 2;
    static constexpr int kInvoices = 3;

    void SetConnection(TQBConnection* connection) { connection_ = connection; }
    void Clear() { items_.clear(); }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBTransaction* GetItem(std::int32_t index) const;

    // Clears the list, then queries by reference number, else customer full
    // name, else the dates (0: not given). Kit errors reach the caller with
    // the list empty; a non-numeric amount or unreadable date in the answer
    // raises EConvertError and the rows read so far stay.
    void Populate(int transactionType, const std::string& customerFullName, TDateTime fromDate, TDateTime toDate,
                  const std::string& refNumber);
    // Populate without the wait cursor: the read of a worker thread, on a
    // list and a connection of its own.
    void Query(int transactionType, const std::string& customerFullName, TDateTime fromDate, TDateTime toDate,
               const std::string& refNumber);

    // The request text Populate sends.
    static std::string RequestText(int transactionType, const std::string& customerFullName, TDateTime fromDate,
                                   TDateTime toDate, const std::string& refNumber);
    // Adds the rows of a response text (EQBXMLReadError when it is no XML).
    void ReadResponse(const std::string& response);
    // Adds the rows among parent's children (a slice of an answer's
    // records).
    void ReadRecords(const pugi::xml_node& parent);

private:
    void ReadTransaction(const pugi::xml_node& ret);

    TQBConnection* connection_ = nullptr;
    std::vector<std::unique_ptr<TQBTransaction>> items_;
};

} // namespace torvane
