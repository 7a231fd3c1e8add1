#pragma once
// TTranslateFrame: the translation panel on the right of the main window. The
// user types or pastes a text (or the main window's Translate command puts
// one in, TTranslateFrame::Translate), picks the languages and presses
// Translate; the frame sends the prepared text to the translation service on
// the content host, shows the answer and keeps the last ten texts as the
// text box's drop-down list. The logic is TTranslator's (Translator.h).
//
// Layout, top to bottom: "Translate a word or sentence:", TextComboBox with
// TranslateButton, the collapsible LanguagePanel (From and To), "Translation",
// ResultMemo, and at the bottom the collapsible disclaimer.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/translation/Translator.h"

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace torvane {

class ITranslate;
class TkbxSettings;
class TTranslateHTTPChannel;

class TTranslateFrame : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTranslateFrame(QWidget* owner = nullptr);
    ~TTranslateFrame() override;

    // Puts Text into the text box and runs the Translate command, which does
    // nothing while it is disabled (blank text, no language). A failed call
    // raises; the result and the history then stay as they were.
    void Translate(const std::string& text);
    // The text box's text.
    std::string Text() const;
    // Gives the keyboard focus to the text box.
    void FocusText();
    // The history, newest first.
    std::vector<std::string> History() const { return FTranslator.History(); }

    // The frame's settings ("Translations", "TranslateFrom", "TranslateTo")
    // in the application's main settings store; nothing without one.
    void LoadSettings();
    void SaveSettings();
    void LoadSettings(TkbxSettings& settings);
    void SaveSettings(TkbxSettings& settings);

    // The service the Translate command calls: by default a new proxy over
    // the frame's HTTP channel for each call; another may be set (null
    // restores the default).
    void SetTranslateService(std::shared_ptr<ITranslate> service) { FService = std::move(service); }
    TTranslateHTTPChannel& HTTPChannel() const { return *FHTTPChannel; }
    const TTranslator& Translator() const { return FTranslator; }

    QComboBox* TextComboBox() const { return FTextComboBox; }
    QPlainTextEdit* ResultMemo() const { return FResultMemo; }
    QComboBox* FromComboBox() const { return FFromComboBox; }
    QComboBox* ToComboBox() const { return FToComboBox; }
    QAction* TranslateAction() const { return FTranslateAction; }

    // --- handlers
    void TranslateActionExecute();
    void TranslateActionUpdate();
    void FromComboBoxPropertiesChange();
    void LanguageExpandButtonExpand();
    void DisclaimerExpandButtonExpand();
    void DisclaimerExpandPanelDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillSourceLanguages();
    void SetDisclaimerText();
    void FillToComboBox();
    void ShowHistory();

    TTranslator FTranslator;
    std::shared_ptr<TTranslateHTTPChannel> FHTTPChannel;
    std::shared_ptr<ITranslate> FService;
    bool FFilling = false;

    QWidget* FTopPanel = nullptr;
    QComboBox* FTextComboBox = nullptr;
    QToolButton* FTranslateButton = nullptr;
    QAction* FTranslateAction = nullptr;
    QWidget* FLanguagePanel = nullptr;
    QToolButton* FLanguageExpandButton = nullptr;
    QLabel* FFromLabel = nullptr;
    QComboBox* FFromComboBox = nullptr;
    QLabel* FToLabel = nullptr;
    QComboBox* FToComboBox = nullptr;
    QPlainTextEdit* FResultMemo = nullptr;
    QWidget* FDisclaimerExpandPanel = nullptr;
    QToolButton* FDisclaimerExpandButton = nullptr;
    QLabel* FDisclaimerImage = nullptr;
    QLabel* FDisclaimerLabel = nullptr;
    QWidget* FDisclaimerPanel = nullptr;
    QLabel* FDisclaimerPanelImage = nullptr;
    QLabel* FDisclaimerText = nullptr;
};

} // namespace torvane
