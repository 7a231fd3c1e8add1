#pragma once
// TListComboBox: a combo over one cached accounting list, filled when it
// first drops down and again once its list has gone stale. Each entry keeps
// its list id; typed text counts as the entry of the same name.
#include <QComboBox>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace torvane {

class TListComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TListComboBox(QWidget* parent = nullptr);

    // (name, list id) pairs of the list, read fresh (re-read when stale).
    using TEntries = std::vector<std::pair<std::string, std::string>>;
    using TEntriesFunction = std::function<TEntries(bool& wasStale)>;
    void SetEntriesFunction(TEntriesFunction entries) { entries_ = std::move(entries); }
    // Fills the entries when not filled or stale; the text stays.
    void FillEntries();
    bool Filled() const { return filled_; }

    // The list id the text stands for: the chosen entry's, the entry of the
    // same name (without case), "" for an empty text; false when the text
    // names no entry.
    bool ChosenId(std::string& id);

    void showPopup() override;

private:
    TEntriesFunction entries_;
    bool filled_ = false;
};

// The (name, list id) pairs of a cached list, read again first when stale.
template <class List>
TListComboBox::TEntries ListComboEntries(List* list, const std::function<void()>& populate, bool& wasStale) {
    TListComboBox::TEntries entries;
    if (!list)
        return entries;
    wasStale = !list->IsFresh();
    if (wasStale)
        populate();
    for (std::int32_t at = 0; at < list->GetCount(); ++at)
        entries.emplace_back(list->GetItem(at)->Name, list->GetItem(at)->ListID);
    return entries;
}

// The terms a customer or document may take: the standard terms, then the
// date-driven ones, each list read again first when stale.
TListComboBox::TEntries TermsComboEntries(bool& wasStale);

} // namespace torvane
