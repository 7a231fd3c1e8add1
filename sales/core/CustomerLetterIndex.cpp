/*
 * Keeps customers sorted by lower-cased name within letters. letters_ holds the ordered entries,
 * placed_ remembers under which letter and sort name a customer was filed, and versions_ marks the
 * state of a letter; a change to one has to be carried through the others. The index stores plain
 * pointers and copies of the names, so a customer has to stay at its address while indexed, and
 * Update has to be called after a rename to move it.
 */
#include "sales/core/CustomerLetterIndex.h"

#include <algorithm>
#include <atomic>

#include "platform/SysUtils.h"
#include "sales/core/uQBCustomer.h"

namespace torvane {

namespace {

// The name the package orders and filters by.
const std::string& ListedName(const TQBCustomer& customer) {
    return customer.FullName.empty() ? customer.Name : customer.FullName;
}

// Versions are drawn from one counter for the process: indexes are swapped
// between caches and filled on workers.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    // Counting starts at 1, which leaves 0 free for a letter without a version.
    return ++last;
}

} // namespace

std::string TCustomerLetterIndex::LetterOf(const std::string& fullName) {
    const char first = fullName.empty() ? '\0' : fullName.front();
    // Only ASCII letters are raised: "bolt" gives "B", while "42 Main" or an accented first letter
    // gives kBeforeA.
    const char upper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    return upper >= 'A' && upper <= 'Z' ? std::string(1, upper) : std::string(kBeforeA);
}

void TCustomerLetterIndex::Clear() {
    ++changes_;
    letters_.clear();
    placed_.clear();
    versions_.clear();
}

void TCustomerLetterIndex::NewVersion(const std::string& letter) { versions_[letter] = NextVersion(); }

std::uint64_t TCustomerLetterIndex::Version(const std::string& letter) const {
    const auto found = versions_.find(letter == kBeforeA ? letter : UpperCaseAscii(letter));
    return found == versions_.end() ? 0 : found->second;
}

void TCustomerLetterIndex::Rebuild(const std::vector<TQBCustomer*>& customers) {
    Clear();
    for (TQBCustomer* customer : customers) {
        // Null pointers and repeated customers are passed over, so a customer has one entry.
        if (!customer || placed_.count(customer))
            continue;
        TPlace place{LetterOf(ListedName(*customer)), LowerCaseAscii(ListedName(*customer))};
        letters_[place.Letter].push_back({place.SortName, customer});
        placed_.emplace(customer, std::move(place));
    }
    for (auto& [letter, entries] : letters_) {
        // Stable, so equal names keep the order of the vector passed in.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry& a, const TEntry& b) { return a.SortName < b.SortName; });
        NewVersion(letter);
    }
}

void TCustomerLetterIndex::Insert(TQBCustomer& customer) {
    ++changes_;
    TPlace place{LetterOf(ListedName(customer)), LowerCaseAscii(ListedName(customer))};
    std::vector<TEntry>& entries = letters_[place.Letter];
    // After the customers of an equal name, as a stable sort places it.
    const auto at = std::upper_bound(entries.begin(), entries.end(), place.SortName,
                                     [](const std::string& name, const TEntry& e) { return name < e.SortName; });
    entries.insert(at, {place.SortName, &customer});
    NewVersion(place.Letter);
    // place is moved from here, so its letter and sort name must be used before this line.
    placed_.emplace(&customer, std::move(place));
}

void TCustomerLetterIndex::Add(TQBCustomer& customer) {
    if (placed_.count(&customer)) {
        Update(customer);
        return;
    }
    Insert(customer);
}

void TCustomerLetterIndex::Update(TQBCustomer& customer) {
    const auto placed = placed_.find(&customer);
    if (placed != placed_.end() && placed->second.Letter == LetterOf(ListedName(customer)) &&
        placed->second.SortName == LowerCaseAscii(ListedName(customer))) {
        // In place: the letter's order stands, its customer's values do not.
        ++changes_;
        NewVersion(placed->second.Letter);
        return;
    }
    // Remove finds the old entry by the recorded names, then Insert files the customer under the
    // new ones; one not indexed before is simply inserted.
    Remove(customer);
    Insert(customer);
}

void TCustomerLetterIndex::Remove(const TQBCustomer& customer) {
    const auto placed = placed_.find(&customer);
    if (placed == placed_.end())
        return;
    ++changes_;
    std::vector<TEntry>& entries = letters_[placed->second.Letter];
    const std::string& name = placed->second.SortName;
    // The search uses the recorded sort name, because the customer may already carry its new one.
    // lower_bound lands on the first equal name, and the loop walks on to this very customer.
    auto at = std::lower_bound(entries.begin(), entries.end(), name,
                               [](const TEntry& e, const std::string& n) { return e.SortName < n; });
    while (at != entries.end() && at->Customer != &customer)
        ++at;
    if (at != entries.end())
        entries.erase(at);
    NewVersion(placed->second.Letter);
    // Erased last: name and the letter used above live in this map entry.
    placed_.erase(placed);
}

void TCustomerLetterIndex::Remove(const std::vector<const TQBCustomer*>& customers) {
    std::unordered_set<const TQBCustomer*> leaving;
    std::unordered_set<std::string> letters;
    for (const TQBCustomer* customer : customers) {
        const auto placed = placed_.find(customer);
        if (placed == placed_.end())
            continue;
        ++changes_;
        leaving.insert(customer);
        letters.insert(placed->second.Letter);
        // Erasing at once makes a customer listed twice count as one change.
        placed_.erase(placed);
    }
    for (const std::string& letter : letters) {
        // Entries are matched by address, without reading the customers, and erase_if keeps the
        // order of those that stay.
        std::erase_if(letters_[letter], [&](const TEntry& e) { return leaving.count(e.Customer) > 0; });
        NewVersion(letter);
    }
}

std::vector<TQBCustomer*> TCustomerLetterIndex::Letter(const std::string& letter) const {
    std::vector<TQBCustomer*> customers;
    const auto found = letters_.find(letter == kBeforeA ? letter : UpperCaseAscii(letter));
    if (found == letters_.end())
        return customers;
    customers.reserve(found->second.size());
    for (const TEntry& entry : found->second)
        customers.push_back(entry.Customer);
    return customers;
}

} // namespace torvane
