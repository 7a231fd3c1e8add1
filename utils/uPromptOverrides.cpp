/*
 * Keeps named prompts in the order they were added and forgets a remembered answer by rewriting
 * its registry value under the list's key path. FindOrAdd searches through IndexOf before it calls
 * Add, and Add sets the back pointer Reset needs to find that path.
 */
#include "uPromptOverrides.h"

#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "utils/OwnedItems.h"

namespace torvane {

void TPromptOverride::Reset() {
    if (owner_ == nullptr)
        return;
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey(owner_->KeyPath(), true))
        return;
    registry.DeleteValue(name_);
    // value_ keeps its old number; only the registry changes.
    registry.WriteInteger(name_, -1);
    registry.CloseKey();
}

TPromptOverride* TPromptOverrideList::FindOrAdd(const std::string& Name, const std::string& Message) {
    const std::int32_t index = IndexOf(Name);
    if (index >= 0)
        return items_[static_cast<size_t>(index)].get();
    TPromptOverride* item = Add();
    item->SetName(Name);
    item->SetMessage(Message);
    return item;
}

TPromptOverride* TPromptOverrideList::Add() {
    // Each item has its own allocation, so pointers handed out stay valid when the vector grows.
    items_.push_back(std::make_unique<TPromptOverride>());
    items_.back()->owner_ = this;
    return items_.back().get();
}

std::int32_t TPromptOverrideList::IndexOf(const std::string& Name) const {
    return IndexOfItemNamed(items_, Name, &TPromptOverride::Name);
}

TPromptOverride* TPromptOverrideList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

} // namespace torvane
