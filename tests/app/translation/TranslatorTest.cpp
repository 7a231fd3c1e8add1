// The translation panel's logic: the text sent for a typed text (electrical
// abbreviations protected, punctuation spaced, other scripts dropped), the
// clean-up of the answer, the history of ten texts newest first, the choice
// of one text source per command, the languages and the settings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/translation/Translate_Intf.h"
#include "app/translation/Translator.h"
#include "utils/kbxSettings.h"

namespace torvane {
namespace {

// Answers every call with a fixed text (or fails) and remembers the calls.
class TFakeTranslate : public ITranslate {
public:
    std::string Answer = "Hola";
    bool Fail = false;
    std::vector<std::pair<std::string, std::string>> Calls;
    std::string BabelFish(const std::string& mode, const std::string& text) override {
        // The call is noted before the answer or the failure, so tests can count attempts and not
        // just successes.
        Calls.emplace_back(mode, text);
        if (Fail)
            throw ETranslateError("The translation service cannot be reached: refused");
        return Answer;
    }
};

TEST(TranslationText, PreparedAsSent) {
    // An abbreviation is replaced only when it is the entire text, in any case. Otherwise
    // punctuation gets a space on each side and the ends are trimmed: "Hello, world." keeps its
    // own space after the added one, giving two after the comma. Runs of spaces are not collapsed,
    // so they are part of the expected strings.
    const std::pair<std::string, std::string> cases[] = {
        {"(AC)", "Alternating current"},
        {"(ac)", "Alternating current"},
        {"(Ac)", "Alternating current"},
        {"(REV)", "Reverse current"},
        {"(rev)", "Reverse current"},
        {"(+)", "Positive"},
        {"(-)", "Negative"},
        {" (ac)", "( ac )"}, // the whole text counts: spaced instead
        {"(+) ", "( +  )"},
        {"Thank you!", "Thank you !"},
        {"Hello, world.", "Hello ,  world ."},
        {"Caf\xC3\xA9 noir", "Caf     noir"}, // the accented letter is set apart, then dropped
        {"Relay 12V", "Relay 12V"},
    };
    for (const auto& [text, sent] : cases)
        EXPECT_EQ(PrepareTranslationText(text), sent) << "[" << text << "]";
}

TEST(TranslationText, AnswerCleanedUp) {
    // The closing font tag goes whatever the colour of its opening tag. The service's error page
    // is recognised without regard to case: "html" and "BABELFISH" here, "HTML" and "Babelfish" in
    // the Translator test below.
    const std::pair<std::string, std::string> cases[] = {
        {"Corriente alterna", "Corriente alterna"},
        {"<font color=red>relay</font> Tierra", "relay Tierra"},
        {"<FONT COLOR=RED>a</Font> <font color=red>b</FONT>", "a b"},
        {"<font color=blue>x</font>", "<font color=blue>x"}, // only the red opening tag goes
        {"<html>html returned from BABELFISH</html>", kTranslationErrorText},
        {"", ""},
    };
    for (const auto& [answer, shown] : cases)
        EXPECT_EQ(CleanTranslationResult(answer), shown) << "[" << answer << "]";
}

TEST(TranslationHistory, NewestFirstWithoutDuplicatesAtMostTen) {
    std::vector<std::string> history;
    AddToTranslationHistory(history, "one");
    AddToTranslationHistory(history, "two");
    AddToTranslationHistory(history, "ONE"); // the same text without case: one entry, on top
    EXPECT_EQ(history, (std::vector<std::string>{"ONE", "two"}));

    history.clear();
    for (int i = 1; i <= 11; ++i)
        AddToTranslationHistory(history, "text " + std::to_string(i));
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "text 11");
    EXPECT_EQ(history.back(), "text 2"); // the oldest was pushed out

    // A longer list written by another version is trimmed by the next text.
    history.clear();
    for (int i = 1; i <= 14; ++i)
        history.push_back("old " + std::to_string(i));
    // Traced: "old 12" goes to the front, "old 1" to "old 9" fill the other nine places, and "old
    // 10", "old 11", "old 13" and "old 14" fall off the end.
    AddToTranslationHistory(history, "old 12"); // also drops its own older copy
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history[0], "old 12");
    EXPECT_EQ(history[9], "old 9");
}

TEST(TranslationHistory, SettingLines) {
    EXPECT_EQ(SplitTranslationHistory(""), std::vector<std::string>{});
    // A final line break ends the last entry and does not start an empty one, while a blank line
    // between two texts is kept as an entry. Without the first rule each save and load would add
    // an empty text.
    EXPECT_EQ(SplitTranslationHistory("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitTranslationHistory("a\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitTranslationHistory("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(JoinTranslationHistory({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(JoinTranslationHistory({}), "");
    const std::vector<std::string> texts{"Ground", "Alternating current", "Thank you !"};
    EXPECT_EQ(SplitTranslationHistory(JoinTranslationHistory(texts)), texts);
}

TEST(TranslationSources, OnlyTheFirstThatGivesTextIsAsked) {
    std::vector<std::string> asked;
    auto source = [&](std::string name, std::string text) {
        // The name and text are captured by value because the returned function outlives this
        // call. Only the shared log is captured by reference.
        return [&asked, name, text] {
            asked.push_back(name);
            return text;
        };
    };
    EXPECT_EQ(FirstTranslatableText(
                  {source("page", ""), source("control", "  "), source("grid", "Relay"), source("later", "never")}),
              "Relay");
    // "control" was asked but gave only blanks, so the search went on. "later" is missing because
    // "grid" had already answered.
    EXPECT_EQ(asked, (std::vector<std::string>{"page", "control", "grid"}));
    EXPECT_EQ(FirstTranslatableText({source("page", " x ")}), " x "); // given as it stands
    // A null source is passed over without being called, and a tab counts as blank, so the result
    // is empty.
    EXPECT_FALSE(FirstTranslatableText({source("a", ""), nullptr, source("b", "\t")}));
    EXPECT_FALSE(FirstTranslatableText({}));
}

std::vector<std::string> Names(const TLanguageList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Items(i)->Name);
    return names;
}

TEST(Translator, LanguagesAndTheirDefaultTargets) {
    TTranslator t;
    EXPECT_EQ(Names(t.SourceLanguages()),
              (std::vector<std::string>{"English", "French", "German", "Italian", "Portuguese", "Spanish"}));
    // A language is not offered as its own target. The default need not be the first in the list:
    // English starts on Spanish although French comes first.
    EXPECT_EQ(Names(t.TargetLanguages()),
              (std::vector<std::string>{"French", "German", "Italian", "Portuguese", "Spanish"}));
    EXPECT_EQ(t.Mode(), "en_es");
    EXPECT_EQ(t.FromLabelText(), "From English to Spanish:");

    ASSERT_TRUE(t.SelectFrom("French"));
    EXPECT_EQ(Names(t.TargetLanguages()), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(t.To()->Name, "English");
    ASSERT_TRUE(t.SelectTo("German"));
    EXPECT_EQ(t.Mode(), "fr_de");
    // German was the target until now and cannot stay so once it is the source, so the target
    // falls back to English.
    ASSERT_TRUE(t.SelectFrom("German"));
    EXPECT_EQ(t.Mode(), "de_en");
    ASSERT_TRUE(t.SelectFrom("Portuguese"));
    EXPECT_EQ(t.Mode(), "pt_en");
    ASSERT_TRUE(t.SelectFrom("English"));
    EXPECT_EQ(t.Mode(), "en_es");

    // A refused choice returns false and leaves both languages as they were, which the unchanged
    // mode confirms.
    EXPECT_FALSE(t.SelectFrom("Klingon"));
    EXPECT_FALSE(t.SelectTo("English")); // not a target of English
    EXPECT_EQ(t.Mode(), "en_es");
}

TEST(Translator, SendsThePreparedTextOnceAndKeepsIt) {
    TTranslator t;
    TFakeTranslate service;
    service.Answer = "<font color=red>Corriente</font> alterna";
    // The result is empty when nothing was sent, so it is checked before it is read.
    const auto result = t.Translate("(ac)", service);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "Corriente alterna");
    EXPECT_EQ(t.Result(), "Corriente alterna");
    ASSERT_EQ(service.Calls.size(), 1u);
    EXPECT_EQ(service.Calls[0], (std::pair<std::string, std::string>{"en_es", "Alternating current"}));
    EXPECT_EQ(t.History(), std::vector<std::string>{"Alternating current"});

    // The service's error page: the message instead, and the text is kept.
    service.Answer = "<html>HTML returned from Babelfish</html>";
    // An error page is still an answered call: it returns normally and the text enters the
    // history, unlike a call that throws, as in FailedCallChangesNothing.
    EXPECT_EQ(*t.Translate("Ground", service), kTranslationErrorText);
    EXPECT_EQ(t.History(), (std::vector<std::string>{"Ground", "Alternating current"}));

    // Nothing to translate: no call.
    EXPECT_FALSE(t.Translate("   ", service));
    // Still the two calls made above.
    EXPECT_EQ(service.Calls.size(), 2u);
}

TEST(Translator, FailedCallChangesNothing) {
    TTranslator t;
    TFakeTranslate service;
    t.Translate("Ground", service);
    service.Fail = true;
    // "Hola" and "Ground" come from the first call. The failing one must touch neither, so the
    // result and history may change only after the service has answered.
    EXPECT_THROW(t.Translate("Battery", service), ETranslateError);
    EXPECT_EQ(t.Result(), "Hola");
    EXPECT_EQ(t.History(), std::vector<std::string>{"Ground"});
}

TEST(Translator, Settings) {
    TkbxSettings settings;
    settings.SetPath("Software\\Torvane Tests\\Translator\\");
    {
        // This block has to run before the writes below, since it checks a path where nothing is
        // stored yet.
        TTranslator t; // defaults when nothing is stored
        t.LoadSettings(settings);
        EXPECT_TRUE(t.History().empty());
        EXPECT_EQ(t.Mode(), "en_es");
    }

    std::string lines;
    for (int i = 1; i <= 12; ++i)
        lines += "text " + std::to_string(i) + "\r\n";
    settings.WriteString("Translations", lines);
    settings.WriteString("TranslateFrom", "French");
    settings.WriteString("TranslateTo", "German");
    TTranslator t;
    t.LoadSettings(settings);
    EXPECT_EQ(t.History().size(), 12u); // all of them, until the next text
    EXPECT_EQ(t.Mode(), "fr_de");

    // Languages no longer offered are ignored.
    settings.WriteString("TranslateFrom", "Latin");
    settings.WriteString("TranslateTo", "Spanish");
    TTranslator other;
    other.SelectFrom("German");
    other.LoadSettings(settings);
    EXPECT_EQ(other.Mode(), "de_en");

    TFakeTranslate service;
    // This translator loaded French and German before the settings were changed, so saving it
    // overwrites "Latin" and "Spanish".
    t.Translate("Wire", service);
    t.SaveSettings(settings);
    EXPECT_EQ(settings.ReadString("TranslateFrom", ""), "French");
    EXPECT_EQ(settings.ReadString("TranslateTo", ""), "German");
    const auto saved = SplitTranslationHistory(settings.ReadString("Translations", ""));
    // Twelve loaded texts and "Wire" make thirteen. The list is cut to ten, "Wire" and "text 1" to
    // "text 9", before it is saved.
    ASSERT_EQ(saved.size(), 10u);
    EXPECT_EQ(saved[0], "Wire");
    EXPECT_EQ(saved[9], "text 9");
}

} // namespace
} // namespace torvane
