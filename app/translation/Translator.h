#pragma once
// The translation panel's logic without widgets (TTranslateFrame shows it):
// the language choice, the preparation of a text for the service (electrical
// abbreviations protected), one call of the service, the clean-up of its
// answer, and the history of the last ten texts, newest first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/translation/uTranslationLanguages.h"

namespace torvane {

class ITranslate;
class TkbxSettings;

// Settings of the main settings store.
inline constexpr const char* kTranslationsSetting = "Translations";   // history, one text per line
inline constexpr const char* kTranslateFromSetting = "TranslateFrom"; // source language's name
inline constexpr const char* kTranslateToSetting = "TranslateTo";     // target language's name
inline constexpr const char* kDefaultTranslateFrom = "English";
inline constexpr const char* kDefaultTranslateTo = "Spanish";

// The history keeps at most this many texts.
inline constexpr int kTranslationHistoryMax = 10;
// What the panel shows instead of the service's error page.
inline constexpr const char* kTranslationErrorText = "There was an error translating the selected text";

// The text as it is sent, the whole text compared as it stands: "(AC)" in any
// case -> "Alternating current", "(REV)" in any case -> "Reverse current",
// "(+)" -> "Positive", "(-)" -> "Negative"; any other text has its
// punctuation set apart by spaces and then loses every byte of code 128 and
// above.
std::string PrepareTranslationText(const std::string& text);

// The service's answer as shown: every "<font color=red>" and "</font>"
// removed (without case); an answer that holds "HTML returned from Babelfish"
// (without case) becomes kTranslationErrorText.
std::string CleanTranslationResult(const std::string& result);

// Puts a prepared text at the top of the history: every equal entry (without
// ASCII case) removed first, then only the first nine others kept.
void AddToTranslationHistory(std::vector<std::string>& history, const std::string& prepared);

// The history setting's lines (CR LF or LF; a final line break ends the last
// line) and back (lines joined with CR LF).
std::vector<std::string> SplitTranslationHistory(const std::string& text);
std::string JoinTranslationHistory(const std::vector<std::string>& history);

// The Translate command's choice of text: asks the sources in order and stops
// at the first whose text is not blank, so one command makes at most one
// call of the service. nullopt when no source gives a text.
std::optional<std::string> FirstTranslatableText(const std::vector<std::function<std::string()>>& sources);

class TTranslator {
public:
    // Builds the languages and selects English, then Spanish.
    TTranslator();

    // --- languages
    const TLanguageList& SourceLanguages() const { return languages_; }
    // The chosen source language, or nullptr.
    const TLanguage* From() const { return languages_.Items(fromIndex_); }
    int FromIndex() const { return fromIndex_; }
    // Chooses a source language (by index or name) and offers its targets,
    // choosing Spanish for English and English for the others (else the
    // first). False, and nothing changes, for a language not in the list.
    bool SelectFrom(int index);
    bool SelectFrom(const std::string& name);
    // The languages the chosen source translates into (empty without one).
    const TLanguageList& TargetLanguages() const;
    const TLanguage* To() const { return TargetLanguages().Items(toIndex_); }
    int ToIndex() const { return toIndex_; }
    bool SelectTo(int index);
    bool SelectTo(const std::string& name);
    // "<from code>_<to code>" ("en_es"); empty while a language is missing.
    std::string Mode() const;
    // "From <from> to <to>:"
    std::string FromLabelText() const;

    // --- translating
    // The text is not blank and both languages are chosen.
    bool CanTranslate(const std::string& text) const;
    // Prepares the text, asks the service once, cleans its answer, keeps it
    // as Result and puts the prepared text at the top of the history. Does
    // nothing and answers nullopt when CanTranslate is false. A failing call
    // raises and changes nothing.
    std::optional<std::string> Translate(const std::string& text, ITranslate& service);
    const std::string& Result() const { return result_; }

    // --- history, newest first
    const std::vector<std::string>& History() const { return history_; }
    void SetHistory(std::vector<std::string> history) { history_ = std::move(history); }

    // --- settings ("Translations", "TranslateFrom", "TranslateTo"); a saved
    // language that is no longer offered is ignored.
    void LoadSettings(TkbxSettings& settings);
    void SaveSettings(TkbxSettings& settings) const;

private:
    TLanguageList languages_;
    TLanguageList noTargets_;
    int fromIndex_ = -1;
    int toIndex_ = -1;
    std::vector<std::string> history_;
    std::string result_;
};

} // namespace torvane
