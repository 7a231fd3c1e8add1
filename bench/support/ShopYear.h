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

// The date of document at of count, spread over the year from its first day.
inline std::string YearDate(int at, int count, const QDate& first = QDate(2027, 1, 1)) {
    return first.addDays(static_cast<qint64>(at) * 365 / count).toString(Qt::ISODate).toStdString();
}

// An amount in cents made from a document's position, from 50.00 to 2,949.99.
inline int YearCents(int at) { return (50 + (at * 37) % 2900) * 100 + at % 100; }

// The year's estimates, sales orders and invoices in turn, each customer of
// the year with at least one.
struct TYearTransaction {
    int Customer;
    const char* Type;
    std::string Date;
    int RefNumber;
    int Cents;
};

inline std::vector<TYearTransaction> YearTransactions(int count, const QDate& first = QDate(2027, 1, 1)) {
    static const char* const kTypes[] = {"Estimate", "SalesOrder", "Invoice"};
    const std::vector<int> customers = YearCustomerOfDocuments(count, kYearCustomers, 90);
    std::vector<TYearTransaction> year;
    year.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at)
        year.push_back({customers[static_cast<std::size_t>(at)], kTypes[at % 3], YearDate(at, count, first), 1000 + at,
                        YearCents(at)});
    return year;
}

// The payment methods of the sample company file, the cards' with a card.
struct TYearPaymentMethod {
    const char* Name;
    bool Card;
};
inline constexpr TYearPaymentMethod kYearPaymentMethods[] = {
    {"Cash", false},      {"Check", false},           {"Visa", true},
    {"MasterCard", true}, {"American Express", true}, {"Discover", true}};

// The year's received payments: half the year's customers pay, by six
// methods in turn, the cards' with a card number and the payer's name on it.
struct TYearPayment {
    int Customer;
    const TYearPaymentMethod* Method;
    std::string Date;
    int RefNumber;
    int Cents;
    std::string CardNumber; // empty for cash and checks
    int CardExpirationMonth;
};

inline std::vector<TYearPayment> YearPayments(int count, const QDate& first = QDate(2027, 1, 1)) {
    const std::vector<int> customers = YearCustomerOfDocuments(count, kYearCustomers / 2, 91);
    std::vector<TYearPayment> year;
    year.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        const TYearPaymentMethod& method = kYearPaymentMethods[(at * 7) % 6];
        year.push_back({customers[static_cast<std::size_t>(at)], &method, YearDate(at, count, first), 5000 + at,
                        YearCents(at), method.Card ? Format("41111111111%05d", at % 100000) : std::string(),
                        1 + at % 12});
    }
    return year;
}

} // namespace torvane::bench
