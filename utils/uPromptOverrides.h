#pragma once
// The register of prompts whose answer the user can ask to be remembered.
// A prompt's remembered response is the integer setting named after it in the
// main settings store (-1 or no value: ask). The register knows each prompt by
// name with a one-line description, so that all responses can be reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class TPromptOverrideList;

class TPromptOverride {
public:
    TPromptOverride() = default;
    virtual ~TPromptOverride() = default;

    TPromptOverrideList* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    const std::string& Message() const { return message_; }
    std::int32_t Value() const { return value_; }

    void SetName(const std::string& value) { name_ = value; }
    void SetMessage(const std::string& value) { message_ = value; }
    void SetValue(std::int32_t value) { value_ = value; }

    // Makes the prompt ask again: under HKEY_CURRENT_USER\<Owner's KeyPath>
    // (created when missing) the value Name is deleted and written anew as
    // REG_DWORD -1. Does nothing when the key cannot be opened. Works on the
    // registry directly: a settings store that cached the response writes its
    // own value back when saved, so callers also write -1 into that store.
    void Reset();

private:
    friend class TPromptOverrideList;
    TPromptOverrideList* owner_ = nullptr;
    std::string name_;
    std::string message_;
    std::int32_t value_ = 0;
};

class TPromptOverrideList {
public:
    TPromptOverrideList() = default;
    virtual ~TPromptOverrideList() = default;
    TPromptOverrideList(const TPromptOverrideList&) = delete;
    TPromptOverrideList& operator=(const TPromptOverrideList&) = delete;

    const std::string& KeyPath() const { return keyPath_; }
    void SetKeyPath(const std::string& value) { keyPath_ = value; }

    // The item named Name (ASCII case ignored), else a new item with Name and
    // Message appended; an existing item keeps its message.
    TPromptOverride* FindOrAdd(const std::string& Name, const std::string& Message);
    // A new empty item appended, owned by this list.
    TPromptOverride* Add();
    // Index of the first item named Name (ASCII case ignored); -1 when none.
    std::int32_t IndexOf(const std::string& Name) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises "List index out of bounds (%d)" outside 0 to GetCount() - 1.
    TPromptOverride* GetItem(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<TPromptOverride>> items_;
    std::string keyPath_;
};

} // namespace torvane
