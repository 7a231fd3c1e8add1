/*
 * Builds a dialog from an options structure, runs it modally or modelessly, and reports which
 * button was chosen. Execute and ShowModeless first ask the process-wide hook; only without one do
 * they call Build, which turns the options into widgets once. Button clicks, Escape and closing
 * the window all end in Choose, which stores the result and finishes the dialog. The recorder
 * plugs into the same hook and puts the previous one back when destroyed, and the message helpers
 * at the end are thin wrappers that fill in options and call Execute.
 */
#include "TaskDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "app/kit/GridHelpers.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Holds the one hook of the process. It is returned by reference, so installing and reading work
// on the same object, and being a local static it is constructed on first use, whatever the order
// of static initialisation elsewhere.
TTaskDialogHook& TaskDialogHook() {
    static TTaskDialogHook hook;
    return hook;
}

QIcon IconOf(TTaskDialogIcon icon, const QStyle* style) {
    switch (icon) {
    case TTaskDialogIcon::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TTaskDialogIcon::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TTaskDialogIcon::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TTaskDialogIcon::Confirmation:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TTaskDialogIcon::Shield: {
        QIcon shield = style->standardIcon(QStyle::SP_VistaShield);
        // Styles without a shield icon return a null one; the warning sign stands in so the space
        // isn't left blank.
        return shield.isNull() ? style->standardIcon(QStyle::SP_MessageBoxWarning) : shield;
    }
    case TTaskDialogIcon::None:
        break;
    }
    return {};
}

QLabel* IconLabel(TTaskDialogIcon icon, int size, QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(IconOf(icon, parent->style()).pixmap(size, size));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The fixed width keeps the icon column from growing when the text beside it wraps: a 32 pixel
    // icon takes 36 pixels.
    label->setFixedWidth(size + 4);
    return label;
}

// The footer's text as rich text: plain text with <a href="...">label</a>
// links kept and everything else escaped.
QString FooterHtml(const std::string& footer) {
    // Walks the text link by link, with pos at the first character not yet copied. If the link tag
    // opens at index 2 and has a one-letter address and label, urlStart is 11, urlEnd 12,
    // labelStart 13 and close 15, and pos moves on to 19.
    const QString text = Q(footer);
    QString html;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("<a href=\""), pos, Qt::CaseInsensitive);
        if (open < 0)
            break;
        // 9 is the length of the opening tag up to and including the quote.
        const qsizetype urlStart = open + 9;
        const qsizetype urlEnd = text.indexOf(QLatin1Char('"'), urlStart);
        // A failed search passes -1 down to close, so one test below covers a missing quote,
        // bracket or end tag. Other attributes after the address are skipped and dropped.
        const qsizetype labelStart = urlEnd < 0 ? -1 : text.indexOf(QLatin1Char('>'), urlEnd);
        const qsizetype close =
            labelStart < 0 ? -1 : text.indexOf(QLatin1String("</a>"), labelStart, Qt::CaseInsensitive);
        // An unfinished link ends the loop with pos unchanged, so it comes out as escaped plain
        // text together with the rest of the footer.
        if (close < 0)
            break;
        html += text.mid(pos, open - pos).toHtmlEscaped();
        const QString url = text.mid(urlStart, urlEnd - urlStart);
        const QString label = text.mid(labelStart + 1, close - labelStart - 1);
        // The two-argument form of arg() fills both places in one pass, so a %2 inside the address
        // is not taken for a placeholder.
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), label.toHtmlEscaped());
        pos = close + 4;
    }
    html += text.mid(pos).toHtmlEscaped();
    return html;
}

// Passes a link on to the desktop only for the three listed schemes. Other links, including those
// with no scheme at all, are ignored without a message.
void OpenFooterLink(const QString& link) {
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

// Ties an option flag to Qt's standard button and to the dialog result. CancelResult,
// DefaultResult and Build all read the table, so a new common button needs a row here.
struct TCommonButton {
    TTaskDialogCommonButton Flag;
    QDialogButtonBox::StandardButton Standard;
    int Result;
};

// In the order the default falls to when nothing else is default.
constexpr TCommonButton kCommonButtons[] = {
    {tcbOk, QDialogButtonBox::Ok, mrOk},
    {tcbYes, QDialogButtonBox::Yes, mrYes},
    {tcbNo, QDialogButtonBox::No, mrNo},
    {tcbRetry, QDialogButtonBox::Retry, mrRetry},
    {tcbAbort, QDialogButtonBox::Abort, mrAbort},
    {tcbIgnore, QDialogButtonBox::Ignore, mrIgnore},
    {tcbCancel, QDialogButtonBox::Cancel, mrCancel},
    {tcbClose, QDialogButtonBox::Close, mrClose},
};

// A header band painted with a horizontal gradient.
class THeaderBand : public QWidget {
public:
    // Keeps its own copy of the options because paintEvent reads the colours long after
    // construction; later changes to the dialog's options don't reach the band.
    THeaderBand(const TTaskDialogOptions& options, QWidget* parent) : QWidget(parent), options_(options) {
        setObjectName(QStringLiteral("HeaderBand"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        if (options.HeaderIcon != TTaskDialogIcon::None)
            layout->addWidget(IconLabel(options.HeaderIcon, 16, this, "HeaderIcon"));
        auto* label = new QLabel(this);
        SetLiteralText(*label, Q(options.HeaderText));
        label->setObjectName(QStringLiteral("HeaderLabel"));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, options.HeaderTextColor);
        label->setPalette(palette);
        layout->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The gradient is made anew on each paint so that it spans the current width after a
        // resize.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, options_.HeaderColor);
        gradient.setColorAt(1, options_.HeaderEndColor);
        painter.fillRect(rect(), gradient);
    }

private:
    TTaskDialogOptions options_;
};

} // namespace

TTaskDialog::TTaskDialog(QWidget* parent) : QDialog(parent) {}

TTaskDialog::TTaskDialog(const TTaskDialogOptions& options, QWidget* parent) : QDialog(parent), options_(options) {}

// With Yes and No, closing the window answers mrNo; with OK alone it answers mrOk, so a caller
// can't tell closing from accepting there.
int TTaskDialog::CancelResult() const {
    for (const auto& button : options_.Buttons)
        if (button.Cancel)
            return button.Result;
    // This order of preference differs from the order of kCommonButtons, so the inner loop is only
    // a lookup from flag to result.
    for (TTaskDialogCommonButtons flag : {tcbCancel, tcbClose, tcbNo, tcbOk}) {
        if (options_.CommonButtons & flag) {
            for (const auto& common : kCommonButtons)
                if (common.Flag == flag)
                    return common.Result;
        }
    }
    return mrCancel;
}

// Also serves as the recorder's answer when none is queued, so it must work from the options
// alone, before any widget exists. With Yes and No and nothing marked, it gives mrYes.
int TTaskDialog::DefaultResult() const {
    for (const auto& button : options_.Buttons)
        if (button.Default)
            return button.Result;
    // A DefaultButton that matches no existing button is not an error: the search goes on to the
    // first button.
    if (options_.DefaultButton != mrNone) {
        for (const auto& button : options_.Buttons)
            if (button.Result == options_.DefaultButton)
                return button.Result;
        for (const auto& common : kCommonButtons)
            if ((options_.CommonButtons & common.Flag) && common.Result == options_.DefaultButton)
                return common.Result;
    }
    if (!options_.Buttons.empty())
        return options_.Buttons.front().Result;
    for (const auto& common : kCommonButtons)
        if (options_.CommonButtons & common.Flag)
            return common.Result;
    // Reached only without custom or common buttons, where CancelResult in turn gives mrCancel.
    return CancelResult();
}

// Runs once per dialog. Options changed after the first call no longer affect the widgets, even if
// the dialog is executed again.
void TTaskDialog::Build() {
    if (built_)
        return;
    built_ = true;
    if (!options_.Name.empty())
        setObjectName(Q(options_.Name));
    setWindowTitle(Q(options_.Title.empty() ? QApplication::applicationDisplayName().toStdString() : options_.Title));
    // Changing window flags hides a visible widget, so this belongs here, before the callers show
    // the dialog.
    if (options_.TopMost)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetVistaFont(this);

    const int defaultResult = DefaultResult();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    if (!options_.HeaderText.empty())
        outer->addWidget(new THeaderBand(options_, this));

    // Body: icon beside instruction, content, progress, expanded text and
    // the command links, on the base colour.
    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("BodyPanel"));
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(12, 12, 12, 12);
    bodyLayout->setSpacing(10);
    if (options_.MainIcon != TTaskDialogIcon::None)
        bodyLayout->addWidget(IconLabel(options_.MainIcon, 32, body, "MainIcon"));
    auto* column = new QVBoxLayout();
    column->setSpacing(8);
    bodyLayout->addLayout(column, 1);

    if (!options_.MainInstruction.empty()) {
        auto* instruction = new QLabel(body);
        SetLiteralText(*instruction, Q(options_.MainInstruction));
        instruction->setObjectName(QStringLiteral("MainInstructionLabel"));
        instruction->setWordWrap(true);
        QFont font = instruction->font();
        // A 9 point font becomes 12.15 points.
        font.setPointSizeF(font.pointSizeF() * 1.35);
        instruction->setFont(font);
        QPalette palette = instruction->palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0x99));
        instruction->setPalette(palette);
        column->addWidget(instruction);
    }
    if (!options_.Content.empty()) {
        auto* content = new QLabel(body);
        SetLiteralText(*content, Q(options_.Content));
        content->setObjectName(QStringLiteral("ContentLabel"));
        content->setWordWrap(true);
        content->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(content);
    }
    if (options_.ProgressMarquee) {
        auto* progress = new QProgressBar(body);
        progress->setObjectName(QStringLiteral("ProgressBar"));
        // An empty range makes QProgressBar show its busy animation instead of a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
    }

    // Where the expanded text will go: the body column, unless the footer below takes it over. The
    // label itself is created last, once this is settled.
    QVBoxLayout* expandTarget = column;
    QVBoxLayout* footerColumn = nullptr;

    if (options_.CommandLinks) {
        for (size_t i = 0; i < options_.Buttons.size(); ++i) {
            const TTaskDialogButton& button = options_.Buttons[i];
            auto* link = new QCommandLinkButton(Q(button.Caption), Q(button.Note), body);
            link->setObjectName(QStringLiteral("CommandLink%1").arg(i));
            link->setDefault(button.Result == defaultResult);
            // With auto-default off, a link that merely gets the focus doesn't take over as the
            // default button.
            link->setAutoDefault(false);
            // Copied out of the options because the click comes after the loop has ended; the
            // handler then holds no reference into the Buttons vector.
            const int result = button.Result;
            connect(link, &QCommandLinkButton::clicked, this, [this, result] { Choose(result); });
            column->addWidget(link);
        }
    }
    // The stretch must stay the last item of the column: the expanded text is inserted just before
    // it.
    column->addStretch(1);
    outer->addWidget(body, 1);

    // Button bar: verification box and expand button on the left, the
    // buttons on the right.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ButtonBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    auto* left = new QVBoxLayout();
    barLayout->addLayout(left, 1);

    if (!options_.ExpandedText.empty()) {
        expandButton_ = new QToolButton(bar);
        expandButton_->setObjectName(QStringLiteral("ExpandButton"));
        expandButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        expandButton_->setAutoRaise(true);
        expandButton_->setCheckable(true);
        connect(expandButton_, &QToolButton::toggled, this, [this](bool on) { SetExpanded(on); });
        left->addWidget(expandButton_, 0, Qt::AlignLeft);
    }
    if (!options_.VerificationText.empty()) {
        verification_ = new QCheckBox(Q(options_.VerificationText), bar);
        verification_->setObjectName(QStringLiteral("VerificationCheckBox"));
        verification_->setChecked(options_.VerificationChecked);
        // Keeps the options current on every click, so VerificationChecked() is also right for a
        // modeless dialog.
        connect(verification_, &QCheckBox::toggled, this,
                [this](bool checked) { options_.VerificationChecked = checked; });
        left->addWidget(verification_, 0, Qt::AlignLeft);
    }

    auto* box = new QDialogButtonBox(bar);
    box->setObjectName(QStringLiteral("ButtonBox"));
    // Custom buttons appear in one form only: as command links in the body above, or as push
    // buttons here. Common buttons are added in both cases.
    if (!options_.CommandLinks) {
        for (size_t i = 0; i < options_.Buttons.size(); ++i) {
            const TTaskDialogButton& button = options_.Buttons[i];
            auto* push = box->addButton(Q(button.Caption), QDialogButtonBox::ActionRole);
            push->setObjectName(QStringLiteral("Button%1").arg(i));
            // A push button has no room for the note that a command link shows under its caption,
            // so it becomes the tool tip.
            if (!button.Note.empty())
                push->setToolTip(LiteralToolTip(Q(button.Note)));
            push->setDefault(button.Result == defaultResult);
            const int result = button.Result;
            connect(push, &QPushButton::clicked, this, [this, result] { Choose(result); });
        }
    }
    for (const auto& common : kCommonButtons) {
        if (!(options_.CommonButtons & common.Flag))
            continue;
        QPushButton* push = box->addButton(common.Standard);
        push->setDefault(common.Result == defaultResult);
        const int result = common.Result;
        connect(push, &QPushButton::clicked, this, [this, result] { Choose(result); });
    }
    barLayout->addWidget(box, 0, Qt::AlignRight | Qt::AlignBottom);
    if (box->buttons().isEmpty())
        box->hide();
    // A bar left out of the layout is still a child of the dialog and would be drawn over its top
    // left corner, so it is hidden.
    if (!box->buttons().isEmpty() || verification_ || expandButton_)
        outer->addWidget(bar);
    else
        bar->hide();

    // Expanded text meant for the footer needs the panel even when there is no footer text.
    if (!options_.Footer.empty() || (options_.ExpandInFooter && !options_.ExpandedText.empty())) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);
        auto* footer = new QFrame(this);
        footer->setObjectName(QStringLiteral("FooterPanel"));
        auto* footerLayout = new QHBoxLayout(footer);
        footerLayout->setContentsMargins(12, 8, 12, 8);
        if (options_.FooterIcon != TTaskDialogIcon::None && !options_.Footer.empty())
            footerLayout->addWidget(IconLabel(options_.FooterIcon, 16, footer, "FooterIcon"));
        footerColumn = new QVBoxLayout();
        footerLayout->addLayout(footerColumn, 1);
        if (!options_.Footer.empty()) {
            auto* label = new QLabel(footer);
            label->setObjectName(QStringLiteral("FooterLabel"));
            SetOwnRichText(*label, FooterHtml(options_.Footer));
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            connect(label, &QLabel::linkActivated, this, &OpenFooterLink);
            footerColumn->addWidget(label);
        }
        outer->addWidget(footer);
        if (options_.ExpandInFooter)
            expandTarget = footerColumn;
    }

    if (!options_.ExpandedText.empty()) {
        expandedLabel_ = new QLabel(this);
        SetLiteralText(*expandedLabel_, Q(options_.ExpandedText));
        expandedLabel_->setObjectName(QStringLiteral("ExpandedLabel"));
        expandedLabel_->setWordWrap(true);
        expandedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // With an instruction and content the column holds three items, so the label goes in at
        // index 2, above the stretch.
        if (expandTarget == column)
            column->insertWidget(column->count() - 1, expandedLabel_);
        else
            expandTarget->addWidget(expandedLabel_);
        expandButton_->setChecked(options_.Expanded);
        // setChecked(false) on a fresh button emits no signal, so this call is needed to hide the
        // label and set the button's caption and arrow.
        SetExpanded(options_.Expanded);
    }

    if (options_.Width > 0)
        setMinimumWidth(options_.Width);
    else
        setMinimumWidth(360);
}

// Reached from the expand button's toggled signal and once from Build. The new state is stored in
// the options as well.
void TTaskDialog::SetExpanded(bool expanded) {
    options_.Expanded = expanded;
    if (expandedLabel_)
        expandedLabel_->setVisible(expanded);
    if (expandButton_) {
        expandButton_->setText(Q(expanded ? options_.CollapseButtonCaption : options_.ExpandButtonCaption));
        expandButton_->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    }
    // The layout is recalculated first, so that adjustSize works with the label already shown or
    // hidden.
    if (layout())
        layout()->activate();
    adjustSize();
}

// The result is stored before done(), which emits finished(): a handler of that signal can already
// read ModalResult().
void TTaskDialog::Choose(int result) {
    modalResult_ = result;
    done(result);
}

// QDialog sends Escape and the window's close button here. Without the override both would finish
// with QDialog's own rejected code and leave modalResult_ unset.
void TTaskDialog::reject() { Choose(CancelResult()); }

int TTaskDialog::Execute() {
    // The hook runs before Build, so it sees the options but no widgets; a verification state it
    // sets goes straight into the options.
    if (TTaskDialogHook& hook = TaskDialogHook()) {
        modalResult_ = hook(*this);
        return modalResult_;
    }
    Build();
    // Clears the answer of an earlier run. If Close() ends the dialog, which bypasses Choose, the
    // caller gets mrNone.
    modalResult_ = mrNone;
    setModal(true);
    exec();
    if (verification_)
        options_.VerificationChecked = verification_->isChecked();
    return modalResult_;
}

void TTaskDialog::ShowModeless() {
    if (TTaskDialogHook& hook = TaskDialogHook()) {
        // The hook's result is dropped and modalResult_ stays as it was.
        hook(*this);
        return;
    }
    Build();
    setModal(false);
    show();
    // Lets the dialog paint before the caller goes on with work that may block the event loop.
    // Other pending events are handled here too, so timers and clicks can run before this returns.
    QApplication::processEvents();
}

// Does nothing if the user has already closed the dialog or a hook kept it from being shown.
// ModalResult() keeps its earlier value, since Choose isn't called.
void TTaskDialog::Close() {
    if (isVisible())
        done(mrNone);
}

// Handing back the old hook lets a caller restore it later, which is how the recorder nests.
TTaskDialogHook SetTaskDialogHook(TTaskDialogHook hook) { return std::exchange(TaskDialogHook(), std::move(hook)); }

bool HasTaskDialogHook() { return static_cast<bool>(TaskDialogHook()); }

TTaskDialogRecorder::TTaskDialogRecorder() {
    // The hook captures this, so the recorder must stay at one address while it is installed.
    // Nested recorders have to be destroyed in reverse order, or a hook to a dead one is put back.
    previous_ = SetTaskDialogHook([this](TTaskDialog& dialog) {
        int result = dialog.DefaultResult();
        // Answers are used up first in, first out, one per dialog, and ShowModeless consumes one
        // as well. Without a queued answer the verification state stays as the options had it.
        if (!answers_.empty()) {
            result = answers_.front().Result;
            dialog.SetVerificationChecked(answers_.front().Verification);
            answers_.erase(answers_.begin());
        }
        // Recorded after the verification state is set, so the copied options show the box as it
        // was answered.
        shown_.push_back({dialog.Options(), result});
        return result;
    });
}

TTaskDialogRecorder::~TTaskDialogRecorder() { SetTaskDialogHook(std::move(previous_)); }

void TTaskDialogRecorder::Answer(int result, bool verificationChecked) {
    // The result isn't checked against the dialog's buttons; it is returned as given.
    answers_.push_back({result, verificationChecked});
}

// Lists the contents in the order shown. Empty ones are kept, so the indexes match those of
// Shown().
std::vector<std::string> TTaskDialogRecorder::Contents() const {
    std::vector<std::string> contents;
    for (const auto& shown : shown_)
        contents.push_back(shown.Options.Content);
    return contents;
}

int MessageDlg(const std::string& text, TMsgDlgType type, TTaskDialogCommonButtons buttons, QWidget* parent) {
    TTaskDialogOptions options;
    options.Name = "MessageDialog";
    options.Content = text;
    // A message with no buttons gets OK, so there is something to click.
    options.CommonButtons = buttons == tcbNone ? tcbOk : buttons;
    switch (type) {
    case TMsgDlgType::mtWarning:
        options.Title = "Warning";
        options.MainIcon = TTaskDialogIcon::Warning;
        break;
    case TMsgDlgType::mtError:
        options.Title = "Error";
        options.MainIcon = TTaskDialogIcon::Error;
        break;
    case TMsgDlgType::mtInformation:
        options.Title = "Information";
        options.MainIcon = TTaskDialogIcon::Information;
        break;
    case TMsgDlgType::mtConfirmation:
        options.Title = "Confirm";
        options.MainIcon = TTaskDialogIcon::Confirmation;
        break;
    case TMsgDlgType::mtCustom:
        options.Title = QApplication::applicationDisplayName().toStdString();
        break;
    }
    TTaskDialog dialog(options, parent);
    return dialog.Execute();
}

void ShowInformation(const std::string& text, QWidget* parent) {
    MessageDlg(text, TMsgDlgType::mtInformation, tcbOk, parent);
}

void ShowError(const std::string& text, QWidget* parent) { MessageDlg(text, TMsgDlgType::mtError, tcbOk, parent); }

void ShowWarning(const std::string& text, QWidget* parent) { MessageDlg(text, TMsgDlgType::mtWarning, tcbOk, parent); }

// True only for mrYes. Closing the window gives mrNo through CancelResult and so counts as a
// refusal, but Yes is the default button, as it comes first in the table.
bool ConfirmYes(const std::string& question, QWidget* parent) {
    return MessageDlg(question, TMsgDlgType::mtConfirmation, tcbYes | tcbNo, parent) == mrYes;
}

} // namespace torvane
