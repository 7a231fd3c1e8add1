/*
 * Shows the translation panel and connects its widgets to a TTranslator, which holds the
 * languages, the history and the last result. Edits and language choices go to the translator or
 * are read from the widgets when needed; the button, the Return key and the public Translate all
 * end in TranslateActionExecute, which shows the answer and rebuilds the history list. Combo box
 * rows equal the translator's indexes, so the lists must be filled in its order. Refilling a list
 * blocks its signals, because a half-filled box would otherwise change the translator's choice.
 */
#include "fTranslate.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppImages.h"
#include "app/translation/Translate_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Texts are UTF-8 outside the widgets, so each crossing between QString and std::string goes
// through this pair.
std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Heights of the collapsible parts, collapsed and expanded.
constexpr int kTopPanelCollapsed = 70, kTopPanelExpanded = 142;
// The language panel lies inside the top panel and both grow by the same 72 pixels (24 to 96 here,
// 70 to 142 above), so the two pairs must be changed together.
constexpr int kLanguagePanelCollapsed = 24, kLanguagePanelExpanded = 96;
// The header is lower when expanded: its small image is hidden then and a larger one appears in
// the panel below.
constexpr int kDisclaimerHeaderCollapsed = 28, kDisclaimerHeaderExpanded = 19;

// Image indices of the main window's lists.
constexpr int kTranslateImage = 19;
constexpr int kDisclaimerImage = 43;

QToolButton* NewExpandButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setChecked(false); // collapsed as designed
    button->setAutoRaise(true);
    button->setArrowType(Qt::RightArrow);
    button->setFixedSize(16, 16);
    // A click on the arrow leaves the keyboard focus where it was, for example in the text box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TTranslateFrame::TTranslateFrame(QWidget* owner)
    : QWidget(owner), FHTTPChannel(std::make_shared<TTranslateHTTPChannel>()) {
    setObjectName("TranslateFrame");
    // The endpoint of the content host; a missing host leaves the channel
    // without a target, and the call says so.
    try {
        FHTTPChannel->SetTargetURL(TranslateEndpoint());
    } catch (const std::exception&) {
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // --- top: the text, the Translate button and the languages
    FTopPanel = new QWidget(this);
    FTopPanel->setObjectName("TopPanel");
    auto* top = new QVBoxLayout(FTopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(3);
    top->addWidget(new QLabel("Translate a word or sentence:", FTopPanel));

    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    FTextComboBox = new QComboBox(FTopPanel);
    FTextComboBox->setObjectName("TextComboBox");
    FTextComboBox->setEditable(true);
    // Return must not add the typed text to the list, which ShowHistory fills from the
    // translator's history alone.
    FTextComboBox->setInsertPolicy(QComboBox::NoInsert);
    FTextComboBox->setMaxVisibleItems(kTranslationHistoryMax + 1);
    // The width follows the minimum of six characters and not the longest entry, so a long text in
    // the history cannot widen the panel.
    FTextComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FTextComboBox->setMinimumContentsLength(6);
    FTranslateAction = new QAction("Translate", this);
    FTranslateAction->setObjectName("TranslateAction");
    FTranslateAction->setToolTip("Translate");
    FTranslateAction->setIcon(QIcon(PaintAppImage(kTranslateImage, 16)));
    FTranslateButton = new QToolButton(FTopPanel);
    FTranslateButton->setObjectName("TranslateButton");
    // The button mirrors the action's icon, tool tip and enabled state, so TranslateActionUpdate
    // has to switch only the action.
    FTranslateButton->setDefaultAction(FTranslateAction);
    FTranslateButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FTranslateButton->setIconSize(QSize(16, 16));
    row->addWidget(FTextComboBox, 1);
    row->addWidget(FTranslateButton);
    top->addLayout(row);

    FLanguagePanel = new QWidget(FTopPanel);
    FLanguagePanel->setObjectName("LanguagePanel");
    auto* languages = new QVBoxLayout(FLanguagePanel);
    languages->setContentsMargins(0, 0, 0, 0);
    languages->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    FLanguageExpandButton = NewExpandButton(FLanguagePanel, "LanguageExpandButton");
    FFromLabel = new QLabel(FLanguagePanel);
    FFromLabel->setObjectName("FromLabel");
    header->addWidget(FLanguageExpandButton);
    header->addWidget(FFromLabel, 1);
    languages->addLayout(header);
    FFromComboBox = new QComboBox(FLanguagePanel);
    FFromComboBox->setObjectName("FromComboBox");
    languages->addWidget(FFromComboBox);
    FToLabel = new QLabel("To:", FLanguagePanel);
    FToLabel->setObjectName("ToLabel");
    languages->addWidget(FToLabel);
    FToComboBox = new QComboBox(FLanguagePanel);
    FToComboBox->setObjectName("ToComboBox");
    languages->addWidget(FToComboBox);
    languages->addStretch(1);
    top->addWidget(FLanguagePanel);
    layout->addWidget(FTopPanel);

    // --- the answer
    layout->addWidget(new QLabel("Translation", this));
    FResultMemo = new QPlainTextEdit(this);
    FResultMemo->setObjectName("ResultMemo");
    FResultMemo->setReadOnly(true);
    FResultMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(FResultMemo, 1);

    // --- the disclaimer: a header that expands the panel below it
    FDisclaimerExpandPanel = new QWidget(this);
    // This header has no layout; DisclaimerExpandButtonExpand places its button, image and label
    // by coordinates and has to run again whenever its height changes.
    FDisclaimerExpandPanel->setObjectName("DisclaimerExpandPanel");
    FDisclaimerExpandButton = NewExpandButton(FDisclaimerExpandPanel, "DisclaimerExpandButton");
    FDisclaimerImage = new QLabel(FDisclaimerExpandPanel);
    FDisclaimerImage->setObjectName("DisclaimerImage");
    FDisclaimerImage->setPixmap(PaintAppImage(kDisclaimerImage, 16));
    FDisclaimerImage->setFixedSize(16, 16);
    FDisclaimerLabel = new QLabel("Disclaimer", FDisclaimerExpandPanel);
    FDisclaimerLabel->setObjectName("DisclaimerLabel");
    FDisclaimerLabel->adjustSize();
    layout->addWidget(FDisclaimerExpandPanel);

    FDisclaimerPanel = new QWidget(this);
    FDisclaimerPanel->setObjectName("DisclaimerPanel");
    auto* disclaimer = new QHBoxLayout(FDisclaimerPanel);
    disclaimer->setContentsMargins(2, 2, 2, 2);
    disclaimer->setSpacing(6);
    FDisclaimerPanelImage = new QLabel(FDisclaimerPanel);
    FDisclaimerPanelImage->setObjectName("DisclaimerPanelImage");
    FDisclaimerPanelImage->setFixedSize(24, 24);
    FDisclaimerPanelImage->setAlignment(Qt::AlignTop);
    FDisclaimerText = new QLabel(FDisclaimerPanel);
    FDisclaimerText->setObjectName("DisclaimerText");
    FDisclaimerText->setWordWrap(true);
    disclaimer->addWidget(FDisclaimerPanelImage, 0, Qt::AlignTop);
    disclaimer->addWidget(FDisclaimerText, 1);
    FDisclaimerPanel->setVisible(false); // hidden as designed
    layout->addWidget(FDisclaimerPanel);

    // A double click on the header or on the opened text toggles the disclaimer. The filter on the
    // label also reports font changes, after which it must be resized by hand.
    for (QWidget* w : {FDisclaimerExpandPanel, static_cast<QWidget*>(FDisclaimerLabel), FDisclaimerPanel,
                       static_cast<QWidget*>(FDisclaimerText), static_cast<QWidget*>(FDisclaimerImage)})
        w->installEventFilter(this);

    // --- wiring
    connect(FTranslateAction, &QAction::triggered, this, Guarded([this] { TranslateActionExecute(); }));
    // Typing changes whether there is a text to translate, so the action is checked again at each
    // edit.
    connect(FTextComboBox, &QComboBox::editTextChanged, this, Guarded([this] { TranslateActionUpdate(); }));
    // Return in the text box translates (taken before the box's completer).
    // The box itself holds the focus and hands keys to its line edit
    // directly, so both are watched.
    FTextComboBox->installEventFilter(this);
    FTextComboBox->lineEdit()->installEventFilter(this);
    // A new source brings a new list of targets, so this handler also refills the other box. It
    // must not run while saved settings are shown, since SelectFrom would put the default target
    // in place of the saved one.
    connect(FFromComboBox, &QComboBox::currentIndexChanged, this, Guarded([this] {
                if (!FFilling)
                    FromComboBoxPropertiesChange();
            }));
    // The row is the index in the target list of the current source, so it can be passed to
    // SelectTo directly.
    connect(FToComboBox, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
                if (!FFilling)
                    FTranslator.SelectTo(index);
                TranslateActionUpdate();
            }));
    connect(FLanguageExpandButton, &QToolButton::toggled, this, Guarded([this] { LanguageExpandButtonExpand(); }));
    connect(FDisclaimerExpandButton, &QToolButton::toggled, this, Guarded([this] { DisclaimerExpandButtonExpand(); }));

    // The languages are filled before the expand handlers run, because the collapsed label is
    // built from the chosen pair. Both handlers are called directly: the buttons were unchecked
    // before their signals were connected, so no toggled signal has set the first layout.
    SetDisclaimerText();
    FillSourceLanguages();
    LanguageExpandButtonExpand();
    DisclaimerExpandButtonExpand();
}

TTranslateFrame::~TTranslateFrame() = default;

void TTranslateFrame::SetDisclaimerText() {
    FDisclaimerText->setText(ToQt(Format("The above translation is provided by a third party and, as such, %s "
                                         "cannot be held liable for its accuracy.",
                                         "Quillmark")));
}

void TTranslateFrame::FillSourceLanguages() {
    {
        // Filling would otherwise fire the change handler for a passing row. It is called once
        // below instead, when the final row is set.
        const QSignalBlocker block(FFromComboBox);
        FFromComboBox->clear();
        const TLanguageList& sources = FTranslator.SourceLanguages();
        for (int i = 0; i < sources.Count(); ++i)
            FFromComboBox->addItem(CellText(ToQt(sources.Items(i)->Name)));
        // Selects the same language as the translator's constructor: English, else the first; an
        // empty list leaves -1.
        int index = sources.IndexOfCode("en");
        if (index < 0 && sources.Count() > 0)
            index = 0;
        FFromComboBox->setCurrentIndex(index);
    }
    FromComboBoxPropertiesChange();
}

void TTranslateFrame::FromComboBoxPropertiesChange() {
    // The row found for the shown text serves as the index in SourceLanguages. With nothing
    // selected no row is found, and the translator and the target list stay as they are.
    const int index = FFromComboBox->findText(FFromComboBox->currentText());
    if (index < 0 || !FTranslator.SelectFrom(index))
        return;
    // SelectFrom has already chosen the default target, which the refilled list then shows.
    FillToComboBox();
    TranslateActionUpdate();
}

void TTranslateFrame::FillToComboBox() {
    // Qt selects the first row as soon as an empty box gets an item. Unblocked, that would call
    // SelectTo(0), and the Spanish chosen for English could be lost before the last line reads
    // ToIndex.
    const QSignalBlocker block(FToComboBox);
    FToComboBox->clear();
    const TLanguageList& targets = FTranslator.TargetLanguages();
    for (int i = 0; i < targets.Count(); ++i)
        FToComboBox->addItem(CellText(ToQt(targets.Items(i)->Name)));
    FToComboBox->setCurrentIndex(FTranslator.ToIndex());
}

void TTranslateFrame::LanguageExpandButtonExpand() {
    const bool expanded = FLanguageExpandButton->isChecked();
    FLanguageExpandButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    FFromComboBox->setVisible(expanded);
    FToLabel->setVisible(expanded);
    FToComboBox->setVisible(expanded);
    FLanguagePanel->setFixedHeight(expanded ? kLanguagePanelExpanded : kLanguagePanelCollapsed);
    FTopPanel->setFixedHeight(expanded ? kTopPanelExpanded : kTopPanelCollapsed);
    // Collapsed, the label stands in for the hidden boxes, as in "From English to Spanish:". The
    // boxes can be used only while expanded, so rebuilding the text on collapse picks up a choice
    // made there.
    FFromLabel->setText(expanded ? QString("From:") : ToQt(FTranslator.FromLabelText()));
}

void TTranslateFrame::DisclaimerExpandButtonExpand() {
    const bool expanded = FDisclaimerExpandButton->isChecked();
    FDisclaimerExpandButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    FDisclaimerPanel->setVisible(expanded);
    const int height = expanded ? kDisclaimerHeaderExpanded : kDisclaimerHeaderCollapsed;
    FDisclaimerExpandPanel->setFixedHeight(height);
    FDisclaimerImage->setVisible(!expanded);
    FDisclaimerPanelImage->setPixmap(expanded ? PaintAppImage(kDisclaimerImage, 24) : QPixmap());
    // Centres each part in the header: the 16-pixel button sits at (28 - 16) / 2 = 6 when
    // collapsed and at (19 - 16) / 2 = 1 when expanded.
    FDisclaimerExpandButton->move(2, (height - FDisclaimerExpandButton->height()) / 2);
    FDisclaimerImage->move(22, (height - FDisclaimerImage->height()) / 2);
    FDisclaimerLabel->adjustSize();
    // Collapsed, the label follows the image, which ends at 22 + 16 = 38, with a gap of 4.
    // Expanded, the image is hidden and the label moves left to 24.
    FDisclaimerLabel->move(expanded ? 24 : 42, (height - FDisclaimerLabel->height()) / 2);
    // The panel stays the frame's last item, at the very bottom.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->removeWidget(FDisclaimerPanel);
        box->addWidget(FDisclaimerPanel);
    }
}

void TTranslateFrame::DisclaimerExpandPanelDblClick() {
    // Only the button's state is changed here; its toggled signal runs
    // DisclaimerExpandButtonExpand, so the arrow and the panel cannot disagree.
    FDisclaimerExpandButton->setChecked(!FDisclaimerExpandButton->isChecked());
}

bool TTranslateFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FTextComboBox || watched == FTextComboBox->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the number pad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                RunGuarded([this] {
                    // Checks the action afresh, so that Return follows the same conditions as the
                    // button.
                    TranslateActionUpdate();
                    if (FTranslateAction->isEnabled())
                        TranslateActionExecute();
                });
                // The key is consumed even when nothing could be translated, so neither the box
                // nor its completer acts on it.
                return true;
            }
        }
        // Leaves before the double-click test below, so a double click in the text box still
        // selects a word there.
        return QWidget::eventFilter(watched, event);
    }
    if (watched == FDisclaimerLabel && event->type() == QEvent::FontChange)
        FDisclaimerLabel->adjustSize(); // the caption keeps its whole text in any font
    if (event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([this] { DisclaimerExpandPanelDblClick(); });
        // Consuming the event keeps a double click on a label from going on to its parent panel,
        // which is watched too and would toggle the disclaimer back.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTranslateFrame::TranslateActionUpdate() {
    // The translator judges the text and its own language choice; the boxes are asked as well, so
    // the action stays disabled while either shows no selection.
    FTranslateAction->setEnabled(FTranslator.CanTranslate(Text()) && FFromComboBox->currentIndex() >= 0 &&
                                 FToComboBox->currentIndex() >= 0);
}

void TTranslateFrame::TranslateActionExecute() {
    const TWaitScope wait;
    const std::string text = Text();
    // A service set in FService takes precedence. Otherwise a new proxy is made for each call,
    // while the channel with its target address is shared by all of them.
    std::shared_ptr<ITranslate> service = FService ? FService : CoTranslate::Create(FHTTPChannel);
    // If the call raises, the lines below are not reached, and the memo and the list keep their
    // former content.
    const std::optional<std::string> result = FTranslator.Translate(text, *service);
    if (!result)
        return;
    FResultMemo->setPlainText(ToQt(*result));
    ShowHistory();
}

void TTranslateFrame::ShowHistory() {
    // The drop-down list is the history; the edit text stays as typed.
    const QString text = FTextComboBox->currentText();
    // Clearing and filling change the edit text in passing; the blocked signals keep
    // TranslateActionUpdate from running on those states.
    const QSignalBlocker block(FTextComboBox);
    FTextComboBox->clear();
    for (const std::string& item : FTranslator.History())
        FTextComboBox->addItem(CellText(ToQt(item)));
    // Filling an empty box selects its first row and copies it into the edit field. The selection
    // is removed first and the typed text put back after it, as the reverse order would clear the
    // text.
    FTextComboBox->setCurrentIndex(-1);
    FTextComboBox->setEditText(text);
}

void TTranslateFrame::Translate(const std::string& text) {
    FTextComboBox->setEditText(ToQt(text));
    // A blank text leaves the action disabled: the box then shows the new text, but nothing is
    // sent and the old answer stays.
    TranslateActionUpdate();
    if (FTranslateAction->isEnabled())
        TranslateActionExecute();
}

std::string TTranslateFrame::Text() const { return FromQt(FTextComboBox->currentText()); }

void TTranslateFrame::FocusText() {
    // No focus is requested for a box the user cannot see, for example while the panel is hidden.
    if (FTextComboBox->isVisible())
        FTextComboBox->setFocus(Qt::OtherFocusReason);
}

void TTranslateFrame::LoadSettings(TkbxSettings& settings) {
    // The translator takes over the saved values first; everything after this only shows its
    // state.
    FTranslator.LoadSettings(settings);
    ShowHistory();
    {
        FFilling = true;
        // Showing the saved source must not run its change handler, which would choose the source
        // again and reset the saved target.
        const QSignalBlocker block(FFromComboBox);
        FFromComboBox->setCurrentIndex(FTranslator.FromIndex());
        FFilling = false;
    }
    // Needed here because the blocked handler did not refill the targets; it also selects the row
    // of the saved target.
    FillToComboBox();
    FFromLabel->setText(ToQt(FTranslator.FromLabelText()));
    TranslateActionUpdate();
}

void TTranslateFrame::SaveSettings(TkbxSettings& settings) { FTranslator.SaveSettings(settings); }

void TTranslateFrame::LoadSettings() {
    // Without a settings store the panel keeps the languages chosen at construction and its
    // present history.
    if (TkbxSettings* settings = AppSettings())
        LoadSettings(*settings);
}

void TTranslateFrame::SaveSettings() {
    // Without a settings store nothing is written.
    if (TkbxSettings* settings = AppSettings())
        SaveSettings(*settings);
}

} // namespace torvane
