#include "fOptions.h"

#include <QAction>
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

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridHelpers.h"
#include "app/options/OptionsPanels.h"
#include "app/options/fConnectionOptions.h"
#include "app/options/fFolderOptions.h"
#include "app/options/fIntegrationOptions.h"
#include "app/options/fInterfaceOptions.h"
#include "app/options/fProductOptions.h"
#include "app/options/fUnitOptions.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// A button that shows and runs an action.
void BindButton(QAbstractButton* button, QAction* action) {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setText(action->text());
    });
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    RegisterApplicationOptionsPanels();
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Application Options"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Title panel.
    QWidget* title = CreateBasePanel(this, QStringLiteral("TitlePanel"));
    title->setFixedHeight(56);
    auto* titleImage = new QLabel(title);
    titleImage->setObjectName(QStringLiteral("TitleImage"));
    titleImage->setPixmap(MainWindowImage(25, 48));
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
    for (const TOptionsPanelContribution& info : ContributedOptionsPanels()) {
        auto* panel = new TOptionsFlowPanel(QString::fromStdString(info.Name), QString::fromStdString(info.Title),
                                            QString::fromStdString(info.Text), info.ImageIndex, panelArea);
        panel->setProperty("HelpContext", info.HelpContext);
        panel->setMinimumSize(233, 71);
        grid->addWidget(panel, info.Row, info.Column);
        const std::string pageClass = info.PageClass;
        connect(panel, &TOptionsFlowPanel::clicked, this, Guarded([this, pageClass] { ShowPage(pageClass); }));
    }
    pageHost_ = new QWidget(body_);
    pageHost_->setObjectName(QStringLiteral("PageHost"));
    auto* hostLayout = new QVBoxLayout(pageHost_);
    hostLayout->setContentsMargins(16, 8, 16, 8);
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
    layout->addLayout(footer);

    // The idle loop's update of Apply.
    updateTimer_ = new QTimer(this);
    updateTimer_->setObjectName(QStringLiteral("ActionUpdateTimer"));
    updateTimer_->setInterval(250);
    connect(updateTimer_, &QTimer::timeout, this, [this] {
        try {
            ApplyActionUpdate();
        } catch (...) {
            // An update handler never reports.
        }
    });
    updateTimer_->start();

    FormCreate();
    ApplyActionUpdate();
    resize(sizeHint().expandedTo(QSize(502, 428)));
}

TOptionsForm::~TOptionsForm() {
    // FormDestroy: the open page goes without being saved.
    FreePage();
}

void TOptionsForm::FormCreate() {
    SetVistaFont(this);
    helpButton_->setVisible(HelpCommandVisible());
    // A panel needs its page class, which comes with the part that
    // contributed it.
    for (const TOptionsPanelContribution& info : ContributedOptionsPanels())
        if (TOptionsFlowPanel* panel = Panel(info.Name)) {
            const bool available = FindOptionsPageClass(info.PageClass) != nullptr;
            panel->setEnabled(available);
            panel->setToolTip(available ? QString() : QString::fromStdString(info.UnavailableHint));
        }
}

TOptionsFlowPanel* TOptionsForm::Panel(const std::string& name) const {
    return findChild<TOptionsFlowPanel*>(QString::fromUtf8(name));
}

void TOptionsForm::ShowPage(TOptionsPageClass pageClass) {
    if (FPage != nullptr) {
        FPage->SaveOptions();
        FreePage();
    }
    TOptionsBaseFrame* page = CreateOptionsPage(pageClass, pageHost_);
    FPage = page;
    pageHost_->layout()->addWidget(page);
    page->setMinimumSize(468, 285);
    body_->setCurrentWidget(pageHost_);
    page->show();
    page->setFocus();
    ApplyActionUpdate();
}

void TOptionsForm::ShowPage(const std::string& className) {
    RegisterApplicationOptionsPanels();
    TOptionsPageClass pageClass = FindOptionsPageClass(className);
    if (pageClass == nullptr)
        throw Exception(Format("Cannot create options page %s", className.c_str()));
    ShowPage(pageClass);
}

void TOptionsForm::IntegrationPanelClick() { ShowPage(OptionsPageClassOf<TIntegrationOptionsFrame>()); }

void TOptionsForm::FolderPanelClick() { ShowPage(OptionsPageClassOf<TFolderOptionsFrame>()); }

void TOptionsForm::ConnectionPanelClick() { ShowPage(OptionsPageClassOf<TConnectionOptionsFrame>()); }

void TOptionsForm::InterfacePanelClick() { ShowPage(OptionsPageClassOf<TInterfaceOptionsFrame>()); }

void TOptionsForm::UnitsPanelClick() { ShowPage(OptionsPageClassOf<TUnitOptionsFrame>()); }

void TOptionsForm::ProductsPanelClick() { ShowPage(std::string("TProductOptionsFrame")); }

void TOptionsForm::FreePage() {
    if (FPage == nullptr)
        return;
    TOptionsBaseFrame* page = FPage;
    FPage = nullptr;
    page->hide();
    delete page;
    body_->setCurrentIndex(0);
}

void TOptionsForm::ApplySettings() {
    if (OnApplySettings) {
        OnApplySettings();
        return;
    }
    if (ApplicationData && ApplicationData->MainWindow().ApplySettings)
        ApplicationData->MainWindow().ApplySettings();
}

void TOptionsForm::OkActionExecute() {
    if (FPage == nullptr) {
        accept();
        return;
    }
    RunStore([this] {
        if (FPage->SaveOptions()) {
            ApplySettings();
            FreePage();
        }
    });
}

void TOptionsForm::ApplyActionExecute() {
    if (FPage == nullptr)
        return;
    RunStore([this] {
        FPage->SaveOptions();
        ApplySettings();
    });
}

void TOptionsForm::RunStore(const std::function<void()>& store) {
    BeginWait();
    std::exception_ptr error;
    try {
        store();
    } catch (...) {
        error = std::current_exception();
    }
    EndWait();
    if (error)
        HandleException(error);
    ApplyActionUpdate();
}

void TOptionsForm::ApplyActionUpdate() { applyAction_->setEnabled(FPage != nullptr && FPage->IsModified()); }

void TOptionsForm::CancelButtonClick() {
    if (FPage != nullptr) {
        FreePage();
        ApplyActionUpdate();
        return;
    }
    reject();
}

void TOptionsForm::HelpButtonClick() { ShowHelp(); }

int TOptionsForm::CurrentHelpContext() const {
    return FPage != nullptr ? FPage->HelpContext() : kOptionsFormHelpContext;
}

void TOptionsForm::ShowHelp() { ShowHelpContext(CurrentHelpContext()); }

void TOptionsForm::keyPressEvent(QKeyEvent* event) {
    // Escape presses Cancel: on a page it closes only the page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        RunGuarded([this] { CancelButtonClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowOptionsDialog(const std::string& pageClassName) {
    QPointer<TOptionsForm> form = new TOptionsForm(MainWindowWidget());
    try {
        if (!pageClassName.empty())
            form->ShowPage(pageClassName);
    } catch (...) {
        HandleException(std::current_exception());
    }
    form->exec();
    delete form.data();
}

} // namespace torvane
