/*
 * Turns a typed text into one request to the translation service and the answer into text for
 * display, and carries the chosen languages and the recent texts over between runs. Translate
 * checks the text and the languages, prepares the text, calls the service, cleans the answer and
 * only then stores the result and the history entry. The language choice is held as two indexes;
 * the target index counts within the list of the chosen source, so choosing a source sets the
 * target anew. A caller therefore chooses the source before the target.
 */
#include "app/translation/Translator.h"

#include "app/translation/Translate_Intf.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Removes every occurrence of what (ASCII letters without case).
std::string RemoveText(const std::string& text, const std::string& what) {
    // The search runs on an upper-cased copy while the pieces are cut from the original, so the
    // kept text retains its case; both must have the same length. In "a</font>b" the match is at
    // 1, "a" is copied, from becomes 1 + 7 = 8 and the tail adds "b". what must not be empty,
    // since the scan advances by its length.
    const std::string upper = UpperCaseAscii(text);
    const std::string key = UpperCaseAscii(what);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, from)) {
        out.append(text, from, at - from);
        from = at + key.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool ContainsText(const std::string& text, const std::string& what) {
    return UpperCaseAscii(text).find(UpperCaseAscii(what)) != std::string::npos;
}

} // namespace

std::string PrepareTranslationText(const std::string& text) {
    const std::string upper = UpperCaseAscii(text);
    // The abbreviations are tested before SpacePunctuation can touch their brackets. "(ac)" is
    // replaced, while "motor (ac)" falls through to the last line.
    if (upper == "(AC)")
        return "Alternating current";
    if (upper == "(REV)")
        return "Reverse current";
    if (text == "(+)")
        return "Positive";
    if (text == "(-)")
        return "Negative";
    return StripNonASCII(SpacePunctuation(text));
}

std::string CleanTranslationResult(const std::string& result) {
    std::string cleaned = RemoveText(RemoveText(result, "<font color=red>"), "</font>");
    // Tested once the tags are gone, so the marker is found even with a font tag inside it.
    if (ContainsText(cleaned, "HTML returned from Babelfish"))
        return kTranslationErrorText;
    return cleaned;
}

void AddToTranslationHistory(std::vector<std::string>& history, const std::string& prepared) {
    // With ten entries and one equal to prepared, nine remain, nothing is cut and the insert makes
    // ten again. Without an equal entry the tenth is dropped to make room.
    std::erase_if(history, [&](const std::string& item) { return SameTextAscii(item, prepared); });
    if (history.size() > kTranslationHistoryMax - 1)
        history.resize(kTranslationHistoryMax - 1);
    history.insert(history.begin(), prepared);
}

std::vector<std::string> SplitTranslationHistory(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        // For "a", CR, LF, "b" the LF is at 2, stop steps back to 1 and "a" is stored; from
        // becomes 3 and "b" runs to the end of the text.
        std::size_t stop = end;
        if (stop > from && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(from, stop - from));
        from = end + 1;
    }
    return lines;
}

std::string JoinTranslationHistory(const std::vector<std::string>& history) {
    std::string text;
    for (const std::string& line : history)
        text += line + "\r\n";
    return text;
}

std::optional<std::string> FirstTranslatableText(const std::vector<std::function<std::string()>>& sources) {
    for (const auto& source : sources) {
        // Calling an empty std::function would throw, so such a source is passed over.
        if (!source)
            continue;
        std::string text = source();
        if (!Trim(text).empty())
            return text;
    }
    return std::nullopt;
}

// --- TTranslator

TTranslator::TTranslator() {
    BuildLanguages(languages_);
    const int english = languages_.IndexOfCode("en");
    // With an empty language list this fails and both indexes stay at -1.
    SelectFrom(english >= 0 ? english : 0);
}

bool TTranslator::SelectFrom(int index) {
    const TLanguage* from = languages_.Items(index);
    if (!from)
        return false;
    fromIndex_ = index;
    const TLanguageList& targets = from->Targets();
    // The old target index belongs to the previous source's list and means nothing in the new one.
    // A source without targets leaves -1, so Mode stays empty and CanTranslate is false.
    toIndex_ = targets.IndexOfCode(from->Code == "en" ? "es" : "en");
    if (toIndex_ < 0 && targets.Count() > 0)
        toIndex_ = 0;
    return true;
}

bool TTranslator::SelectFrom(const std::string& name) { return SelectFrom(languages_.IndexOfName(name)); }

const TLanguageList& TTranslator::TargetLanguages() const {
    const TLanguage* from = From();
    return from ? from->Targets() : noTargets_;
}

bool TTranslator::SelectTo(int index) {
    if (!TargetLanguages().Items(index))
        return false;
    toIndex_ = index;
    return true;
}

bool TTranslator::SelectTo(const std::string& name) { return SelectTo(TargetLanguages().IndexOfName(name)); }

std::string TTranslator::Mode() const {
    const TLanguage* from = From();
    const TLanguage* to = To();
    if (!from || !to)
        return std::string();
    return from->Code + "_" + to->Code;
}

std::string TTranslator::FromLabelText() const {
    const TLanguage* from = From();
    const TLanguage* to = To();
    return "From " + (from ? from->Name : std::string()) + " to " + (to ? to->Name : std::string()) + ":";
}

bool TTranslator::CanTranslate(const std::string& text) const { return !Trim(text).empty() && From() && To(); }

std::optional<std::string> TTranslator::Translate(const std::string& text, ITranslate& service) {
    if (!CanTranslate(text))
        return std::nullopt;
    const std::string prepared = PrepareTranslationText(text);
    // The call may raise, so it comes before the result and the history are touched.
    std::string result = CleanTranslationResult(service.BabelFish(Mode(), prepared));
    result_ = result;
    AddToTranslationHistory(history_, prepared);
    return result;
}

void TTranslator::LoadSettings(TkbxSettings& settings) {
    history_ = SplitTranslationHistory(settings.ReadString(kTranslationsSetting, ""));
    // The source must come first, because SelectFrom replaces the target with its default. If the
    // saved source is unknown, the saved target is looked up among the targets of the current one.
    SelectFrom(settings.ReadString(kTranslateFromSetting, kDefaultTranslateFrom));
    SelectTo(settings.ReadString(kTranslateToSetting, kDefaultTranslateTo));
}

void TTranslator::SaveSettings(TkbxSettings& settings) const {
    settings.WriteString(kTranslationsSetting, JoinTranslationHistory(history_));
    // Names are stored, not indexes, so a saved choice survives a change in the order of the list.
    settings.WriteString(kTranslateFromSetting, From() ? From()->Name : std::string());
    settings.WriteString(kTranslateToSetting, To() ? To()->Name : std::string());
}

} // namespace torvane
