// The translation panel: its parts by name, the Translate command's enabled
// state, a translation through the panel (text sent, answer shown, history
// in the drop-down list, the typed text kept), the language lists, the
// collapsible language and disclaimer parts, settings, and pictures of the
// panel collapsed and expanded.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/translation/Translate_Intf.h"
#include "app/translation/fTranslate.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane {
namespace {

class TRecordingTranslate : public ITranslate {
public:
    std::string Answer = "Corriente alterna";
    bool Fail = false;
    std::vector<std::pair<std::string, std::string>> Calls;
    std::string BabelFish(const std::string& mode, const std::string& text) override {
        // Recorded before the failure check, so a call that throws is still counted.
        Calls.emplace_back(mode, text);
        if (Fail)
            throw ETranslateError("The translation service cannot be reached: refused");
        return Answer;
    }
};

QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class TranslateFrame : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_shared<TRecordingTranslate>();
        // The frame and the test share one service object, so a test can change Answer or Fail
        // after SetUp and the next call sees it.
        frame_.SetTranslateService(service_);
        frame_.resize(204, 520);
    }
    template <class T> T* Part(const char* name) {
        // The search needs both the widget class and the object name to match. EXPECT_NE is used
        // because the ASSERT macros return void and would not compile in a function that returns a
        // pointer.
        T* part = frame_.findChild<T*>(name);
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
    TTranslateFrame frame_;
    std::shared_ptr<TRecordingTranslate> service_;
};

TEST_F(TranslateFrame, StartsCollapsedOnEnglishToSpanish) {
    for (const char* name : {"TextComboBox", "TranslateButton", "LanguagePanel", "LanguageExpandButton", "FromLabel",
                             "FromComboBox", "ToComboBox", "ResultMemo", "DisclaimerExpandPanel",
                             "DisclaimerExpandButton", "DisclaimerLabel", "DisclaimerPanel"})
        EXPECT_NE(frame_.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(Items(frame_.FromComboBox()),
              (QStringList{"English", "French", "German", "Italian", "Portuguese", "Spanish"}));
    EXPECT_EQ(frame_.FromComboBox()->currentText(), "English");
    EXPECT_EQ(frame_.ToComboBox()->currentText(), "Spanish");
    EXPECT_EQ(Part<QLabel>("FromLabel")->text(), "From English to Spanish:");
    EXPECT_EQ(Part<QWidget>("LanguagePanel")->height(), 24);
    // The top panel is the language panel plus 46: 24 + 46 = 70 collapsed, and 96 + 46 = 142
    // expanded in LanguageChoice.
    EXPECT_EQ(Part<QWidget>("TopPanel")->height(), 70);
    EXPECT_TRUE(Part<QWidget>("DisclaimerPanel")->isHidden());
    EXPECT_EQ(Part<QWidget>("DisclaimerExpandPanel")->height(), 28);
    // The label stands at 42 while the disclaimer is closed and moves to 24 when it opens, so this
    // also pins the closed state.
    EXPECT_EQ(Part<QLabel>("DisclaimerLabel")->x(), 42);
    EXPECT_TRUE(frame_.ResultMemo()->isReadOnly());
    EXPECT_EQ(frame_.TranslateAction()->text(), "Translate");
}

TEST_F(TranslateFrame, TranslateIsEnabledOnlyForText) {
    // Spaces alone count as no text, both for the command's enabled state and for a direct
    // Translate call.
    frame_.TextComboBox()->setEditText("   ");
    EXPECT_FALSE(frame_.TranslateAction()->isEnabled());
    frame_.Translate("  ");
    EXPECT_TRUE(service_->Calls.empty());
    frame_.TextComboBox()->setEditText("Ground");
    EXPECT_TRUE(frame_.TranslateAction()->isEnabled());
}

TEST_F(TranslateFrame, TranslatesAndKeepsTheHistory) {
    frame_.Translate("(ac)");
    ASSERT_EQ(service_->Calls.size(), 1u);
    EXPECT_EQ(service_->Calls[0].first, "en_es");
    EXPECT_EQ(service_->Calls[0].second, "Alternating current");
    EXPECT_EQ(frame_.ResultMemo()->toPlainText(), "Corriente alterna");
    // The history holds the text that was sent, not the abbreviation that was typed.
    EXPECT_EQ(Items(frame_.TextComboBox()), QStringList{"Alternating current"});
    EXPECT_EQ(frame_.TextComboBox()->currentText(), "(ac)"); // the text stays as typed

    // The button runs the same command; Return in the text box too.
    frame_.TextComboBox()->setEditText("Ground");
    service_->Answer = "Tierra";
    QTest::mouseClick(Part<QToolButton>("TranslateButton"), Qt::LeftButton);
    EXPECT_EQ(frame_.ResultMemo()->toPlainText(), "Tierra");
    frame_.TextComboBox()->setEditText("(ac)");
    QTest::keyClick(frame_.TextComboBox()->lineEdit(), Qt::Key_Return);
    // The repeated text is sent again rather than answered from the history. Its entry moves above
    // "Ground" instead of appearing twice.
    EXPECT_EQ(service_->Calls.size(), 3u);
    EXPECT_EQ(Items(frame_.TextComboBox()), (QStringList{"Alternating current", "Ground"}));
    // Typed with the focus in the box, as a user does.
    frame_.TextComboBox()->setEditText("Battery");
    // The key goes to the combo box itself here, not to its line edit, and it is Key_Enter, where
    // the call above used Key_Return.
    QTest::keyClick(frame_.TextComboBox(), Qt::Key_Enter);
    EXPECT_EQ(service_->Calls.size(), 4u);
    EXPECT_EQ(Items(frame_.TextComboBox()).front(), "Battery");

    // The list holds three texts at this point. Ten new ones push out all three, which leaves
    // "text 10" down to "text 1".
    for (int i = 1; i <= 10; ++i)
        frame_.Translate("text " + std::to_string(i));
    EXPECT_EQ(frame_.TextComboBox()->count(), 10);
    EXPECT_EQ(frame_.TextComboBox()->itemText(0), "text 10");
    EXPECT_EQ(frame_.History().front(), "text 10");
    EXPECT_EQ(frame_.History().back(), "text 1");
}

TEST_F(TranslateFrame, FailedCallLeavesResultAndHistory) {
    frame_.Translate("Ground");
    service_->Fail = true;
    // The error passes through the panel to the caller, and "Battery" must not enter the history
    // although the service was called with it.
    EXPECT_THROW(frame_.Translate("Battery"), ETranslateError);
    EXPECT_EQ(frame_.ResultMemo()->toPlainText(), "Corriente alterna");
    EXPECT_EQ(Items(frame_.TextComboBox()), QStringList{"Ground"});
}

TEST_F(TranslateFrame, LanguageChoice) {
    // Changing the source language refills the target list and selects that language's default
    // target.
    frame_.FromComboBox()->setCurrentText("French");
    EXPECT_EQ(Items(frame_.ToComboBox()), (QStringList{"English", "German"}));
    EXPECT_EQ(frame_.ToComboBox()->currentText(), "English");
    frame_.ToComboBox()->setCurrentText("German");
    frame_.Translate("Merci");
    EXPECT_EQ(service_->Calls.back().first, "fr_de");
    // German is a target of English too, yet the choice is not carried over: a new source goes
    // back to its own default, Spanish here.
    frame_.FromComboBox()->setCurrentText("English");
    EXPECT_EQ(frame_.ToComboBox()->currentText(), "Spanish");

    auto* expand = Part<QToolButton>("LanguageExpandButton");
    expand->setChecked(true);
    EXPECT_EQ(Part<QLabel>("FromLabel")->text(), "From:");
    EXPECT_EQ(Part<QWidget>("LanguagePanel")->height(), 96);
    EXPECT_EQ(Part<QWidget>("TopPanel")->height(), 142);
    // The source changes while the label shows only "From:". Collapsing must therefore build the
    // sentence from the current choice, not bring back the text it had before expanding.
    frame_.FromComboBox()->setCurrentText("Italian");
    expand->setChecked(false);
    EXPECT_EQ(Part<QLabel>("FromLabel")->text(), "From Italian to English:");
    EXPECT_EQ(Part<QWidget>("TopPanel")->height(), 70);
}

TEST_F(TranslateFrame, DisclaimerOpensAndCloses) {
    auto* panel = Part<QWidget>("DisclaimerPanel");
    Part<QToolButton>("DisclaimerExpandButton")->setChecked(true);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(Part<QWidget>("DisclaimerExpandPanel")->height(), 19);
    EXPECT_EQ(Part<QLabel>("DisclaimerLabel")->x(), 24);
    EXPECT_EQ(Part<QLabel>("DisclaimerText")->text(),
              "The above translation is provided by a third party and, as such, Quillmark cannot be held liable "
              "for its accuracy.");
    // The button left the part open, so the first double-click closes it and the second, on the
    // strip around the label, opens it again.
    QTest::mouseDClick(Part<QLabel>("DisclaimerLabel"), Qt::LeftButton);
    EXPECT_TRUE(panel->isHidden());
    QTest::mouseDClick(Part<QWidget>("DisclaimerExpandPanel"), Qt::LeftButton);
    EXPECT_FALSE(panel->isHidden());
}

TEST_F(TranslateFrame, SettingsRoundTrip) {
    TkbxSettings settings;
    settings.SetPath("Software\\Torvane Tests\\TranslateFrame\\");
    settings.WriteString("Translations", "Ground\r\nWire\r\n");
    settings.WriteString("TranslateFrom", "German");
    // The default target of German is English, so seeing French below proves that the stored
    // target was applied after the stored source had filled the target list.
    settings.WriteString("TranslateTo", "French");
    frame_.LoadSettings(settings);
    EXPECT_EQ(Items(frame_.TextComboBox()), (QStringList{"Ground", "Wire"}));
    EXPECT_EQ(frame_.FromComboBox()->currentText(), "German");
    EXPECT_EQ(Items(frame_.ToComboBox()), (QStringList{"English", "French"}));
    EXPECT_EQ(frame_.ToComboBox()->currentText(), "French");
    EXPECT_EQ(Part<QLabel>("FromLabel")->text(), "From German to French:");

    frame_.Translate("Battery");
    EXPECT_EQ(service_->Calls.back().first, "de_fr");
    frame_.SaveSettings(settings);
    // The new text comes first and each entry ends with CR LF, the last one included, which is the
    // form LoadSettings was given above.
    EXPECT_EQ(settings.ReadString("Translations", ""), "Battery\r\nGround\r\nWire\r\n");
    EXPECT_EQ(settings.ReadString("TranslateFrom", ""), "German");
    EXPECT_EQ(settings.ReadString("TranslateTo", ""), "French");

    // Without the application's data module there is no store: nothing happens.
    frame_.LoadSettings();
    frame_.SaveSettings();
}

TEST_F(TranslateFrame, Pictures) {
    // Ends the test when the frame cannot be shown, before any picture is taken.
    ASSERT_TRUE(test::ShowAndActivate(frame_));
    frame_.Translate("(ac)");
    frame_.TextComboBox()->setEditText("(ac)");
    EXPECT_FALSE(test::SaveWidgetShot(frame_, "translate-frame").empty());
    // Both parts are opened for the second picture, so it shows the panel at its tallest.
    Part<QToolButton>("LanguageExpandButton")->setChecked(true);
    Part<QToolButton>("DisclaimerExpandButton")->setChecked(true);
    EXPECT_FALSE(test::SaveWidgetShot(frame_, "translate-frame-expanded").empty());
}

} // namespace
} // namespace torvane
