#pragma once
// Pieces the client-side content structures share: the owning item vector of
// their lists, the change counter that keeps their look-up indexes current,
// the positions of list items by id, the index of a category tree by id, and
// the base of the document and product category lists.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "utils/OwnedItems.h"
#include "utils/XObjects.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// The session of the maker's server; the structures keep a non-owning
// reference and hand it to what they create.
class ThvSessionManager;

namespace structures_detail {

// Counts changes of the shape of the category trees and of the ids in them:
// items added, removed or moved, ids set. A look-up index remembers the count
// it was built at and is rebuilt when the count has moved since.
std::uint64_t TreeGeneration();
void TouchTree();

// An owning vector of list items, in the order added.
template <class T> class TOwnedItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    T* At(int index) const { return OwnedItemAt(items_, index); }
    T* Append(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    // Removes Item without freeing it; nullptr when it is not in the list.
    std::unique_ptr<T> Extract(const T* item) {
        auto it =
            std::find_if(items_.begin(), items_.end(), [item](const std::unique_ptr<T>& p) { return p.get() == item; });
        if (it == items_.end())
            return nullptr;
        std::unique_ptr<T> result = std::move(*it);
        items_.erase(it);
        return result;
    }
    void Delete(int index) {
        if (index < 0 || index >= Count())
            ListIndexError(index);
        // Taken out first, so the list never holds a half-destroyed item.
        std::unique_ptr<T> doomed = std::move(items_[static_cast<size_t>(index)]);
        items_.erase(items_.begin() + index);
    }
    void Clear() {
        std::vector<std::unique_ptr<T>> doomed;
        doomed.swap(items_);
    }
    void Reserve(int count) {
        if (count > 0)
            items_.reserve(static_cast<size_t>(count));
    }
    void SetCapacity(int capacity) {
        if (capacity <= Count())
            items_.shrink_to_fit();
        else
            items_.reserve(static_cast<size_t>(capacity));
    }
    // The position of the first item whose id (IdOf: its id getter or field)
    // is Id; -1 when none.
    template <class TIdOf> int IndexOfId(std::int32_t id, TIdOf idOf) const {
        for (int i = 0; i < Count(); ++i)
            if (std::invoke(idOf, *items_[static_cast<size_t>(i)]) == id)
                return i;
        return -1;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// The positions of a list's items by id, kept current while items are
// appended and their ids change, so "index of the first item with this id"
// costs no walk (TItemsById keeps it).
class TIdPositions {
public:
    void Clear() { positions_.clear(); }
    // An item with Id was appended at Position (the new last position).
    void Added(std::int32_t id, int position) { positions_[id].push_back(position); }
    // The item at Position changed its id from OldId to NewId.
    void Changed(std::int32_t oldId, std::int32_t newId, int position);
    // The positions of the items with Id, ascending; nullptr when none.
    const std::vector<int>* Positions(std::int32_t id) const {
        auto it = positions_.find(id);
        return it == positions_.end() ? nullptr : &it->second;
    }
    // The first position of an item with Id, -1 when none.
    int First(std::int32_t id) const {
        const std::vector<int>* p = Positions(id);
        return p ? p->front() : -1;
    }

private:
    std::unordered_map<std::int32_t, std::vector<int>> positions_;
};

// Owned list items with their positions by id, for the lists whose items
// report a change of their id (IdOf is the items' id getter): appending notes
// the new item's position, clearing forgets them all and IdChanged moves the
// one item to its new id. Single items are never removed.
template <class T, std::int32_t (T::*IdOf)() const> class TItemsById : public TOwnedItems<T> {
public:
    T* Append(std::unique_ptr<T> item) {
        const std::int32_t id = (item.get()->*IdOf)();
        T* added = TOwnedItems<T>::Append(std::move(item));
        positions_.Added(id, this->Count() - 1);
        return added;
    }
    void Clear() {
        TOwnedItems<T>::Clear();
        positions_.Clear();
    }
    std::unique_ptr<T> Extract(const T* item) = delete;
    void Delete(int index) = delete;

    // Item changed its id from OldId to its current one.
    void IdChanged(const T* item, std::int32_t oldId) {
        const std::int32_t newId = (item->*IdOf)();
        if (oldId == newId)
            return;
        const std::vector<int>* candidates = positions_.Positions(oldId);
        if (!candidates)
            return;
        for (int position : *candidates) {
            if (this->At(position) == item) {
                positions_.Changed(oldId, newId, position);
                return;
            }
        }
    }
    // The first position of an item with Id, -1 when none.
    int IndexOfFirst(std::int32_t id) const { return positions_.First(id); }

private:
    TIdPositions positions_;
};

// A category list's look-up by CategoryId over the whole tree below it: the
// list's level first, then item by item depth-first into each item's
// Categories (so the first category in that order wins when an id occurs more
// than once). Built on first use and rebuilt when the tree changed since.
template <class TCategory> class TCategoryIndex {
public:
    // List is a category list whose items are TCategory (with CategoryId()
    // and Categories()).
    template <class TList> TCategory* Find(const TList& list, std::int32_t categoryId) {
        const std::uint64_t generation = TreeGeneration();
        if (built_ != generation) {
            categories_.clear();
            Add(list);
            built_ = generation;
        }
        auto it = categories_.find(categoryId);
        return it == categories_.end() ? nullptr : it->second;
    }

private:
    template <class TList> void Add(const TList& list) {
        for (int i = 0; i < list.GetCount(); ++i)
            categories_.try_emplace(list.GetItem(i)->CategoryId(), list.GetItem(i));
        for (int i = 0; i < list.GetCount(); ++i)
            Add(list.GetItem(i)->Categories());
    }

    std::uint64_t built_ = 0;
    std::unordered_map<std::int32_t, TCategory*> categories_;
};

} // namespace structures_detail

// The session manager an object of the structures keeps (never owned) and
// hands to what it creates.
class TSessionReference {
public:
    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }

protected:
    ThvSessionManager* FSessionManager = nullptr;
};

// The part of a level of categories that the document and the product trees
// share: it owns its categories in the order added, knows the category that
// holds it and the session manager it hands on, and finds a category anywhere
// below by id. The list classes add their own loader, Add and loads.
template <class TCategory> class TCategoryListBase : public TXList, public TSessionReference {
public:
    TCategory* GetItem(int Index) const override { return FItems.At(Index); }
    int GetCount() const override { return FItems.Count(); }
    void Clear() override {
        FItems.Clear();
        FIndex.reset();
        structures_detail::TouchTree();
    }
    // Removes and frees the item at Index with everything below it.
    void Delete(int Index) {
        FItems.Delete(Index);
        structures_detail::TouchTree();
    }
    // Index at this level; -1 when absent.
    int IndexOfId(std::int32_t CategoryId) const { return FItems.IndexOfId(CategoryId, &TCategory::CategoryId); }
    // The category with the id anywhere below: this level first, then item by
    // item depth-first into each item's Categories; nullptr when absent.
    TCategory* FindById(std::int32_t CategoryId) const {
        if (!FIndex)
            FIndex = std::make_unique<structures_detail::TCategoryIndex<TCategory>>();
        return FIndex->Find(*this, CategoryId);
    }

    TCategory* OwnerCategory() const { return FOwnerCategory; }
    void SetOwnerCategory(TCategory* Category) { FOwnerCategory = Category; }

protected:
    structures_detail::TOwnedItems<TCategory> FItems;

private:
    TCategory* FOwnerCategory = nullptr;
    mutable std::unique_ptr<structures_detail::TCategoryIndex<TCategory>> FIndex;
};

} // namespace torvane
