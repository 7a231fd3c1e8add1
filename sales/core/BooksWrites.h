#pragma once
// What one of the desk's own saves changed in the books, and how every open
// list and picker comes to show it without a refresh by hand: the customers
// the save changed are read again from the books (never worked out here
// from what was sent), and the save itself is announced so that the lists
// of documents and payments read the books again.
#include <string>
#include <vector>

#include "sales/core/TransactionKinds.h"

namespace torvane {

struct TCustomerStore;

struct TBooksWrite {
    enum class TKind { Customer, Document, Payment };
    TKind Kind = TKind::Customer;
    // The document saved (Document only).
    std::string TxnId;
    TTransactionKind DocumentKind = TTransactionKind::Invoice;
    // The customers whose record or balance the save changed.
    std::vector<std::string> CustomerIds;
};

// Each customer of the write that the store's cache holds (every one when
// there is no cache) is read again from the books, its cached copy replaced
// and announced as changed (kMsgCustomerChanged with the kit customer read),
// so that every customer list and picker refills its row; then the write is
// announced (kMsgBooksWritten). A customer that cannot be read again keeps
// what it showed: the save stands all the same.
void ShowBooksWrite(const TCustomerStore& store, const TBooksWrite& write);

} // namespace torvane
