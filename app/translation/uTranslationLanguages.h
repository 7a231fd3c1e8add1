#pragma once
// The languages of the translation panel: each source language with the
// languages it translates into, and the table the panel offers.
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class TLanguageList;

class TLanguage {
public:
    TLanguage();
    ~TLanguage();
    TLanguage(const TLanguage&) = delete;
    TLanguage& operator=(const TLanguage&) = delete;

    std::string Code; // two-letter language code ("en")
    // The languages this one translates into (owned, created with the object).
    TLanguageList& Targets() { return *targets_; }
    const TLanguageList& Targets() const { return *targets_; }
    std::string Name; // the name shown ("English")

private:
    std::unique_ptr<TLanguageList> targets_;
};

// An owning list of languages.
class TLanguageList {
public:
    // Creates a new language, appends it and returns it.
    TLanguage* Add();
    // Appends the language (the list takes it) and answers its index.
    int AddLanguage(std::unique_ptr<TLanguage> language);
    int Count() const { return static_cast<int>(items_.size()); }
    // The language at index; nullptr outside the list.
    TLanguage* Items(int index) const;
    void Clear() { items_.clear(); }
    // The index of the language with that name or code (exact), -1 when none.
    int IndexOfName(const std::string& name) const;
    int IndexOfCode(const std::string& code) const;

private:
    std::vector<std::unique_ptr<TLanguage>> items_;
};

// Fills the list with the panel's languages, in order: English (into French,
// German, Italian, Portuguese, Spanish), French (into English, German),
// German (into English, French), Italian, Portuguese and Spanish (each into
// English).
void BuildLanguages(TLanguageList& list);

} // namespace torvane
