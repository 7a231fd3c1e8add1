/*
 * Builds a dialog that switches between a grid of panels and one option page, and runs the
 * storing, cancelling and help of that page. The pointer page_ is the state the handlers share:
 * null means the panels are showing, and OK and Cancel then close the dialog. A panel click leads
 * by class name to ShowPage, which puts a new page into pageHost_; FreePage removes it and brings
 * the panels back. OK and Apply store through RunStore, which catches errors and refreshes Apply
 * afterwards. A timer also refreshes Apply by asking the page whether it is modified.
 */
#include "fOptions.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridHelpers.h"
#include "app/options/OptionsPanels.h"
#include "platform/SysUtils.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// A button that shows and runs an action.
void BindButton(QAbstractButton* button, QAction* action) {
    // Copied once by hand, since QAction::changed reports later changes and not the present state.
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setText(action->text());
    });
}

// The application's panels come with its dialog, whoever makes it.
TOptionsDialogInfo ApplicationDialogWithItsPanels() {
    // Must come before the dialog is built: the constructor reads the contributed panels once, and
    // later ones would get no button in it.
    RegisterApplicationOptionsPanels();
    return ApplicationOptionsDialogInfo();
}

} // namespace

const TOptionsDialogInfo& ApplicationOptionsDialogInfo() {
    static const TOptionsDialogInfo info{.Id = kApplicationOptionsDialog,
                                         .ObjectName = "OptionsForm",
                                         .Caption = "Application Options",
                                         .TitleImage = 25,
                                         .HelpContext = kOptionsFormHelpContext,
                                         .PageHeight = 285};
    return info;
}

TOptionsForm::TOptionsForm(QWidget* parent) : TOptionsForm(ApplicationDialogWithItsPanels(), parent) {}

// The argument is moved into info_, so the body reads info_; the name info in the loop below is a
// contribution, not this parameter.
TOptionsForm::TOptionsForm(TOptionsDialogInfo info, QWidget* parent) : QDialog(parent), info_(std::move(info)) {
    setObjectName(QString::fromStdString(info_.ObjectName));
    setWindowTitle(QString::fromStdString(info_.Caption));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Title panel.
    QWidget* title = CreateBasePanel(this, QStringLiteral("TitlePanel"));
    title->setFixedHeight(56);
    auto* titleImage = new QLabel(title);
    titleImage->setObjectName(QStringLiteral("TitleImage"));
    titleImage->setPixmap(MainWindowImage(info_.TitleImage, 48));
    auto* titleText = new QLabel(QStringLiteral("Configure the application's options below."), title);
    titleText->setObjectName(QStringLiteral("TitleLabel"));
    QFont titleFont = titleText->font();
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(8, 4, 8, 4);
    titleLayout->addWidget(titleImage);
    titleLayout->addWidget(titleText, 1);

    // The panels and, over them, the open page.
    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("PageArea"));
    auto* panelArea = new QWidget(body_);
    panelArea->setObjectName(QStringLiteral("PanelArea"));
    auto* grid = new QGridLayout(panelArea);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(17);
    for (const TOptionsPanelContribution& info : ContributedOptionsPanels(info_.Id)) {
        auto* panel = new TOptionsFlowPanel(QString::fromStdString(info.Name), QString::fromStdString(info.Title),
                                            QString::fromStdString(info.Text), info.ImageIndex, panelArea);
        panel->setProperty("HelpContext", info.HelpContext);
        panel->setMinimumSize(233, 71);
        grid->addWidget(panel, info.Row, info.Column);
        // The click keeps a copy of the name and looks the class up when it happens, so it doesn't
        // depend on the contribution list staying alive.
        const std::string pageClass = info.PageClass;
        connect(panel, &TOptionsFlowPanel::clicked, this, Guarded([this, pageClass] { ShowPage(pageClass); }));
    }
    pageHost_ = new QWidget(body_);
    pageHost_->setObjectName(QStringLiteral("PageHost"));
    auto* hostLayout = new QVBoxLayout(pageHost_);
    hostLayout->setContentsMargins(16, 8, 16, 8);
    // The panels must be added first: FreePage returns to them by index 0.
    body_->addWidget(panelArea);
    body_->addWidget(pageHost_);

    // Footer.
    okAction_ = new QAction(QStringLiteral("OK"), this);
    okAction_->setObjectName(QStringLiteral("OkAction"));
    connect(okAction_, &QAction::triggered, this, Guarded([this] { OkActionExecute(); }));
    applyAction_ = new QAction(QStringLiteral("Apply"), this);
    applyAction_->setObjectName(QStringLiteral("ApplyAction"));
    connect(applyAction_, &QAction::triggered, this, Guarded([this] { ApplyActionExecute(); }));

    helpButton_ = new QToolButton(this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setIcon(QIcon(MainWindowImage(28, 16)));
    helpButton_->setToolTip(QStringLiteral("Display context sensitive help"));
    helpButton_->setAutoRaise(true);
    connect(helpButton_, &QToolButton::clicked, this, Guarded([this] { HelpButtonClick(); }));
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    BindButton(okButton_, okAction_);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, Guarded([this] { CancelButtonClick(); }));
    applyButton_ = new QPushButton(this);
    applyButton_->setObjectName(QStringLiteral("ApplyButton"));
    BindButton(applyButton_, applyAction_);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 0, 16, 12);
    footer->addWidget(helpButton_);
    footer->addStretch(1);
    footer->addWidget(okButton_);
    footer->addWidget(cancelButton_);
    footer->addWidget(applyButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(body_, 1);
    if (info_.LineAboveButtons) {
        auto* bevel = new QFrame(this);
        bevel->setObjectName(QStringLiteral("Bevel"));
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        layout->addWidget(bevel);
    }
    layout->addLayout(footer);

    // The idle loop's update of Apply.
    auto* updateTimer = new QTimer(this);
    updateTimer->setObjectName(QStringLiteral("ActionUpdateTimer"));
    // A page's change can take up to a quarter of a second to enable Apply; ShowPage, RunStore and
    // Cancel refresh it at once.
    updateTimer->setInterval(250);
    connect(updateTimer, &QTimer::timeout, this, [this] {
        try {
            ApplyActionUpdate();
        } catch (...) {
            // An update handler never reports.
        }
    });
    updateTimer->start();

    // Needs the help button and the panels made above.
    FormCreate();
    ApplyActionUpdate();
    // The hint is raised to the minimum in each direction: a hint of 480 by 450 gives 502 by 450.
    resize(sizeHint().expandedTo(QSize(502, 428)));
}

// A page can still be open here, for example when the window is closed from its title bar. The
// child widgets are deleted later by the base destructors, so FreePage can still use body_.
TOptionsForm::~TOptionsForm() {
    // FormDestroy: the open page goes without being saved.
    FreePage();
}

void TOptionsForm::FormCreate() {
    SetVistaFont(this);
    helpButton_->setVisible(HelpCommandVisible());
    // A panel needs its page class, which comes with the part that
    // contributed it.
    for (const TOptionsPanelContribution& info : ContributedOptionsPanels(info_.Id))
        if (TOptionsFlowPanel* panel = Panel(info.Name)) {
            const bool available = FindOptionsPageClass(info.PageClass) != nullptr;
            panel->setEnabled(available);
            panel->setToolTip(available ? QString() : QString::fromStdString(info.UnavailableHint));
        }
}

TOptionsFlowPanel* TOptionsForm::Panel(const std::string& name) const {
    // Searches all descendants, including those of an open page; null when no flow panel has the
    // name.
    return findChild<TOptionsFlowPanel*>(QString::fromUtf8(name));
}

void TOptionsForm::ShowPage(TOptionsPageClass pageClass) {
    if (page_ != nullptr) {
        // If storing throws, the old page stays open and no new one is made.
        SaveOptionsAndCommit(*page_);
        FreePage();
    }
    TOptionsBaseFrame* page = CreateOptionsPage(pageClass, pageHost_);
    // Set after the page exists: if creating it throws, page_ stays null and the panels remain in
    // view.
    page_ = page;
    pageHost_->layout()->addWidget(page);
    page->setMinimumSize(468, info_.PageHeight);
    body_->setCurrentWidget(pageHost_);
    page->show();
    page->setFocus();
    ApplyActionUpdate();
}

void TOptionsForm::ShowPage(const std::string& className) {
    // Looked up before the open page is touched, so an unknown name raises without saving or
    // closing it.
    TOptionsPageClass pageClass = FindOptionsPageClass(className);
    if (pageClass == nullptr)
        throw Exception(Format("Cannot create options page %s", className.c_str()));
    ShowPage(pageClass);
}

TOptionsPageClass TOptionsForm::PageClassNamed(const std::string& dialog, const std::string& className) {
    // The first match decides, and the lookup uses the contribution's own spelling. The result is
    // also null when the panel is there but its class isn't registered.
    for (const TOptionsPanelContribution& info : ContributedOptionsPanels(dialog))
        if (SameTextAscii(info.PageClass, className))
            return FindOptionsPageClass(info.PageClass);
    return nullptr;
}

void TOptionsForm::FreePage() {
    if (page_ == nullptr)
        return;
    TOptionsBaseFrame* page = page_;
    // Cleared before the delete, so that code running during the page's destruction finds no page
    // instead of a half-destroyed one.
    page_ = nullptr;
    page->hide();
    delete page;
    body_->setCurrentIndex(0);
}

void TOptionsForm::ApplySettings() {
    if (OnApplySettings) {
        OnApplySettings();
        return;
    }
    TMainWindowServices* window = AppMainWindow();
    if (window && window->ApplySettings)
        window->ApplySettings();
}

void TOptionsForm::OkActionExecute() {
    if (page_ == nullptr) {
        accept();
        return;
    }
    // A stored page gives way to the panels, where OK closes the dialog; a
    // page that refuses or fails to store stays open.
    RunStore([this] {
        // The page is freed last: if ApplySettings throws, it stays open although its values are
        // already stored.
        if (SaveOptionsAndCommit(*page_)) {
            ApplySettings();
            FreePage();
        }
    });
}

void TOptionsForm::ApplyActionExecute() {
    // Asks again because the button's state may be as old as the last timer tick.
    if (page_ == nullptr || !page_->IsModified())
        return;
    RunStore([this] {
        SaveOptionsAndCommit(*page_);
        ApplySettings();
    });
}

void TOptionsForm::RunStore(const std::function<void()>& store) {
    // Keeps the error beyond the inner block, whose end destroys the wait scope before anything is
    // reported.
    std::exception_ptr error;
    {
        const TWaitScope wait;
        try {
            store();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        HandleException(error);
    ApplyActionUpdate();
}

// IsModified runs at each timer tick while a page is open, so it has to be quick and free of side
// effects. The button follows through BindButton.
void TOptionsForm::ApplyActionUpdate() { applyAction_->setEnabled(page_ != nullptr && page_->IsModified()); }

void TOptionsForm::CancelButtonClick() {
    if (page_ == nullptr) {
        reject();
        return;
    }
    // A page that answers false stays open.
    if (page_->CancelOptions())
        FreePage();
    ApplyActionUpdate();
}

void TOptionsForm::HelpButtonClick() { ShowHelp(); }

int TOptionsForm::CurrentHelpContext() const { return page_ != nullptr ? page_->GetHelpContext() : info_.HelpContext; }

void TOptionsForm::ShowHelp() { ShowHelpContext(CurrentHelpContext()); }

void TOptionsForm::keyPressEvent(QKeyEvent* event) {
    // Escape presses Cancel: on a page it closes only the page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Passed on to QDialog, Escape would reject the whole dialog even with a page open.
        RunGuarded([this] { CancelButtonClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowOptionsDialog(const std::string& pageClassName) {
    // The parent may delete the dialog while exec runs; the QPointer then turns null and the
    // delete below does nothing.
    QPointer<TOptionsForm> form = new TOptionsForm(MainWindowWidget());
    try {
        if (!pageClassName.empty())
            form->ShowPage(pageClassName);
    } catch (...) {
        // A page that can't be opened is reported, and the dialog still comes up.
        HandleException(std::current_exception());
    }
    form->exec();
    delete form.data();
}

} // namespace torvane
