#pragma once
// Back-and-forward history of titled entries, in the manner of a web
// browser's: adding an entry drops every entry after the current one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class THistoryItem {
public:
    THistoryItem() = default;
    virtual ~THistoryItem() = default;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value) { caption_ = value; }
    // The entry's value (an id or a pointer); the history never reads it.
    std::intptr_t Data() const { return data_; }
    void SetData(std::intptr_t value) { data_ = value; }

private:
    std::string caption_;
    std::intptr_t data_ = 0;
};

class TkbxHistory {
public:
    TkbxHistory() = default;
    virtual ~TkbxHistory() = default;
    TkbxHistory(const TkbxHistory&) = delete;
    TkbxHistory& operator=(const TkbxHistory&) = delete;

    // Frees the entries after the current one, appends a new empty entry and
    // makes it current. The caller then sets its caption and data.
    THistoryItem* Add();

    bool CanGoBack() const;
    bool CanGoForward() const;
    // Move one entry back or forward when possible; return the new ItemIndex.
    std::int32_t GoBack();
    std::int32_t GoForward();

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises "List index out of bounds (%d)" outside 0 to Count - 1.
    THistoryItem* Items(std::int32_t index) const;

    // -1 when there is no current entry. The setter stores the value as given;
    // callers pass the position of an existing entry.
    std::int32_t ItemIndex() const { return itemIndex_; }
    void SetItemIndex(std::int32_t value) { itemIndex_ = value; }

private:
    std::int32_t itemIndex_ = -1;
    std::vector<std::unique_ptr<THistoryItem>> items_;
};

} // namespace torvane
