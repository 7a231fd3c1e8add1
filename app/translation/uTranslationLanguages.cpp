/*
 * Fills a two-level table: the outer list holds source languages, and each entry owns a second
 * list with its targets. Targets are separate TLanguage objects, so French as a source and French
 * as a target share nothing but their name and code.
 */
#include "app/translation/uTranslationLanguages.h"

namespace torvane {

// Each language allocates its target list here, where TLanguageList is a complete type; the new
// list is empty, so the nesting stops there.
TLanguage::TLanguage() : targets_(std::make_unique<TLanguageList>()) {}
TLanguage::~TLanguage() = default;

TLanguage* TLanguageList::Add() {
    // The vector holds pointers, so the returned language keeps its address while the list grows;
    // it lives until Clear or the list's end.
    items_.push_back(std::make_unique<TLanguage>());
    return items_.back().get();
}

int TLanguageList::AddLanguage(std::unique_ptr<TLanguage> language) {
    items_.push_back(std::move(language));
    return Count() - 1;
}

TLanguage* TLanguageList::Items(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

int TLanguageList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)]->Name == name)
            return i;
    return -1;
}

int TLanguageList::IndexOfCode(const std::string& code) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)]->Code == code)
            return i;
    return -1;
}

namespace {

TLanguage* AddLanguage(TLanguageList& list, const char* name, const char* code) {
    TLanguage* language = list.Add();
    language->Name = name;
    language->Code = code;
    return language;
}

} // namespace

void BuildLanguages(TLanguageList& list) {
    TLanguage* english = AddLanguage(list, "English", "en");
    AddLanguage(english->Targets(), "French", "fr");
    AddLanguage(english->Targets(), "German", "de");
    AddLanguage(english->Targets(), "Italian", "it");
    AddLanguage(english->Targets(), "Portuguese", "pt");
    AddLanguage(english->Targets(), "Spanish", "es");

    TLanguage* french = AddLanguage(list, "French", "fr");
    AddLanguage(french->Targets(), "English", "en");
    AddLanguage(french->Targets(), "German", "de");

    TLanguage* german = AddLanguage(list, "German", "de");
    AddLanguage(german->Targets(), "English", "en");
    AddLanguage(german->Targets(), "French", "fr");

    // Naming std::pair in the first entry fixes the element type for the other two.
    for (const auto& [name, code] : {std::pair{"Italian", "it"}, {"Portuguese", "pt"}, {"Spanish", "es"}})
        AddLanguage(AddLanguage(list, name, code)->Targets(), "English", "en");
}

} // namespace torvane
