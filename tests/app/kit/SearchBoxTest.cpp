// The search box under both of its rules: the browse pages' (Escape cancels,
// the action searches only with a changed text) and the last-search rule
// (the action cancels only while the text equals the last search; Escape
// runs the action).
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/SearchBox.h"

namespace torvane::test {
namespace {

struct Harness {
    explicit Harness(TSearchRule rule) {
        edit = new QLineEdit(&window);
        action = new QAction(&window);
        box = new TSearchBox(edit, action, &window);
        box->SetRule(rule);
        box->OnSearch = [this] {
            events.push_back("search " + box->BeginSearch());
            box->EndSearch(found);
            showing = found;
        };
        box->OnCancel = [this] {
            events.push_back("cancel");
            showing = false;
        };
        box->IsShowingSearchResults = [this] { return showing; };
        window.show();
        edit->setFocus();
    }
    void Type(const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Key(Qt::Key key) { QTest::keyClick(edit, key); }

    QWidget window;
    QLineEdit* edit;
    QAction* action;
    TSearchBox* box;
    std::vector<std::string> events;
    bool found = true;
    bool showing = false;
};

TEST(SearchBox, EscapeCancelsUnderTheBrowseRuleAndSearchesANewTextUnderTheLastSearchRule) {
    struct Case {
        TSearchRule rule;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {TSearchRule::Browse, {"search alarm", "cancel"}},
        {TSearchRule::LastSearch, {"search alarm", "search remote"}},
    };
    for (const Case& c : cases) {
        Harness h(c.rule);
        h.Type("alarm");
        h.Key(Qt::Key_Return);
        h.Type("remote");
        h.Key(Qt::Key_Escape);
        EXPECT_EQ(h.events, c.events) << static_cast<int>(c.rule);
    }
}

TEST(SearchBox, TheLastSearchRuleCancelsOnlyTheSameTextAndForgetsWhatFoundNothing) {
    Harness h(TSearchRule::LastSearch);
    EXPECT_FALSE(h.action->isEnabled());
    h.box->SetPrompt("Enter VIN# to Search");
    EXPECT_EQ(h.edit->placeholderText(), "Enter VIN# to Search");

    h.Type("Alarm");
    EXPECT_EQ(h.action->text(), "Search");
    h.action->trigger();
    EXPECT_EQ(h.edit->palette().color(QPalette::Text), QColor(Qt::blue));
    // The same text in other capitals cancels; Escape runs the cancel too.
    h.Type("ALARM");
    EXPECT_EQ(h.action->text(), "Cancel");
    EXPECT_EQ(h.action->toolTip(), "Cancel Search");
    h.Key(Qt::Key_Escape);
    EXPECT_EQ(h.events.back(), "cancel");
    EXPECT_FALSE(h.box->HasLastSearch());
    EXPECT_TRUE(h.edit->text().isEmpty());

    // Nothing found: red, no last search, the action searches again.
    h.found = false;
    h.Type("tint");
    h.Key(Qt::Key_Return);
    EXPECT_EQ(h.edit->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(h.box->HasLastSearch());
    EXPECT_FALSE(h.box->CanSearch());
    h.Key(Qt::Key_Return);
    EXPECT_EQ(h.events.size(), 3u) << "Enter does nothing while the box cannot search";
    h.found = true;
    h.Type("tint");
    h.action->trigger();
    EXPECT_EQ(h.events.back(), "search tint");

    // A failed search is forgotten without touching the text.
    h.box->ForgetSearch();
    EXPECT_FALSE(h.box->HasLastSearch());
    EXPECT_EQ(h.edit->text(), "tint");
    EXPECT_EQ(h.action->text(), "Search");
}

} // namespace
} // namespace torvane::test
