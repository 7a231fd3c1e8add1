#pragma once
// The cached customers by the letter the customer picker shows them under:
// "A" to "Z" by the first character of the full name in any case, "..." for
// any other first character (the cache's slice of names before "A" keeps
// those too). Each letter holds its
// customers in the package's order: full name without regard to ASCII case,
// customers of equal names in the order they were added. Sorted once when
// built; an added, renamed or removed customer moves only within its letters,
// so the picker's letter is a look-up, never a walk over every customer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace torvane {

class TQBCustomer;

class TCustomerLetterIndex {
public:
    static constexpr const char* kBeforeA = "...";

    // The letter of a full name: "A" to "Z" or kBeforeA.
    static std::string LetterOf(const std::string& fullName);

    // Indexes exactly these customers, in this order for equal names.
    void Rebuild(const std::vector<TQBCustomer*>& customers);
    void Clear();
    // A customer whose names are set; adding one already indexed updates it.
    void Add(TQBCustomer& customer);
    // After the customer changed in place (its names or any other value).
    void Update(TQBCustomer& customer);
    // Not indexed: nothing happens.
    void Remove(const TQBCustomer& customer);
    // Many at once (a slice emptied before a refill), in one pass per letter.
    void Remove(const std::vector<const TQBCustomer*>& customers);

    // The customers of a letter ("A" to "Z" in any case, or kBeforeA) in order.
    std::vector<TQBCustomer*> Letter(const std::string& letter) const;
    std::size_t Count() const { return placed_.size(); }
    // Counts every change made (adds, changes in place, renames, removals),
    // so a reader can tell whether the indexed customers changed since it
    // looked.
    std::uint64_t Changes() const { return changes_; }
    // The state of a letter's customers: a new value whenever one of them is
    // added, removed, renamed or changed in place, never given to another
    // state of any letter of any index in the process (0: never filled). A
    // reader that kept a copy of a letter's customers knows it is current.
    std::uint64_t Version(const std::string& letter) const;

private:
    struct TEntry {
        std::string SortName;
        TQBCustomer* Customer;
    };
    struct TPlace {
        std::string Letter;
        std::string SortName;
    };
    void Insert(TQBCustomer& customer);
    void NewVersion(const std::string& letter);

    std::unordered_map<std::string, std::vector<TEntry>> letters_;
    std::unordered_map<const TQBCustomer*, TPlace> placed_;
    std::unordered_map<std::string, std::uint64_t> versions_;
    std::uint64_t changes_ = 0;
};

} // namespace torvane
