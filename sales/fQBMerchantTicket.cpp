/*
 * Implements what the two ticket windows have in common: a header, a column of texts and page
 * buttons, and a ticket box with Paste, Save and Close. A derived form adds its rows from top to
 * bottom and calls AddTicketPart last. From then on each change of the box or the clipboard goes
 * through UpdateActions, which enables the actions, and the buttons follow them. The registry key
 * must be set before Save is used, and the application id before a page that needs it is opened.
 */
#include "fQBMerchantTicket.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fMainCommands.h"
#include "sales/core/uQBMerchantTickets.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

constexpr int kClientWidth = 501;
constexpr int kMerchantTicketImage = 117;

// A push button that triggers the action and follows its enabled state.
QPushButton* ButtonFor(QAction* action, const QString& objectName, QWidget* owner) {
    // The state is copied once here because the changed signal reports only later changes. The
    // button is the context of that connection, so it ends with the button.
    auto* button = new QPushButton(action->text(), owner);
    button->setObjectName(objectName);
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

bool ClipboardHoldsText() {
    // The clipboard may offer no data at all, and text of length zero counts as none.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText() && !data->text().isEmpty();
}

} // namespace

// texts_ copies the struct but not the strings it points to, so these must live as long as the
// form, as string literals do.
TMerchantTicketForm::TMerchantTicketForm(const TMerchantTicketFormTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName(QString::fromUtf8(texts.ObjectName));
    setWindowTitle(QString::fromUtf8(texts.Caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(kClientWidth, texts.ClientHeight);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kMerchantTicketImage, 32,
                                                    QStringLiteral("QuickBooks Merchant Services"));
    body_ = LayOutBelowHeader(this, header, QMargins(12, 0, 12, 4), 8);
    body_->addWidget(CreateInfoLabel(QString::fromUtf8(texts.HeaderText), this));

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, Guarded([this] { ShowHelpContext(texts_.HelpContext); }));
}

TMerchantTicketForm::~TMerchantTicketForm() = default;

void TMerchantTicketForm::AddText(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    body_->addWidget(label);
}

QPushButton* TMerchantTicketForm::AddPageButton(const char* caption, const char* objectName,
                                                std::function<void()> click) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(objectName));
    // In a dialog a push button is an auto-default button unless told otherwise, so Enter could
    // open a web page.
    button->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    body_->addLayout(row);
    connect(button, &QPushButton::clicked, this, Guarded(std::move(click)));
    return button;
}

void TMerchantTicketForm::OpenPage(const std::string& url) {
    if (!OpenUrl(url))
        ShowError("The page " + url + " could not be opened.", this);
}

void TMerchantTicketForm::AddTicketPart() {
    auto* label = new QLabel(QString::fromUtf8(texts_.TicketLabel), this);
    TicketMemo_ = new QPlainTextEdit(this);
    TicketMemo_->setObjectName(QStringLiteral("TicketMemo"));
    label->setBuddy(TicketMemo_);
    // Save keeps the box as it stands, so a clerk who pastes the page's text
    // whole would save words the service refuses: said before pasting.
    auto* alone = new QLabel(
        QString::fromStdString(TicketAloneText(texts_.TicketKind) + " Save keeps the box exactly as it stands."), this);
    alone->setObjectName(QStringLiteral("TicketAloneLabel"));
    alone->setTextFormat(Qt::PlainText);
    alone->setWordWrap(true);
    body_->addWidget(alone);
    body_->addWidget(label);
    // The stretch factor gives the box the height left over in the fixed-size window.
    body_->addWidget(TicketMemo_, 1);

    PasteAction_ = new QAction(QStringLiteral("Paste"), this);
    PasteAction_->setObjectName(QStringLiteral("PasteAction"));
    SaveAction_ = new QAction(QStringLiteral("Save"), this);
    SaveAction_->setObjectName(QStringLiteral("SaveAction"));
    connect(PasteAction_, &QAction::triggered, this, Guarded([this] { PasteActionExecute(); }));
    connect(SaveAction_, &QAction::triggered, this, Guarded([this] { SaveActionExecute(); }));
    CloseButton_ = new QPushButton(QStringLiteral("Close"), this);
    CloseButton_->setObjectName(QStringLiteral("CloseButton"));
    connect(CloseButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFor(PasteAction_, QStringLiteral("PasteButton"), this));
    buttons->addWidget(ButtonFor(SaveAction_, QStringLiteral("SaveButton"), this));
    buttons->addStretch(1);
    buttons->addWidget(CloseButton_);
    body_->addLayout(buttons);

    // Connected only now, because UpdateActions uses the box and both actions without testing
    // them. The clipboard outlives the form; with this as context the connection ends with the
    // form. The direct call at the end sets the first state, before any signal has come.
    connect(TicketMemo_, &QPlainTextEdit::textChanged, this, Guarded([this] { UpdateActions(); }));
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, Guarded([this] { UpdateActions(); }));
    UpdateActions();
}

void TMerchantTicketForm::UpdateActions() {
    PasteAction_->setEnabled(ClipboardHoldsText());
    // A box holding a single space is not empty here, so Save is enabled for it.
    SaveAction_->setEnabled(!TicketMemo_->document()->isEmpty());
}

// Inserts at the cursor, so text already in the box stays unless it is selected.
void TMerchantTicketForm::PasteActionExecute() { TicketMemo_->paste(); }

void TMerchantTicketForm::SaveActionExecute() {
    const std::string kind = texts_.TicketKind;
    // A failure to store is reported here with its reason, and the form stays open with the text
    // still in the box for another try. The success message is reached only when nothing was
    // thrown.
    try {
        StoreMerchantTicket(registryKey_, texts_.ValueName, TicketMemo_->toPlainText().toStdString());
    } catch (const std::exception& error) {
        ShowError("Your " + kind + " ticket was not saved.\n\n" + error.what(), this);
        return;
    }
    ShowInformation("Your " + kind + " ticket was saved.", this);
}

} // namespace torvane
