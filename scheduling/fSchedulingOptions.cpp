#include "fSchedulingOptions.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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
#include "platform/SysUtils.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fActivityControl.h"
#include "scheduling/fBayOptions.h"
#include "scheduling/fPrintOutOptions.h"
#include "scheduling/fQuickBooksOptions.h"
#include "scheduling/fSchedulerOptions.h"
#include "scheduling/fWorkDayOptions.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

struct TPanelInfo {
    const char* Name;
    const char* Title;
    const char* Text;
    int ImageIndex;
    TOptionsPageClass PageClass;
    // Made here rather than through the meta-object, so a page whose loading
    // fails raises through this program's frames only.
    TOptionsBaseFrame* (*Create)(QWidget* owner);
};

template <class T> TOptionsBaseFrame* CreatePage(QWidget* owner) { return new T(owner); }

std::vector<TPanelInfo> Panels() {
    return {
        {"QuickBooksPanel", "QuickBooks Integration",
         "Click to customize the integration between the software and QuickBooks.", 105,
         OptionsPageClassOf<TQuickBooksOptions>(), &CreatePage<TQuickBooksOptions>},
        // Its title and text are made from the bays' word when the dialog is.
        {"InstallBaysPanel", "", "", 110, OptionsPageClassOf<TBayOptions>(), &CreatePage<TBayOptions>},
        {"SchedulerPanel", "Scheduler Options",
         "Click to customize various aspects of the display of the elctronic scheduler.", 76,
         OptionsPageClassOf<TSchedulerOptions>(), &CreatePage<TSchedulerOptions>},
        {"PrintOutPanel", "Print Out Options",
         "Customize settings concerning forms and reports printed from the software.", 96,
         OptionsPageClassOf<TPrintOutOptions>(), &CreatePage<TPrintOutOptions>},
        {"WorkDaysPanel", "Work Time Options",
         "Click to customize various aspects of your company's work day and work week.", 111,
         OptionsPageClassOf<TWorkDayOptions>(), &CreatePage<TWorkDayOptions>},
        {"ActivityPanel", "Activity Control",
         "Click to customize settings concerning various activities within the program.", 61,
         OptionsPageClassOf<TActivityControl>(), &CreatePage<TActivityControl>},
    };
}

} // namespace

TSchedulingOptionsForm::TSchedulingOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SchedulingOptionsForm"));
    setWindowTitle(QStringLiteral("Sales & Scheduling Options"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), 97, 48,
                                                    QStringLiteral("Configure the application's options below."));

    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("PageArea"));
    auto* panelArea = new QWidget(body_);
    panelArea->setObjectName(QStringLiteral("PanelArea"));
    auto* grid = new QGridLayout(panelArea);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(17);
    int at = 0;
    for (const TPanelInfo& info : Panels()) {
        auto* panel = new TOptionsFlowPanel(QString::fromUtf8(info.Name), QString::fromUtf8(info.Title),
                                            QString::fromUtf8(info.Text), info.ImageIndex, panelArea);
        panel->setMinimumSize(233, 71);
        grid->addWidget(panel, at / 2, at % 2);
        ++at;
        const TOptionsPageClass pageClass = info.PageClass;
        connect(panel, &TOptionsFlowPanel::clicked, this, Guarded([this, pageClass] { ShowOptionsPage(pageClass); }));
    }
    pageHost_ = new QWidget(body_);
    pageHost_->setObjectName(QStringLiteral("PageHost"));
    auto* hostLayout = new QVBoxLayout(pageHost_);
    hostLayout->setContentsMargins(16, 8, 16, 8);
    body_->addWidget(panelArea);
    body_->addWidget(pageHost_);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    helpButton_ = new QToolButton(this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setIcon(QIcon(MainWindowImage(28, 16)));
    helpButton_->setToolTip(QStringLiteral("Display context sensitive help"));
    helpButton_->setAutoRaise(true);
    connect(helpButton_, &QToolButton::clicked, this, Guarded([this] { HelpButtonClick(); }));
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, Guarded([this] { OkActionExecute(); }));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, Guarded([this] { CancelButtonClick(); }));
    applyButton_ = new QPushButton(QStringLiteral("Apply"), this);
    applyButton_->setObjectName(QStringLiteral("ApplyButton"));
    connect(applyButton_, &QPushButton::clicked, this, Guarded([this] { ApplyActionExecute(); }));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 0, 16, 0);
    footer->addWidget(helpButton_);
    footer->addStretch(1);
    footer->addWidget(okButton_);
    footer->addWidget(cancelButton_);
    footer->addWidget(applyButton_);

    QVBoxLayout* layout = LayOutBelowHeader(this, header, QMargins(0, 0, 0, 0));
    layout->addWidget(body_, 1);
    layout->addWidget(bevel);
    layout->addLayout(footer);

    // The idle update of Apply.
    auto* updateTimer = new QTimer(this);
    updateTimer->setObjectName(QStringLiteral("ActionUpdateTimer"));
    updateTimer->setInterval(250);
    connect(updateTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { ApplyActionUpdate(); }); });
    updateTimer->start();

    FormCreate();
    ApplyActionUpdate();
    resize(sizeHint().expandedTo(QSize(502, 428)));
}

TSchedulingOptionsForm::~TSchedulingOptionsForm() { FreePage(); }

void TSchedulingOptionsForm::FormCreate() {
    SetVistaFont(this);
    helpButton_->setVisible(HelpCommandVisible());
    const std::string bays = LowerCaseAscii(Pluralize("Install bay"));
    if (TOptionsFlowPanel* panel = Panel("InstallBaysPanel")) {
        panel->SetTitle(QStringLiteral("Install bay Options"));
        panel->SetText(Q("Click to customize various aspects of your company's " + bays + "."));
    }
    // Every page starts from what the service holds now.
    if (SchedulingData)
        SchedulingData->LoadSchedulingOptions(true);
}

TOptionsFlowPanel* TSchedulingOptionsForm::Panel(const std::string& name) const {
    return findChild<TOptionsFlowPanel*>(QString::fromUtf8(name));
}

TOptionsPageClass TSchedulingOptionsForm::PageClassNamed(const std::string& className) {
    for (const TPanelInfo& info : Panels())
        if (SameTextAscii(OptionsPageClassName(info.PageClass), className))
            return info.PageClass;
    return nullptr;
}

void TSchedulingOptionsForm::ShowOptionsPage(TOptionsPageClass pageClass) {
    if (FPage != nullptr) {
        FPage->SaveOptions();
        FreePage();
    }
    TOptionsBaseFrame* (*create)(QWidget*) = nullptr;
    for (const TPanelInfo& info : Panels())
        if (info.PageClass == pageClass)
            create = info.Create;
    if (create == nullptr)
        throw Exception(Format("Cannot create options page %s", OptionsPageClassName(pageClass).c_str()));
    TOptionsBaseFrame* page = create(pageHost_);
    FPage = page;
    pageHost_->layout()->addWidget(page);
    page->setMinimumSize(468, 298);
    body_->setCurrentWidget(pageHost_);
    page->show();
    if (isVisible())
        page->setFocus();
    ApplyActionUpdate();
}

void TSchedulingOptionsForm::FreePage() {
    if (FPage == nullptr)
        return;
    TOptionsBaseFrame* page = FPage;
    FPage = nullptr;
    page->hide();
    delete page;
    body_->setCurrentIndex(0);
}

void TSchedulingOptionsForm::ApplySettings() {
    if (OnApplySettings) {
        OnApplySettings();
        return;
    }
    if (ApplicationData && ApplicationData->MainWindow().ApplySettings)
        ApplicationData->MainWindow().ApplySettings();
}

void TSchedulingOptionsForm::RunStore(const std::function<void()>& store) {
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

void TSchedulingOptionsForm::OkActionExecute() {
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

void TSchedulingOptionsForm::ApplyActionExecute() {
    if (FPage == nullptr || !FPage->IsModified())
        return;
    RunStore([this] {
        FPage->SaveOptions();
        ApplySettings();
    });
}

void TSchedulingOptionsForm::ApplyActionUpdate() { applyButton_->setEnabled(FPage != nullptr && FPage->IsModified()); }

void TSchedulingOptionsForm::CancelButtonClick() {
    if (FPage == nullptr) {
        reject();
        return;
    }
    if (FPage->CancelOptions())
        FreePage();
    ApplyActionUpdate();
}

int TSchedulingOptionsForm::CurrentHelpContext() const {
    return FPage != nullptr ? FPage->GetHelpContext() : kSchedulingOptionsHelpContext;
}

void TSchedulingOptionsForm::HelpButtonClick() { ShowHelpContext(CurrentHelpContext()); }

void TSchedulingOptionsForm::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel: on a page it closes only the page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        RunGuarded([this] { CancelButtonClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowSchedulingOptionsDialog(QWidget* parent, const std::string& pageClassName) {
    QPointer<TSchedulingOptionsForm> form;
    try {
        form = new TSchedulingOptionsForm(parent);
        if (!pageClassName.empty())
            if (TOptionsPageClass pageClass = TSchedulingOptionsForm::PageClassNamed(pageClassName))
                form->ShowOptionsPage(pageClass);
    } catch (...) {
        HandleException(std::current_exception());
    }
    if (form) {
        form->exec();
        delete form.data();
    }
}

} // namespace torvane
