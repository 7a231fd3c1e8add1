/*
 * Converts sales document lines between the kit's form, with money in whole cents and quantity as
 * text, and plain values with Currency and an optional quantity. Reading and writing both start
 * from LineFieldsOf, whose flags tell the line converters which kind-specific fields to touch.
 * Writing first narrows those flags by what the package takes, then rebuilds the document's list
 * from nothing. A trip out and back is not exact: the item name and tax code name are read but not
 * written, and percentages are sent whole.
 */
#include "TransactionLines.h"

#include <cstdio>

#include "sales/core/LineItemAmounts.h"
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

namespace {

using TKitAmount = decltype(TibqTxnLine::ItemAmount);
using TKitWhole = decltype(TibqTxnLine::ItemRatePercent);

TKitAmount KitCents(Currency value) { return static_cast<TKitAmount>(ToKitCents(value)); }

// The raw value counts ten-thousandths, so 1234 cents becomes 123400, which is 12.34. The cast
// comes before the multiplication so that the product is computed in 64 bits.
Currency CurrencyOfKitCents(TKitAmount cents) { return Currency::FromRaw(static_cast<std::int64_t>(cents) * 100); }

// A fraction is lost here: a markup of 7.25 percent is sent as 7.
TKitWhole KitWhole(double value) { return static_cast<TKitWhole>(RoundHalfEven(value)); }

// The package's quantity: two decimals of the quantity rounded as cents are.
std::string QuantityText(double quantity) {
    char text[64];
    // A quantity of 2.5 becomes 250 hundredths and then "2.50".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ToKitCents(Currency::FromDouble(quantity))) / 100.0);
    return text;
}

std::optional<double> QuantityOfText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const auto parsed = ParseRateText(text);
    // A text that parses as a percentage gives no quantity rather than its bare number.
    if (!parsed || parsed->IsPercent)
        return std::nullopt;
    return parsed->Value;
}

} // namespace

TLineFields LineFieldsOf(TTransactionKind kind) {
    // The braces follow the member order, PriceLevels and then Markups, so reordering TLineFields
    // would silently swap the two.
    if (kind == TTransactionKind::Estimate)
        return {false, true};
    return {true, false};
}

TTransactionLine LineOfKitLine(const TibqTxnLine& line, TLineFields fields) {
    TTransactionLine plain;
    plain.ItemId = line.ItemId;
    plain.ItemName = line.ItemName;
    plain.GroupId = line.ItemGroupId;
    plain.GroupName = line.ItemGroupName;
    plain.Description = line.ItemDescription;
    plain.Quantity = QuantityOfText(line.Quantity);
    plain.Rate = CurrencyOfKitCents(line.ItemRate);
    plain.RatePercent = line.ItemRatePercent;
    plain.Amount = CurrencyOfKitCents(line.ItemAmount);
    if (fields.PriceLevels) {
        plain.PriceLevelId = line.ItemPriceLevelId;
        plain.PriceLevelName = line.ItemPriceLevelName;
    }
    plain.ClassId = line.ItemClassId;
    plain.ClassName = line.ItemClassName;
    plain.TaxCodeId = line.ItemTaxCodeId;
    plain.TaxCodeName = line.ItemTaxCodeName;
    if (fields.Markups) {
        plain.MarkupRate = line.ItemMarkupRate;
        plain.MarkupRatePercent = line.ItemMarkupRatePercent;
    }
    return plain;
}

TibqTxnLine KitLineOf(const TTransactionLine& line, TLineFields fields) {
    TibqTxnLine kit;
    kit.ItemId = line.ItemId;
    kit.ItemGroupId = line.GroupId;
    kit.ItemGroupName = line.GroupName;
    kit.ItemDescription = line.Description;
    // Without a value the kit's text keeps its default instead of becoming "0.00", which keeps an
    // uncounted item apart from a quantity of zero.
    if (line.Quantity)
        kit.Quantity = QuantityText(*line.Quantity);
    kit.ItemRate = KitCents(line.Rate);
    if (line.RatePercent > 0)
        kit.ItemRatePercent = KitWhole(line.RatePercent);
    if (fields.PriceLevels) {
        kit.ItemPriceLevelId = line.PriceLevelId;
        kit.ItemPriceLevelName = line.PriceLevelName;
    }
    if (!line.ClassName.empty()) {
        kit.ItemClassId = line.ClassId;
        kit.ItemClassName = line.ClassName;
    }
    kit.ItemAmount = KitCents(line.Amount);
    kit.ItemTaxCodeId = line.TaxCodeId;
    if (fields.Markups) {
        kit.ItemMarkupRate = KitWhole(line.MarkupRate);
        kit.ItemMarkupRatePercent = KitWhole(line.MarkupRatePercent);
    }
    return kit;
}

std::vector<TTransactionLine> ReadTransactionLines(const TibqSalesTxn& document, TTransactionKind kind) {
    const TLineFields fields = LineFieldsOf(kind);
    std::vector<TTransactionLine> lines;
    lines.reserve(document.Items.size());
    for (const TibqTxnLine& line : document.Items)
        lines.push_back(LineOfKitLine(line, fields));
    return lines;
}

void WriteTransactionLines(TibqSalesTxn& document, TTransactionKind kind, const std::vector<TTransactionLine>& lines,
                           bool packageTakesQBXML41) {
    TLineFields fields = LineFieldsOf(kind);
    // Narrowed before the loop because KitLineOf sees only the flags. An invoice for a package
    // without qbXML 4.1 goes out without price levels and keeps the version it had; an estimate
    // leaves the version alone either way.
    fields.PriceLevels = fields.PriceLevels && packageTakesQBXML41;
    if (fields.PriceLevels)
        document.QBXMLVersion = "4.1";
    // Each line is written whole, so nothing of the line that held its
    // place before stays behind.
    document.Items.clear();
    document.Items.reserve(lines.size());
    for (const TTransactionLine& line : lines)
        document.Items.push_back(KitLineOf(line, fields));
}

} // namespace torvane
