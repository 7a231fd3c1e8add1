/*
 * Turns the children of a request element into checked values and into SQL text with matching
 * parameters. The Where helpers extend one TSql, putting each condition's parameters in the order
 * of its question marks, and Prepare binds them by position, so text and parameters must grow in
 * step. A value that fails its check leaves through Invalid, whose exception carries the element's
 * name and the request's.
 */
#include "BooksRequest.h"

#include <cmath>
#include <cstdlib>

#include "books/BooksStatus.h"
#include "sales/core/QBValues.h"

namespace torvane::books {

using server::TServerDatabase;
using server::TSqlStatement;

TSqlStatement Prepare(TServerDatabase& company, const TSql& sql) {
    TSqlStatement statement = company.Prepare(sql.Text);
    int index = 1;
    // SQLite numbers parameters from 1. The first parameter added therefore meets the first
    // question mark in the text, and one added out of order would be compared with the wrong
    // column.
    for (const TParameter& parameter : sql.Parameters) {
        if (std::holds_alternative<std::int64_t>(parameter))
            statement.Bind(index++, std::get<std::int64_t>(parameter));
        else
            statement.Bind(index++, std::get<std::string>(parameter));
    }
    return statement;
}

[[noreturn]] void Invalid(const std::string& element, const std::string& request) {
    throw EBooksStatus(qb_codes::kInvalidValue, "The value of " + element + " in " + request + " is not valid.");
}

// A missing child reaches this as pugixml's null node and gives "", so callers see an absent
// element and an empty one alike.
std::string Text(const pugi::xml_node& node) { return node.text().get(); }

std::int64_t PositiveNumber(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    // The digit and length tests must come before std::stoll, which throws its own exceptions for
    // text without a number or one out of range. Leading zeros pass, so "007" gives 7, while "000"
    // is refused as zero.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(text) == 0)
        Invalid(node.name(), request);
    return std::stoll(text);
}

double Number(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "2x" is refused even though strtod reads
    // a 2 from it. The range test is written as a negation because NaN fails both comparisons and
    // is refused that way; infinities and 1e9 itself are refused too.
    if (text.empty() || end != text.c_str() + text.size() || !(value > -1e9 && value < 1e9))
        Invalid(node.name(), request);
    return value;
}

TCents Cents(const pugi::xml_node& node, const std::string& request) {
    try {
        return QBAmountCents(Text(node));
    } catch (const EConvertError&) {
        // Only a conversion error becomes a status; other exceptions pass through. Invalid does
        // not return, so no value is needed after it.
        Invalid(node.name(), request);
    }
}

std::string DateText(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    if (!IsQBDateText(text))
        Invalid(node.name(), request);
    return text;
}

bool WhereIdOrRefNumber(TSql& sql, const pugi::xml_node& request, const std::string& alias) {
    std::string any;
    for (const pugi::xml_node& id : request.children("TxnID")) {
        any += std::string(any.empty() ? "" : " OR ") + alias + ".txn_id = ? COLLATE NOCASE";
        sql.Add(Text(id));
    }
    for (const pugi::xml_node& ref : request.children("RefNumber")) {
        any += std::string(any.empty() ? "" : " OR ") + alias + ".ref_number = ?";
        sql.Add(Text(ref));
    }
    if (any.empty())
        return false;
    // The parentheses hold the alternatives together: AND binds tighter than OR, so without them a
    // row matching a later alternative would escape the statement's other conditions. Where writes
    // " AND " first, so the text must already have a condition to continue.
    sql.Where("(" + any + ")");
    return true;
}

void WhereTxnDates(TSql& sql, const pugi::xml_node& dates, const std::string& alias, const std::string& request) {
    // Each bound is optional and inclusive. A range whose start lies after its end is not refused
    // here; it simply matches no row.
    if (dates.child("FromTxnDate")) {
        sql.Where(alias + ".txn_date >= ?");
        sql.Add(DateText(dates.child("FromTxnDate"), request));
    }
    if (dates.child("ToTxnDate")) {
        sql.Where(alias + ".txn_date <= ?");
        sql.Add(DateText(dates.child("ToTxnDate"), request));
    }
}

void WhereEntity(TSql& sql, const pugi::xml_node& entity, const std::string& request) {
    // The element's presence decides, not its text: an empty ListID is still compared and keeps
    // FullName from being looked at.
    if (entity.child("ListID")) {
        sql.Where("c.list_id = ? COLLATE NOCASE");
        sql.Add(Text(entity.child("ListID")));
    } else if (entity.child("FullName")) {
        sql.Where("c.full_name = ? COLLATE NOCASE");
        sql.Add(Text(entity.child("FullName")));
    } else {
        Invalid(entity.name(), request);
    }
}

std::string LikePattern(const std::string& criterion, const std::string& value, const std::string& request) {
    std::string escaped;
    for (char c : value) {
        // The LIKE wildcards and the escape character itself are escaped so that they match
        // literally: "50%_a" with Contains becomes "%50\%\_a%". SQLite's LIKE has no escape
        // character by default, so the statement must add ESCAPE '\'.
        if (c == '%' || c == '_' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    if (criterion == "StartsWith")
        return escaped + "%";
    if (criterion == "Contains")
        return "%" + escaped + "%";
    if (criterion == "EndsWith")
        return "%" + escaped;
    Invalid("MatchCriterion", request);
}

// The result is one of five fixed operators, never the request's own text, so it can be placed in
// a statement where a bound parameter cannot stand. A missing Operator reads as "" and is refused.
std::string Comparison(const pugi::xml_node& filter, const std::string& request) {
    const std::string op = Text(filter.child("Operator"));
    if (op == "LessThan")
        return "<";
    if (op == "LessThanEqual")
        return "<=";
    if (op == "Equal")
        return "=";
    if (op == "GreaterThan")
        return ">";
    if (op == "GreaterThanEqual")
        return ">=";
    Invalid("Operator", request);
}

TNameSet IncludedElements(const pugi::xml_node& request) {
    TNameSet included;
    for (const pugi::xml_node& element : request.children("IncludeRetElement"))
        included.insert(Text(element));
    return included;
}

void CheckChildren(const pugi::xml_node& request, const std::set<std::string>& allowed) {
    // Looks at direct children only and stops at the first unknown one; comments and text between
    // elements are passed over.
    for (const pugi::xml_node& child : request.children())
        if (child.type() == pugi::node_element && !allowed.contains(child.name()))
            throw EBooksStatus(qb_codes::kRequestNotSupported, std::string("The element ") + child.name() +
                                                                   " is not supported in " + request.name() + ".");
}

bool IsTrue(const pugi::xml_node& node, const std::string& request) {
    const std::string text = Text(node);
    // Tested before parsing, so that an absent element means false instead of an invalid value.
    if (text.empty())
        return false;
    const std::optional<bool> value = ParseQBBool(text);
    if (!value)
        Invalid(node.name(), request);
    return *value;
}

std::int64_t NextCounter(TServerDatabase& company, const std::string& name) {
    // Raising and reading the counter in one statement leaves no gap in which another caller could
    // get the same value. A stored 41 becomes 42, and 42 is returned.
    TSqlStatement next = company.Prepare("UPDATE counters SET value = value + 1 WHERE name = ?1 RETURNING value");
    next.Bind(1, name);
    // No row comes back when the name is unknown; the counter is not created here.
    if (!next.Step())
        throw EBooksStatus(qb_codes::kCompanyFileFailed, "The company file has no counter " + name + ".");
    return next.Int64(0);
}

} // namespace torvane::books
