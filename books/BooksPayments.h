#pragma once
// Received payments added and queried. A payment applied to invoices lowers
// each one's balance (and raises its applied amount) by what was applied to
// it; an application above an invoice's balance, to another customer's
// invoice or beyond the payment's total is refused. The payment lowers its
// customer's balance by its total. A payment keeps only the last four
// digits of a card number.
//
// Handlers: BooksPaymentHandlers() (books/BooksHandlers.h).
