#pragma once
// TForumTreeList: what the lists of the forum tree share (categories, forums,
// topics, posts). A list owns its items in the order added, holds the session
// manager of the tree and hands it to the list below each item (ItemAdded),
// and fills itself from an array of records, each item copying one record.
#include <memory>

#include "guide/core/hvStructureSupport.h"

namespace torvane {

class ThvSessionManager;

template <class TItem> class TForumTreeList {
public:
    TForumTreeList() = default;
    virtual ~TForumTreeList() = default;
    TForumTreeList(const TForumTreeList&) = delete;
    TForumTreeList& operator=(const TForumTreeList&) = delete;

    int GetCount() const { return FItems.Count(); }
    // Raises "List index out of bounds (<index>)" outside 0 to GetCount() - 1.
    TItem* GetItem(int Index) const { return FItems.At(Index); }
    // A new item, appended.
    TItem* AddNew() { return Append(std::make_unique<TItem>()); }
    void Clear() { FItems.Clear(); }
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores the manager and hands it to the list below every item.
    void SetSessionManager(ThvSessionManager* Manager) {
        FSessionManager = Manager;
        for (const auto& item : FItems)
            ItemAdded(*item);
    }

protected:
    // Appends the item and hands it the list's session manager.
    TItem* Append(std::unique_ptr<TItem> Item) {
        TItem* item = FItems.Append(std::move(Item));
        ItemAdded(*item);
        return item;
    }
    // Gives the list below Item the list's session manager; an item with no
    // list below it has nothing to take.
    virtual void ItemAdded(TItem& Item) { (void)Item; }

    // Clears the list, then one item per record, in order (a nil record
    // brings none).
    template <class TArray> void LoadRecords(const TArray& Records) {
        Clear();
        SetCapacity(Records.Count());
        for (int i = 0; i < Records.Count(); ++i)
            if (auto* record = Records.GetItems(i))
                AddNew()->CopyFrom(*record);
    }
    // The answer of a load: its records, or an empty list when it carried no
    // array.
    template <class TArray> void LoadAnswer(const std::unique_ptr<TArray>& Answer) {
        if (Answer)
            LoadRecords(*Answer);
        else
            Clear();
    }

    structures_detail::TOwnedItems<TItem> FItems;

private:
    ThvSessionManager* FSessionManager = nullptr;
};

} // namespace torvane
