#pragma once
// What a document's sales tax item charges, in percent. An entry of the
// cached list of sales tax items charges its rate (a group's combined when
// the list was filled); a sales tax group the list does not hold charges the
// sum of its member items' rates. Such a group's members are read from the
// package once per group; their rates always come from the list, so a
// refilled list is followed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/uQBLists.h"

namespace torvane {

// The ids of a sales tax group's member items; none when the id names no
// group.
using TSalesTaxGroupReader = std::function<std::optional<std::vector<std::string>>(const std::string& groupId)>;

class TSalesTaxRates {
public:
    explicit TSalesTaxRates(TSalesTaxGroupReader readGroup);
    // 0 for an empty id and for one that names neither an item of the list
    // nor a group.
    double RateOf(const std::string& taxItemId, const TQBItemSalesTaxList& taxes);

private:
    TSalesTaxGroupReader readGroup_;
    // By group id, as read (no value: not a group).
    std::map<std::string, std::optional<std::vector<std::string>>> groups_;
};

// Reads a group's members through the kit with the connection string.
std::optional<std::vector<std::string>> ReadSalesTaxGroupMembers(const std::string& connectionString,
                                                                 const std::string& groupId);

} // namespace torvane
