#pragma once
// The shape of a shop's year for the list benchmarks: every customer of the
// year has at least one document, a few regulars have many (as at a shop's
// counter), the documents spread over the year's days; names, dates and
// amounts made from a fixed seed so every run lists the same rows.
#include <QDate>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane::bench {

inline constexpr int kYearTransactions = 57000;
inline constexpr int kYearCustomers = 19000;
inline constexpr int kYearPayments = 25000;
inline constexpr int kYearWorkOrders = 7290;

// A fixed-seed generator (xorshift).
class TYearDice {
public:
    explicit TYearDice(std::uint64_t seed) : state_(seed | 1) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // 0 to bound - 1.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

// "Last, First" names, each customer's own.
inline std::string YearCustomerName(int customer) {
    static const char* const kLast[] = {"Anders", "Baker",  "Castillo", "Dunn",     "Ellis",     "Fischer", "Garcia",
                                        "Haddad", "Ibarra", "Jensen",   "Kowalski", "Lindqvist", "Moreau",  "Nguyen",
                                        "Okafor", "Patel",  "Quinn",    "Rossi",    "Schmidt",   "Tanaka",  "Underwood",
                                        "Vargas", "Walsh",  "Xu",       "Yilmaz",   "Zimmer"};
    static const char* const kFirst[] = {"Alex",  "Blair",   "Casey", "Dana",   "Emery", "Frankie", "Gray",  "Harper",
                                         "Jamie", "Kendall", "Logan", "Morgan", "Noel",  "Parker",  "Reese", "Sam"};
    constexpr int kLasts = sizeof(kLast) / sizeof(kLast[0]);
    constexpr int kFirsts = sizeof(kFirst) / sizeof(kFirst[0]);
    return Format("%s, %s %d", kLast[customer % kLasts], kFirst[(customer / kLasts) % kFirsts], customer);
}

// The customer of each of count documents: each of the customers once, in
// shuffled order, then the rest mostly to a few regulars.
inline std::vector<int> YearCustomerOfDocuments(int count, int customers, std::uint64_t seed) {
    TYearDice dice(seed);
    std::vector<int> of(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        if (at < customers)
            of[static_cast<std::size_t>(at)] = at;
        else {
            // The square skews the draw toward the low numbers.
            const double u = static_cast<double>(dice.Below(1 << 20)) / (1 << 20);
            of[static_cast<std::size_t>(at)] = static_cast<int>(u * u * customers);
        }
    }
    for (int at = count - 1; at > 0; --at)
        std::swap(of[static_cast<std::size_t>(at)], of[static_cast<std::size_t>(dice.Below(at + 1))]);
    return of;
}

// The date of document at of count, spread over the year.
inline std::string YearDate(int at, int count) {
    return QDate(2027, 1, 1).addDays(static_cast<qint64>(at) * 365 / count).toString(Qt::ISODate).toStdString();
}

} // namespace torvane::bench
