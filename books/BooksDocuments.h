#pragma once
// Estimates, sales orders and invoices added and changed, and the
// transaction query over them.
//
// An add or change writes the header fields it holds and, when it holds
// lines, replaces the lines (a change without lines keeps the stored ones).
// Totals follow the lines: the subtotal is the sum of the amounts, the tax
// the document's item sales tax rate on the lines whose tax code is taxable.
// An invoice's total moves its customer's balance. A change must name the
// edit sequence last read and raises it. An add with LinkToTxnID copies the
// source's lines when it holds none and links the two; a second document of
// the same kind linked to one source answers 810. QuantityOnSalesOrder of an
// inventory item counts the sales orders that are neither closed by hand
// nor invoiced.
//
// Handlers: BooksDocumentHandlers() (books/BooksHandlers.h).
