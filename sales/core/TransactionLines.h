#pragma once
// The lines of a work order, estimate or invoice as plain values, and how
// they map to the kit's document lines: which fields each kind carries, the
// quantity's text, whole cents and whole percentages for the package, and the
// qbXML version price levels need.
#include <optional>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"
#include "sales/core/TransactionKinds.h"

namespace torvane {

class TibqSalesTxn;
struct TibqTxnLine;

struct TTransactionLine {
    std::string ItemId;
    // Read only: the item's full name.
    std::string ItemName;
    std::string GroupId;
    std::string GroupName;
    std::string Description;
    // None: no quantity is sent (an item that is not counted), or the
    // document's quantity is missing or no plain number.
    std::optional<double> Quantity;
    Currency Rate;
    // Above 0: a percentage line.
    double RatePercent = 0;
    Currency Amount;
    // Work orders and invoices.
    std::string PriceLevelId;
    std::string PriceLevelName;
    // Sent only with a class name.
    std::string ClassId;
    std::string ClassName;
    std::string TaxCodeId;
    // Read only.
    std::string TaxCodeName;
    // Estimates.
    double MarkupRate = 0;
    double MarkupRatePercent = 0;
};

// The fields a kind's lines carry besides the shared ones.
struct TLineFields {
    bool PriceLevels = false;
    bool Markups = false;
};
TLineFields LineFieldsOf(TTransactionKind kind);

// One kit line as plain values (fields the kind lacks stay empty) and back.
TTransactionLine LineOfKitLine(const TibqTxnLine& line, TLineFields fields);
TibqTxnLine KitLineOf(const TTransactionLine& line, TLineFields fields);

// The document's lines in order.
std::vector<TTransactionLine> ReadTransactionLines(const TibqSalesTxn& document, TTransactionKind kind);

// Replaces the document's lines. Price levels are sent only where the kind
// has them and the package takes qbXML 4.1, which the document is then set
// to speak.
void WriteTransactionLines(TibqSalesTxn& document, TTransactionKind kind, const std::vector<TTransactionLine>& lines,
                           bool packageTakesQBXML41);

} // namespace torvane
