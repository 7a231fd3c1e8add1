/*
 * Runs the window in which a sales document (estimate, work order or invoice) and its calendar
 * appointment are edited together, and registers it with the launchers through a factory. The
 * constructor copies the appointment into a private storage; the job and transaction frames load
 * from and save to that copy, whose custom fields are then carried back into the base editor's
 * event. A save builds one request from the frames and runs it through TAppointmentSaving, which
 * stores the appointment by callbacks. Callers reset the modified state after a successful save,
 * and closing asks about whatever is still modified.
 */
#include "fTransactionEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppConstants.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fMain.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/ibqErrors.h"
#include "sales/fApplyPayments.h"
#include "sales/fCustomerSelect.h"
#include "sales/fEstimatePrint.h"
#include "sales/fInvoicePrint.h"
#include "sales/fScheduledJob.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fWorkOrderPrint.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/SchedulingDialogs.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentSaving.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fCheckSchedule.h"
#include "scheduling/fInstallerSelect.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kInstallationTerm = "Installation";
constexpr const char* kTechniciansTerm = "Technicians";
// The %s takes "a customer" or "a line item", the two things CheckRequiredInformation looks for.
constexpr const char* kMissingInformation =
    "You have entered only some of the information required for this transaction. It is still missing %s, which "
    "is required to save this transaction.";
// Comes to 2, apart from QDialog::Rejected (0) and QDialog::Accepted (1), so CloseQuery can tell a
// deletion from an ordinary close.
constexpr int kAbortResult = QDialog::Rejected + 2;
constexpr const char* kUpdateMemoQuestion = "Update QuickBooks work order memo with schedule information?";

// A key not yet written reads as the default -1, so a stored value other than -1 counts as
// remembered. Without a settings object the answer is false and the prompt is shown.
bool Remembered(const char* name) {
    TkbxSettings* settings = ApplicationSettings();
    return settings && settings->ReadInteger(name, -1) != -1;
}

// The 0 carries no meaning of its own; it just differs from the -1 that Remembered takes for "not
// stored". The settings are committed at once.
void Remember(const char* name) {
    if (TkbxSettings* settings = ApplicationSettings()) {
        settings->WriteInteger(name, 0);
        CommitAppSettings();
    }
}

// Goes through QString because its toLower follows Unicode, where a byte-wise tolower would leave
// accented letters alone.
std::string Lower(const std::string& text) { return S(Q(text).toLower()); }

// Common start of the editor's task dialogs. The common buttons are switched off, so the caller
// has to fill in Buttons before showing the dialog; those command links give the answers.
TTaskDialogOptions DialogBase(const char* name, const std::string& title, const std::string& instruction,
                              const std::string& content) {
    TTaskDialogOptions options;
    options.Name = name;
    options.Title = title;
    options.MainInstruction = instruction;
    options.Content = content;
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    return options;
}

// The editor's opening size: room for the line grid's lines (900 by 700),
// or as large as its layout asks when that is more, never beyond the
// available screen.
QSize OpeningSize(QSize layoutSize, QSize available) {
    // For example, a layout asking for 1000 by 600 gives 1000 by 700, and an available area of
    // 1280 by 680 then cuts that to 1000 by 680.
    QSize size = layoutSize.expandedTo(QSize(900, 700));
    // A default QSize is -1 by -1 and invalid. The constructor passes it when there is no screen,
    // and bounding by it would make the size negative.
    if (available.isValid())
        size = size.boundedTo(available);
    return size;
}

// The editor disabled while a long call runs; it beeps at a click meanwhile.
class TDisabledScope {
public:
    // The earlier state is remembered instead of assuming "enabled", so a scope opened on a window
    // that is already disabled leaves it disabled at its end.
    explicit TDisabledScope(QWidget* window) : window_(window), was_(window->isEnabled()) { window->setEnabled(false); }
    ~TDisabledScope() {
        if (window_)
            window_->setEnabled(was_);
    }
    TDisabledScope(const TDisabledScope&) = delete;
    TDisabledScope& operator=(const TDisabledScope&) = delete;

private:
    // A QPointer turns null when its widget is destroyed, so the destructor skips a window that
    // went away during the call.
    QPointer<QWidget> window_;
    bool was_;
};

} // namespace

// --- creation ----------------------------------------------------------------------

TTransactionEditorForm::TTransactionEditorForm(TSchedulerStorage& storage, TSchedulerEvent* source,
                                               const TSchedulerEventData& data, QWidget* parent)
    : TcxSchedulerEventEditorForm(storage, source, parent) {
    setObjectName(QStringLiteral("TransactionEditorForm"));
    setWindowTitle(QStringLiteral("Appointment"));
    // Without a source the base has no appointment to copy, so the launcher's data becomes the
    // event. This has to come before work_ is made from Event() below.
    if (!source)
        Event() = data;
    const TWaitScope wait;
    // Decides whether the transaction frame is created at all. When it is false transactionFrame_
    // stays null, which is why methods that can run in that state test the pointer first.
    configured_ = SchedulingModule() && SchedulingModule()->IsQuickBooksConfigured();
    // Runs before the resources are copied, so that bays it puts into the storage reach the
    // private copy too.
    if (SchedulingData)
        SchedulingData->EnsureInstallBays(storage);
    // The frames work on an appointment of a storage of the editor's own,
    // so nothing they write reaches the module's storage handlers before
    // the editor writes the copy.
    storage.CopyResourcesAndSettingsTo(workStorage_);
    // From here on there are two versions of the appointment: Event(), which the base's controls
    // show and store, and work_, which the frames use. TakeWorkFields carries the custom fields
    // from work_ to Event().
    work_ = workStorage_.AddEvent(Event());

    // The order matters. ArrangePanels makes the buttons, holders and appointment box,
    // BuildActions ties actions to those buttons, and the two frames are put into the holders.
    // CreateTransactionFrame also reads the box.
    ArrangePanels();
    BuildActions();
    BuildHeaderText();
    CreateJobFrame();
    if (configured_)
        CreateTransactionFrame();
    SetAppointmentMode(false);
    SetSheetVisible(workOrderSheet_, configured_);
    // itemChanged fires for ticks set in code as well as by the user. The flag is set outside the
    // guarded call, so it stands even if BaysChanged fails, and it lasts until ResetModified
    // clears it.
    connect(cbResources, &QListWidget::itemChanged, this, [this] {
        baysEdited_ = true;
        RunGuarded([this] { BaysChanged(); });
    });
    // Drops the handlers the base connected to the button, so a click runs DeleteButtonClick and
    // nothing else.
    btnDelete->disconnect();
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeleteButtonClick(); }); });
    btnDelete->hide();
    // No smaller than its layout needs, so nothing is clipped at any text
    // scale; opened with room for about eight lines, within the screen.
    resize(OpeningSize(sizeHint(), screen() ? screen()->availableGeometry().size() : QSize()));
    UpdateAppointmentControls();
    UpdateInstallControls();
    // Also serves the case without a transaction frame: captions, create button and enabled states
    // then get their values for an editor that has an appointment alone.
    ApplyType();
    if (transactionFrame_)
        transactionFrame_->CustomerPopupEdit()->setFocus();
    // Presses anywhere in the window reach the filter, its disabled
    // controls' too.
    QApplication::instance()->installEventFilter(this);
    // The storage's views refresh once, when the editor is gone.
    storage.BeginUpdate();
}

// Pairs with the BeginUpdate that ends the constructor. As that is the constructor's last
// statement, an exception thrown earlier leaves no update open, and C++ would not run this
// destructor then.
TTransactionEditorForm::~TTransactionEditorForm() { GetStorage().EndUpdate(); }

// Takes the base window apart and builds it anew: the base's panels are looked up, their layout is
// deleted, and they are placed on the appointment page of a tab control. That goes, with header
// and button row, into one page of a stack whose other page is the payments frame.
void TTransactionEditorForm::ArrangePanels() {
    // The base form must hold widgets under these two names, since they are used directly when the
    // time row and the page are laid out.
    QWidget* caption = findChild<QWidget*>(QStringLiteral("pnlCaption"));
    QWidget* time = findChild<QWidget*>(QStringLiteral("pnlTime"));
    // The base's layout goes; its panels move onto the appointment page.
    delete layout();

    pageControl_ = Named(new QTabWidget, "PageControl");
    workOrderSheet_ = Named(new QWidget, "WorkOrderSheet");
    schedulingSheet_ = Named(new QWidget, "SchedulingSheet");
    vehicleSheet_ = Named(new QWidget, "VehicleSheet");
    SetWidgetHelpContext(*workOrderSheet_, kWorkOrderSheetHelpContext);
    SetWidgetHelpContext(*schedulingSheet_, kSchedulingSheetHelpContext);
    SetWidgetHelpContext(*vehicleSheet_, kVehicleSheetHelpContext);

    workOrderHolder_ = Named(new QWidget, "WorkOrderHolder");
    auto* workOrderLayout = new QVBoxLayout(workOrderSheet_);
    workOrderLayout->setContentsMargins(0, 0, 0, 0);
    workOrderLayout->addWidget(workOrderHolder_);
    // Left empty here. CreateTransactionFrame adds its frame to this layout, and without
    // QuickBooks it stays empty and the page is hidden.
    new QVBoxLayout(workOrderHolder_);
    workOrderHolder_->layout()->setContentsMargins(0, 0, 0, 0);

    associatePanel_ = Named(new QWidget, "AssociatePanel");
    appointmentCheckbox_ =
        Named(new QCheckBox(QStringLiteral("Associate an appointment with the work order")), "AppointmentCheckbox");
    QFont bold = appointmentCheckbox_->font();
    bold.setBold(true);
    appointmentCheckbox_->setFont(bold);
    auto* associateLayout = new QHBoxLayout(associatePanel_);
    associateLayout->addWidget(appointmentCheckbox_);
    associateLayout->addStretch();
    // Checked by the user or by a launcher, the pages follow the box.
    connect(appointmentCheckbox_, &QCheckBox::toggled, this, [this] {
        UpdateAppointmentControls();
        UpdateInstallControls();
        if (transactionFrame_)
            transactionFrame_->SetAppointmentScheduled(appointmentCheckbox_->isChecked());
    });
    // clicked follows the user's click and not setChecked, unlike toggled above. So a launcher
    // that ticks the box updates the pages without reloading the customer's vehicle or marking the
    // editor modified.
    connect(appointmentCheckbox_, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { AppointmentCheckboxClick(); }); });

    checkScheduleButton_ = Named(new QPushButton(QStringLiteral("Check Schedule")), "CheckScheduleButton");
    // On the time panel, after the end time.
    if (auto* times = qobject_cast<QFormLayout*>(time->layout())) {
        // The field rows are found by position, row 0 for the start and row 1 for the end. Where a
        // cast gives null that step is skipped. The stretch keeps the start row's edits from
        // spreading once the button lengthens the end row.
        if (QLayoutItem* start = times->itemAt(0, QFormLayout::FieldRole))
            if (auto* row = qobject_cast<QHBoxLayout*>(start->layout()))
                row->addStretch();
        if (QLayoutItem* end = times->itemAt(1, QFormLayout::FieldRole))
            if (auto* row = qobject_cast<QHBoxLayout*>(end->layout()))
                row->insertWidget(2, checkScheduleButton_);
    }

    schedulingHolder_ = Named(new QWidget, "SchedulingHolder");
    auto* holder = new QVBoxLayout(schedulingHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    // Adding the base's controls to this layout makes them direct children of schedulingHolder_.
    // UpdateAppointmentControls relies on that, because it enables and disables exactly the direct
    // children.
    holder->addWidget(pnlInformation);
    holder->addWidget(caption);
    holder->addWidget(time);
    holder->addWidget(pnlReminder);
    auto* notes = new QHBoxLayout;
    notes->addWidget(pnlResources, 1);
    notes->addWidget(meMessage, 2);
    holder->addLayout(notes, 1);
    auto* schedulingLayout = new QVBoxLayout(schedulingSheet_);
    // The lock label and the appointment box stay outside schedulingHolder_. If the box were
    // inside, clearing it would disable the box itself and it could not be ticked again.
    schedulingLayout->addWidget(lblLocked);
    schedulingLayout->addWidget(associatePanel_);
    schedulingLayout->addWidget(schedulingHolder_, 1);

    vehicleHolder_ = Named(new QWidget, "VehicleHolder");
    auto* vehicleLayout = new QVBoxLayout(vehicleSheet_);
    vehicleLayout->setContentsMargins(0, 0, 0, 0);
    vehicleLayout->addWidget(vehicleHolder_);
    // Takes the job frame in CreateJobFrame, which, unlike the transaction frame, is made whether
    // or not QuickBooks is configured.
    new QVBoxLayout(vehicleHolder_);
    vehicleHolder_->layout()->setContentsMargins(0, 0, 0, 0);

    pageControl_->addTab(workOrderSheet_, QStringLiteral("Transaction Details"));
    pageControl_->addTab(schedulingSheet_, QStringLiteral("Appointment Details"));
    pageControl_->addTab(vehicleSheet_, QStringLiteral("Installation Details"));

    headerPanel_ = Named(new QFrame, "HeaderPanel");
    auto* headerLayout = new QVBoxLayout(headerPanel_);
    auto* title = new QLabel(QStringLiteral("Enter Transaction Information"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    headerText_ = Named(new QLabel, "HeaderText");
    headerText_->setWordWrap(true);
    headerLayout->addWidget(title);
    headerLayout->addWidget(headerText_);

    helpButton_ = Named(new QPushButton(QStringLiteral("Help")), "HelpButton");
    printPanel_ = Named(new QWidget, "PrintPanel");
    printButton_ = Named(new QPushButton, "PrintButton");
    quickPrintButton_ = Named(new QPushButton(QStringLiteral("Quick Print")), "QuickPrintButton");
    // A tool button, because it can carry a default action together with a drop-down menu.
    // SetCreateButton changes both with the document type.
    createButton_ = Named(new QToolButton, "CreateButton");
    createButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    paymentsButton_ = Named(new QPushButton, "PaymentsButton");
    auto* printLayout = new QHBoxLayout(printPanel_);
    printLayout->setContentsMargins(0, 0, 0, 0);
    printLayout->addWidget(printButton_);
    printLayout->addWidget(quickPrintButton_);
    printLayout->addWidget(createButton_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(helpButton_);
    buttonRow->addWidget(printPanel_);
    buttonRow->addWidget(paymentsButton_);
    buttonRow->addStretch();
    buttonRow->addWidget(btnOk);
    buttonRow->addWidget(btnCancel);
    buttonRow->addWidget(btnDelete);
    buttonRow->addWidget(btnRecurrence);
    btnRecurrence->hide();
    connect(helpButton_, &QPushButton::clicked, this, [this] { RunGuarded([this] { HelpButtonClick(); }); });

    mainHolderPanel_ = Named(new QWidget, "MainHolderPanel");
    auto* main = new QVBoxLayout(mainHolderPanel_);
    main->addWidget(headerPanel_);
    main->addWidget(pageControl_, 1);
    main->addLayout(buttonRow);

    // Created in every case, even without a transaction frame, so Print and CloseQuery can use it
    // without testing the pointer.
    applyPayments_ = Named(new TApplyPaymentsFrame, "ApplyPayments");
    SetWidgetHelpContext(*applyPayments_, kApplyPaymentsHelpContext);
    // The frame loads the customer its edit names itself, on a pick and when
    // the edit is left.
    connect(applyPayments_->CancelButton(), &QPushButton::clicked, this,
            [this] { RunGuarded([this] { CancelButtonClick(); }); });

    // A widget holds one layout, so this can be set on the window just because the base's layout
    // was deleted at the start. The current page of the stack also tells CloseQuery whether
    // payments are being entered.
    clientStack_ = new QStackedLayout(this);
    clientStack_->addWidget(mainHolderPanel_);
    clientStack_->addWidget(applyPayments_);
    clientStack_->setCurrentWidget(mainHolderPanel_);
}

// With QuickBooks configured the text opens with the sentence on the Transaction Details tab;
// otherwise it starts with the appointment sentence. The term appears in lower case inside
// sentences and as written in the name of the tab.
void TTransactionEditorForm::BuildHeaderText() {
    std::string text;
    if (configured_)
        text = "Use the controls on the Transaction Details tab to create a work order, estimate, or invoice. ";
    const std::string term = kInstallationTerm;
    text += "For work orders, use the controls on the Appointment Details tab to specify the timing of the "
            "scheduled " +
            Lower(term) + ". " + "Use the " + term + " Details tab to review and edited associated " + Lower(term) +
            " information.";
    headerText_->setText(Q(text));
}

// Creates the actions and ties the buttons to them. The rest of the class changes actions, not
// buttons: a state set directly on a following button is overwritten the next time its action
// changes.
void TTransactionEditorForm::BuildActions() {
    // The handlers are member functions without arguments. The lambda drops the checked flag that
    // triggered sends and runs the handler through RunGuarded, like the window's other signals.
    auto action = [this](const char* name, const char* text, auto handler) {
        auto* made = new QAction(QString::fromLatin1(text), this);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QAction::triggered, this,
                [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
        return made;
    };
    printAction_ = action("PrintAction", "Print Work Order", &TTransactionEditorForm::PrintActionExecute);
    quickPrintAction_ = action("QuickPrintAction", "Quick Print", &TTransactionEditorForm::QuickPrintActionExecute);
    quickPrintAction_->setToolTip(QStringLiteral("Quick print with no preview"));
    createWorkOrderAction_ =
        action("CreateWorkOrderAction", "Create a Work Order", &TTransactionEditorForm::CreateWorkOrderActionExecute);
    createInvoiceAction_ =
        action("CreateInvoiceAction", "Create an Invoice", &TTransactionEditorForm::CreateInvoiceActionExecute);
    paymentsAction_ = action("PaymentsAction", "Payments", &TTransactionEditorForm::PaymentsActionExecute);
    checkScheduleAction_ =
        action("CheckScheduleAction", "Check Schedule", &TTransactionEditorForm::CheckScheduleActionExecute);
    okAction_ = action("OkAction", "OK", &TTransactionEditorForm::OkActionExecute);
    // Attached by ApplyType while an estimate is shown, since an estimate can become either a work
    // order or an invoice.
    createMenu_ = new QMenu(this);
    createMenu_->addAction(createWorkOrderAction_);
    createMenu_->addAction(createInvoiceAction_);

    // Each button follows its action's caption, state and visibility.
    auto follow = [this](QPushButton* button, QAction* source) {
        // Runs once now and again on the action's changed signal, which covers caption, tool tip,
        // enabled state and visibility. That is how the print button comes to read "Print Invoice"
        // after ApplyType renames its action.
        auto sync = [button, source] {
            button->setText(source->text());
            button->setToolTip(source->toolTip());
            button->setEnabled(source->isEnabled());
            button->setVisible(source->isVisible());
        };
        sync();
        connect(source, &QAction::changed, button, sync);
        // The click goes through QAction::trigger, which does nothing while the action is
        // disabled.
        connect(button, &QPushButton::clicked, source, &QAction::trigger);
    };
    // OK runs its action in place of accepting at once.
    btnOk->disconnect();
    follow(btnOk, okAction_);
    follow(printButton_, printAction_);
    follow(quickPrintButton_, quickPrintAction_);
    follow(paymentsButton_, paymentsAction_);
    follow(checkScheduleButton_, checkScheduleAction_);
    quickPrintButton_->setToolTip(quickPrintAction_->toolTip());

    // Actions update as the window's state changes (a timer stands in for
    // the idle update).
    auto* timer = new QTimer(this);
    // Four times a second, so an enabled state can lag behind the input by up to a quarter of a
    // second; code that cannot wait calls UpdateActions itself. The timer also ticks while a modal
    // question runs its event loop, so UpdateActions must do no more than set states.
    connect(timer, &QTimer::timeout, this, [this] { RunGuarded([this] { UpdateActions(); }); });
    timer->start(250);
}

// Runs in the constructor whatever the configuration, so jobFrame_ is used elsewhere without a
// null test.
void TTransactionEditorForm::CreateJobFrame() {
    const TWaitScope wait;
    jobFrame_ = Named(new TScheduledJobFrame(vehicleHolder_), "JobFrame");
    vehicleHolder_->layout()->addWidget(jobFrame_);
    HookEditChanges(jobFrame_);
    // Adding or removing installers marks the editor modified.
    for (QAbstractItemView* view : jobFrame_->InstallerSelect()->findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* model = view->model()) {
            // These model signals come for rows put in by code too, not just by the user, so
            // loading installers can mark the editor modified until ResetModified is called.
            connect(model, &QAbstractItemModel::rowsInserted, this, [this] { OnChanged(); });
            connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { OnChanged(); });
        }
}

// Called when QuickBooks is configured. Besides creating the frame it takes over some of its
// signals, so that a change of customer or type also reaches the job page and the window's
// buttons.
void TTransactionEditorForm::CreateTransactionFrame() {
    const TWaitScope wait;
    transactionFrame_ = Named(new TScheduledTransactionFrame(workOrderHolder_), "TransactionFrame");
    workOrderHolder_->layout()->addWidget(transactionFrame_);
    transactionFrame_->SetSearchPanelVisible(false);
    transactionFrame_->SetAppointmentScheduled(appointmentCheckbox_->isChecked());
    if (QAction* search = transactionFrame_->SearchAction()) {
        // Removes the frame's own connection to its search action. SearchButtonClick runs the
        // frame's search itself and then follows the customer, so leaving the old connection would
        // start a second search.
        search->disconnect(transactionFrame_);
        connect(search, &QAction::triggered, this, [this] { RunGuarded([this] { SearchButtonClick(); }); });
    }
    TPopupEdit* customer = transactionFrame_->CustomerPopupEdit();
    connect(customer, &TPopupEdit::AboutToPopup, this, [this] { RunGuarded([this] { CustomerPopupOpened(); }); });
    // The value can change without a different customer resulting. CustomerPopupCloseUp therefore
    // compares customer ids before it reloads anything.
    connect(customer, &TPopupEdit::EditValueChanged, this, [this] { RunGuarded([this] { CustomerPopupCloseUp(); }); });
    connect(transactionFrame_->InvoiceTypeComboBox(), &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded([this] { TransactionTypeChanged(); }); });
    // A changed line marks the editor modified.
    for (QAbstractItemView* view : transactionFrame_->findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* model = view->model())
            if (!qobject_cast<QComboBox*>(view->parentWidget())) {
                // Changed cells and removed rows count as edits here. Inserted rows are not
                // hooked, in contrast to the installer lists, so a row that is merely added does
                // not mark the editor.
                connect(model, &QAbstractItemModel::dataChanged, this, [this] { OnChanged(); });
                connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { OnChanged(); });
            }
    HookEditChanges(transactionFrame_);
}

// Marks the editor modified on the user's input and tries not to on values set by code. It looks
// up the children present at the time of the call, so it has to run after the frame has built its
// controls; edits created later are not hooked.
void TTransactionEditorForm::HookEditChanges(QWidget* container) {
    // textEdited is sent for typing and not for setText. Line edits inside spin boxes, and
    // QDateEdit is one, are passed over because dates are hooked separately below.
    for (QLineEdit* edit : container->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            connect(edit, &QLineEdit::textEdited, this, [this] { OnChanged(); });
    // Whether a memo is read-only is tested once, at hooking time.
    for (QPlainTextEdit* memo : container->findChildren<QPlainTextEdit*>())
        if (!memo->isReadOnly())
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
                // textChanged is sent for text set by code as well, so keyboard focus serves as
                // the sign that the user is typing.
                if (memo->hasFocus())
                    OnChanged();
            });
    // activated comes from the user's choice, even when the same entry is chosen again, and not
    // from setCurrentIndex.
    for (QComboBox* box : container->findChildren<QComboBox*>())
        connect(box, &QComboBox::activated, this, [this] { OnChanged(); });
    for (QDateEdit* date : container->findChildren<QDateEdit*>())
        connect(date, &QDateEdit::userDateChanged, this, [this, date] {
            if (date->hasFocus())
                OnChanged();
        });
}

// --- pages -------------------------------------------------------------------------

void TTransactionEditorForm::PlaceSheet(QWidget* sheet, int index) {
    // Moves a page to another position. Removing a tab loses its caption and hidden state, so both
    // are read first and set again afterwards; the page widget itself survives removeTab. With the
    // order work order, scheduling, vehicle, placing scheduling at 0 gives scheduling, work order,
    // vehicle.
    const int at = pageControl_->indexOf(sheet);
    if (at == index)
        return;
    const QString caption = pageControl_->tabText(at);
    const bool visible = pageControl_->isTabVisible(at);
    pageControl_->removeTab(at);
    pageControl_->insertTab(index, sheet, caption);
    pageControl_->setTabVisible(index, visible);
}

void TTransactionEditorForm::SetSheetVisible(QWidget* sheet, bool visible) {
    // The index is looked up from the widget at each call because PlaceSheet changes the
    // positions.
    pageControl_->setTabVisible(pageControl_->indexOf(sheet), visible);
}

bool TTransactionEditorForm::SheetVisible(QWidget* sheet) const {
    // Reports the state set for the tab, which does not depend on the tab bar being shown.
    return pageControl_->isTabVisible(pageControl_->indexOf(sheet));
}

bool TTransactionEditorForm::WorkOrderSheetVisible() const { return SheetVisible(workOrderSheet_); }

// Hides the tab bar, not the pages: code can still switch pages with setCurrentWidget.
// UpdateActions reads this state too, as OK for an appointment without header data needs visible
// tabs.
void TTransactionEditorForm::SetPageTabsVisible(bool visible) {
    pageControl_->tabBar()->setVisible(visible);
    headerPanel_->setProperty("bottomBorder", visible);
}

// Asks isHidden instead of isVisible. Before the window is shown isVisible is false for all its
// children, which would give UpdateActions the wrong answer when the constructor calls it.
bool TTransactionEditorForm::PageTabsVisible() const { return !pageControl_->tabBar()->isHidden(); }

// In appointment mode the scheduling page comes first and the box is ticked and taken away, as
// there is nothing to choose. Otherwise the work order page leads and the box is offered, unless a
// saved appointment has fixed it.
void TTransactionEditorForm::SetAppointmentMode(bool value) {
    appointmentMode_ = value;
    if (value) {
        PlaceSheet(schedulingSheet_, 0);
        associatePanel_->hide();
        appointmentCheckbox_->setChecked(true);
        pageControl_->setCurrentWidget(schedulingSheet_);
        // setChecked sends toggled just when the state changes, so a box that was ticked already
        // would leave the controls as they were. Running the two updates again gives the same
        // result.
        UpdateAppointmentControls();
        UpdateInstallControls();
    } else {
        PlaceSheet(workOrderSheet_, 0);
        associatePanel_->setVisible(!associateLocked_);
    }
}

// ConfirmInstallers and ConfirmScheduleChanges come here when they stop a save, so the user lands
// on the list that needs attention.
void TTransactionEditorForm::ActivateVehicleSheet() {
    pageControl_->setCurrentWidget(vehicleSheet_);
    jobFrame_->InstallerSelect()->InstallerComboBox()->setFocus();
}

void TTransactionEditorForm::UpdateAppointmentControls() {
    const bool checked = appointmentCheckbox_->isChecked();
    // Disabling a panel disables what is inside it without touching the inner controls' own
    // settings, which return when the panel is enabled again.
    for (QWidget* child : schedulingHolder_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(checked);
    // The minutes box needs its own rule, set after the loop: the appointment box and the reminder
    // must both be ticked and the editor not locked.
    cbReminderMinutesBeforeStart->setEnabled(checked && cbReminder->isChecked() && !Locked());
}

void TTransactionEditorForm::UpdateInstallControls() { jobFrame_->setEnabled(appointmentCheckbox_->isChecked()); }

// Runs on clearing the box as well as on ticking it. The job page takes the vehicle of the
// header's current customer, and the change counts as an edit.
void TTransactionEditorForm::AppointmentCheckboxClick() {
    if (transactionFrame_)
        jobFrame_->LoadCustomerVehicle(transactionFrame_->GetCustomerId());
    OnChanged();
}

// --- type --------------------------------------------------------------------------

std::string TTransactionEditorForm::TypeText() const {
    // Empty without a transaction frame, so TypeIs then fails for each document type it is asked
    // about.
    return transactionFrame_ ? transactionFrame_->TypeText() : std::string();
}

bool TTransactionEditorForm::TypeIs(const char* text) const { return SameTextAscii(TypeText(), text); }

void TTransactionEditorForm::TransactionTypeChanged() {
    BeginLockUpdate();
    // A local object ends the update lock in its destructor, so the lock is released even if
    // ApplyType throws.
    const struct TEnd {
        ~TEnd() { EndLockUpdate(); }
    } end;
    ApplyType();
}

void TTransactionEditorForm::ApplyTransactionType() { ApplyType(); }

// Brings the window in line with the document type: tab bar, print caption, create button and
// payments button. Type changes, launchers and conversions end here, so something new that depends
// on the type belongs in this method.
void TTransactionEditorForm::ApplyType() {
    if (!transactionFrame_) {
        SetCreateButton(createInvoiceAction_, nullptr);
        paymentsAction_->setVisible(false);
        UpdateActions();
        return;
    }
    // The tab bar is shown for entry 1 of the type box alone; with another entry the user stays on
    // the page that is current.
    SetPageTabsVisible(transactionFrame_->InvoiceTypeComboBox()->currentIndex() == 1);
    // The frame's own handler for the type box is called here, ahead of the TypeText calls that
    // choose the captions and buttons.
    transactionFrame_->InvoiceTypeComboBoxPropertiesEditValueChanged();
    printAction_->setText(Q("Print " + TypeText()));
    // An estimate offers an invoice on the click and both kinds in the menu. An invoice offers a
    // work order and takes payments. The remaining case offers an invoice without a menu.
    if (TypeIs("Estimate")) {
        SetCreateButton(createInvoiceAction_, createMenu_);
        createInvoiceAction_->setVisible(true);
        paymentsAction_->setVisible(false);
    } else if (TypeIs("Invoice")) {
        SetCreateButton(createWorkOrderAction_, nullptr);
        paymentsAction_->setVisible(true);
    } else {
        SetCreateButton(createInvoiceAction_, nullptr);
        createInvoiceAction_->setVisible(true);
        paymentsAction_->setVisible(false);
    }
    // Comes last because the enabled states depend on the type and on the tab bar, both settled
    // above.
    UpdateActions();
}

void TTransactionEditorForm::SetCreateButton(QAction* action, QMenu* menu) {
    // Starts from a bare button: an action made default before stays among
    // the button's actions, and the button then draws a menu arrow over its
    // caption; its size is measured again only when its caption or menu
    // changes, so both are cleared before they are set.
    for (QAction* old : createButton_->actions())
        createButton_->removeAction(old);
    createButton_->setMenu(nullptr);
    createButton_->setText(QString());
    // With a menu the button is split: a click runs the default action and the arrow opens the
    // menu. Without one it is a plain button.
    createButton_->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    createButton_->setMenu(menu);
    // setDefaultAction also takes the action's caption over into the button, so it has to follow
    // the clearing of the text.
    createButton_->setDefaultAction(action);
}

// Extends the base's lock to the two frames. UpdateActions comes last, as it reads Locked() and
// takes the saving actions away at once instead of at the next timer tick.
void TTransactionEditorForm::LockEditor(const std::string& reason) {
    LockAppointment(reason);
    // The document's fields stay readable; what would save them is off.
    if (transactionFrame_)
        transactionFrame_->SetReadOnly(true);
    jobFrame_->setEnabled(false);
    UpdateActions();
}

bool TTransactionEditorForm::HasHeaderData() const { return transactionFrame_ && transactionFrame_->HasData(); }

// Works out the states afresh from the header, the lock, the type and the box. It keeps no state
// of its own, so it can be called at any time and as often as needed.
void TTransactionEditorForm::UpdateActions() {
    const bool data = HasHeaderData();
    // A login that may not change the desk's records reads them only:
    // nothing that saves is offered, whatever the header holds.
    const bool writable = !Locked();
    // Printing needs header data but no right to write, so a locked editor can still print its
    // document.
    printAction_->setEnabled(data);
    quickPrintAction_->setEnabled(data);
    createWorkOrderAction_->setEnabled(writable && data && !TypeIs("Work Order"));
    createInvoiceAction_->setEnabled(writable && data && !TypeIs("Invoice"));
    paymentsAction_->setEnabled(writable && configured_ && data);
    // An appointment alone is enough for OK: ticked box, visible tabs and an empty header enable
    // it. With the tabs hidden the header must hold data. CloseQuery uses the same state and asks
    // about unsaved changes just while OK is enabled.
    okAction_->setEnabled(writable && ((PageTabsVisible() && appointmentCheckbox_->isChecked()) || data));
    // The button sits on the time panel and is disabled with it when the box is cleared, although
    // its action stays enabled. Its own isEnabled, which takes the parents into account, therefore
    // picks the text colour.
    QPalette palette = checkScheduleButton_->palette();
    palette.setColor(QPalette::ButtonText, checkScheduleButton_->isEnabled()
                                               ? QApplication::palette().color(QPalette::ButtonText)
                                               : QApplication::palette().color(QPalette::Shadow));
    checkScheduleButton_->setPalette(palette);
}

// --- showing and collecting ----------------------------------------------------------

QColor TTransactionEditorForm::GetEditorColor() const { return pageControl_->palette().color(QPalette::Window); }

// Loads in a fixed order: the base fills its controls, work_ takes the event, a work order left
// over from an ended save is linked, and then the frames load from work_.
void TTransactionEditorForm::ShowAppointment() {
    TcxSchedulerEventEditorForm::ShowAppointment();
    const TDisabledActiveWindow disabled;
    const TWaitScope wait;
    {
        const QSignalBlocker quiet(this);
        work_->Assign(Event());
    }
    if (configured_ && transactionFrame_) {
        // Comes before the frame loads, so that a work order id written into work_ here is the one
        // the frame finds.
        LinkPendingWorkOrder();
        try {
            transactionFrame_->LoadFromEvent(work_);
        } catch (const EIBizQB& error) {
            // Other accounting errors go on to the caller. Just the case that QuickBooks does not
            // have the linked document is dealt with here.
            if (error.Code() != qb_codes::kNotFound)
                throw;
            if (SchedulingData &&
                SchedulingData->ShowTaskDialog(SchedulingDialogOptions(TSchedulingTaskDialog::Unfound)) == mrNo) {
                // On the answer No the copy gives up its work order and customer, and
                // TakeWorkFields does the same for the event. Nothing is written to the storage
                // yet; the cleared link is stored with the next save.
                work_->BeginEditing();
                work_->SetCustomFieldValue(kWorkOrderIdField, std::string());
                work_->SetCustomFieldValue(kCustomerIdField, std::string());
                work_->EndEditing();
                TakeWorkFields();
            } else {
                // Hiding the page also changes saving: SaveEditorContent sends no document while
                // this page is hidden, so the unfound work order is not written over.
                SetSheetVisible(workOrderSheet_, false);
            }
        }
    }
    jobFrame_->LoadFromEvent(work_);
    // Kept as the description that the first line of the notes may carry, for RenewNotedVehicle to
    // compare with later.
    notedVehicle_ = jobFrame_->GetVehicleDescription();
}

// Replaces the whole set of custom values. A value put into Event() but not into work_ is lost
// here, so custom fields have to be written to work_.
void TTransactionEditorForm::TakeWorkFields() { Event().CustomValues = work_->Data().CustomValues; }

// Fills in subject, location and notes from the last work order before the base reads its controls
// into the event. Text the user has typed is kept; empty fields and earlier automatic text are
// replaced.
void TTransactionEditorForm::CollectAppointment() {
    TakeWorkFields();
    RenewNotedVehicle();
    if (configured_ && transactionFrame_) {
        const TTransactionDocument& order = transactionFrame_->LastWorkOrder();
        // Without a number there is no work order to name, and the three fields are left as they
        // are.
        if (!order.RefNumber.empty()) {
            const auto& initial = transactionFrame_->InitialSnapshot();
            const QString subject = teSubject->text();
            if (subject.isEmpty() || subject.compare(Q(initial.CustomerName), Qt::CaseInsensitive) == 0)
                teSubject->setText(Q(order.CustomerName));
            const QString location = teLocation->text();
            // The old automatic text is recognised by the number the header was loaded with. If
            // that was 1041 and the order is now 1042, "Work Order 1041" becomes "Work Order
            // 1042", while a typed "Back gate" stays.
            if (location.isEmpty() || location.compare(Q("Work Order " + initial.RefNumber), Qt::CaseInsensitive) == 0)
                teLocation->setText(Q("Work Order " + order.RefNumber));
            // Just empty notes are filled: first the vehicle, if there is one, then a line such as
            // "Alarm: Two-way remote" for each line of the order.
            if (meMessage->toPlainText().isEmpty() && !order.Lines.empty()) {
                QStringList lines;
                const std::string vehicle = jobFrame_->GetVehicleDescription();
                if (!vehicle.empty())
                    lines << Q(vehicle);
                // Set even when the vehicle is empty, which tells RenewNotedVehicle that these
                // notes start without one.
                notedVehicle_ = vehicle;
                for (const TTransactionLine& line : order.Lines)
                    lines << Q(line.ItemName + ": " + line.Description);
                const QSignalBlocker quiet(meMessage);
                meMessage->setPlainText(lines.join(QLatin1Char('\n')));
            }
        }
    }
    // Has to be last: the base reads the controls that were filled above.
    TcxSchedulerEventEditorForm::CollectAppointment();
}

void TTransactionEditorForm::RenewNotedVehicle() {
    // The notes name the job's vehicle on their first line: a vehicle
    // changed since takes its place there, so they never name two.
    const std::string vehicle = jobFrame_->GetVehicleDescription();
    // Nothing to do for the same vehicle. With none noted, the notes were written without a
    // vehicle line, so a vehicle chosen later is not put in.
    if (vehicle == notedVehicle_ || notedVehicle_.empty())
        return;
    QStringList lines = meMessage->toPlainText().split(QLatin1Char('\n'));
    // A first line that no longer matches has been edited by the user and is left alone.
    if (lines.isEmpty() || lines.front() != Q(notedVehicle_))
        return;
    // With "Red coupe" noted and "Blue van" now chosen, the notes "Red coupe", "Alarm: remote"
    // become "Blue van", "Alarm: remote". If the vehicle was cleared, the first line goes.
    if (vehicle.empty())
        lines.removeFirst();
    else
        lines.front() = Q(vehicle);
    meMessage->setPlainText(lines.join(QLatin1Char('\n')));
    notedVehicle_ = vehicle;
}

// Can be reached several times for one window: from a save, from a link written after it, and when
// the window closes. Skipping a store needs an earlier store, no change since, and the base still
// pointing at that same appointment.
void TTransactionEditorForm::StoreAppointment() {
    // When nothing changed since the last write, nothing is written again.
    if (storageEvent_ && !Modified() && SourceEvent() == storageEvent_)
        return;
    TcxSchedulerEventEditorForm::StoreAppointment();
    // Later writes go into the same storage appointment; what its handlers
    // gave it (the id the service gave a new appointment) comes back into
    // the copy, so the next write changes that appointment rather than add
    // another.
    storageEvent_ = SourceEvent();
    if (storageEvent_) {
        // The custom values go into Event() first because work_ is then assigned from it. In this
        // way an id given by the storage reaches the copy, and IsNewAppointment answers false from
        // then on.
        Event().CustomValues = storageEvent_->Data().CustomValues;
        const QSignalBlocker quiet(this);
        work_->Assign(Event());
    }
}

// Takes the present state as the starting point: the times now shown become what TimesEdited
// compares with, and bay edits are forgotten. Call it after a successful save or load; calling it
// earlier would hide pending changes from the checks.
void TTransactionEditorForm::ResetModified() {
    TcxSchedulerEventEditorForm::ResetModified();
    baysEdited_ = false;
    shownTimes_.Start = ToDateTime(deStart->date(), teStart->time());
    shownTimes_.Finish = ToDateTime(deEnd->date(), teEnd->time());
    shownTimes_.AllDay = cbAllDayEvent->isChecked();
    shownTimes_.Reminder = cbReminder->isChecked();
}

// Compares values instead of using the modified flag, so a start moved from 9:00 to 10:00 and back
// to 9:00 counts as unedited.
bool TTransactionEditorForm::TimesEdited() const {
    return ToDateTime(deStart->date(), teStart->time()) != shownTimes_.Start ||
           ToDateTime(deEnd->date(), teEnd->time()) != shownTimes_.Finish ||
           cbAllDayEvent->isChecked() != shownTimes_.AllDay || cbReminder->isChecked() != shownTimes_.Reminder;
}

// --- checks ------------------------------------------------------------------------

int TTransactionEditorForm::ShowDialog(TTaskDialog& dialog) { return dialog.Execute(); }

// An empty header passes, as an appointment may be saved without a document. Otherwise the
// customer is looked for before the line items, so when both are absent the message names the
// customer alone.
bool TTransactionEditorForm::CheckRequiredInformation() {
    if (!HasHeaderData())
        return true;
    std::string missing;
    // The frame needs no null test here: HasHeaderData is true just when there is one.
    if (transactionFrame_->CustomerPopupEdit()->Text().trimmed().isEmpty())
        missing = "a customer";
    else if (transactionFrame_->GetItemCount() == 0)
        missing = "a line item";
    else
        return true;
    TTaskDialogOptions options =
        DialogBase("MissingInformationDialog", "Required information", "Required information is missing",
                   Format(kMissingInformation, missing.c_str()));
    options.MainIcon = TTaskDialogIcon::Information;
    options.Buttons = {{"OK",
                        "I will either enter the missing information, or click Cancel to cancel this transaction.",
                        mrOk, true, true}};
    TTaskDialog dialog(options, this);
    ShowDialog(dialog);
    return false;
}

// Asks when an appointment of a work order, or one without a transaction frame, has no installers.
// A false result means the user wants to add them now; the caller has to stop, as the installation
// page has been opened.
bool TTransactionEditorForm::ConfirmInstallers() {
    if (transactionFrame_ && !TypeIs("Work Order"))
        return true;
    if (!appointmentCheckbox_->isChecked())
        return true;
    if (jobFrame_->InstallerSelect()->HasInstallers())
        return true;
    if (Remembered("AssociateInstallers"))
        return true;
    const std::string term = kTechniciansTerm;
    // "Technicians" becomes "Technician", which the text uses in the name of the Technician
    // History report.
    const std::string single = TitleCase(Singularize(term));
    TTaskDialogOptions options = DialogBase(
        "InstallersDialog", term, "Associated " + Lower(term),
        Format("You have not associated any %s with this appointment. This can be done on the %s Details tab. Without "
               "%s associated, this appointment will not be reflected on the %s History report.",
               Lower(term).c_str(), TitleCase(kInstallationTerm).c_str(), Lower(term).c_str(), single.c_str()));
    options.Buttons = {{"Associate " + TitleCase(term) + " Now",
                        "I would like to associate " + Lower(term) + " with my appointment now.", mrYes, true, false},
                       {"Do not associate",
                        "I understand that this appointment will not be reflected in the " + single +
                            " History report. I do not wish to associate " + Lower(term) + " at this time.",
                        mrNo, false, true}};
    options.VerificationText = "Do not show this prompt again.";
    TTaskDialog dialog(options, this);
    const int result = ShowDialog(dialog);
    if (result == mrYes) {
        ActivateVehicleSheet();
        return false;
    }
    // The tick is kept just with the answer that goes on without installers, because a remembered
    // choice makes this check pass without asking.
    if (result == mrNo && dialog.VerificationChecked())
        Remember("AssociateInstallers");
    return true;
}

bool TTransactionEditorForm::ConfirmAnotherInvoice() {
    if (!transactionFrame_)
        return true;
    // Without SchedulingData no linked job can be looked up, and the check passes.
    const hvScheduledInstall5* linked =
        SchedulingData ? SchedulingData->GetScheduledInstallForTransaction(transactionFrame_->CurrentTxnId(), true)
                       : nullptr;
    if (!linked)
        return true;
    auto* transactions = const_cast<hvScheduledInstall5*>(linked)->GetLinkedTransactions();
    bool hasInvoice = false;
    // One invoice among the job's linked transactions is enough. Null entries are passed over.
    for (int i = 0; i < transactions->Count(); ++i)
        hasInvoice =
            hasInvoice || (transactions->GetItems(i) && transactions->GetItems(i)->TransactionType == ttInvoice);
    if (!hasInvoice || Remembered("HasInvoice"))
        return true;
    TTaskDialogOptions options =
        DialogBase("HasInvoiceDialog", "Invoice exists", "An invoice already exists",
                   "An invoice already exists for this transaction. Are you sure you want to create another invoice?");
    options.ExpandedText = "One legitimate reason to create multiple invoices may be to take partial payments.";
    options.ExpandButtonCaption = "More information";
    options.CollapseButtonCaption = "Less information";
    options.Buttons = {{"Yes, create an invoice",
                        "I understand that there is already an invoice for this transaction, and want to create "
                        "another invoice.",
                        mrYes, false, false},
                       // Enter answers No: a second invoice is made only by choosing it.
                       {"No",
                        "Do not create an invoice. The existing invoice can be found via the Browse Transactions "
                        "screen.",
                        mrNo, true, true}};
    options.VerificationText = "Do not show this prompt again.";
    TTaskDialog dialog(options, this);
    const int result = ShowDialog(dialog);
    // Remembered with Yes alone, since the stored choice stands for "go on"; after No the question
    // comes again next time.
    if (result == mrYes && dialog.VerificationChecked())
        Remember("HasInvoice");
    return result != mrNo;
}

// Refuses a new invoice when a linked one has the same total as the balance shown and nothing left
// to pay. The scheduling option InvoicePaidWorkOrders switches the check off.
bool TTransactionEditorForm::CheckPaidInvoice() {
    if (!transactionFrame_)
        return true;
    const TWaitScope wait;
    if (!SchedulingData || SchedulingData->GetSchedulingOptions().InvoicePaidWorkOrders)
        return true;
    const hvScheduledInstall5* linked =
        SchedulingData->GetScheduledInstallForTransaction(transactionFrame_->CurrentTxnId(), false);
    if (!linked)
        return true;
    // The balance comes in whole cents from the header's totals.
    const std::int64_t raw = transactionFrame_->GetBalanceDue().Value;
    // The amount has two more decimal places than cents, so dividing by 100 gives cents. Half a
    // cent rounds away from zero: 1234550 gives 12346. Integer division cuts towards zero, so a
    // negative amount is turned positive first: -1234550 gives -12346, where adding 50 directly
    // would give -12345.
    const std::int64_t balanceCents = raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
    auto* transactions = const_cast<hvScheduledInstall5*>(linked)->GetLinkedTransactions();
    for (int i = 0; i < transactions->Count(); ++i) {
        const hvLinkedTransaction* link = transactions->GetItems(i);
        if (!link || link->TransactionType != ttInvoice)
            continue;
        // Reads the invoice over the accounting connection, once per linked invoice, so links of
        // other types are skipped before this call.
        const TTransactionDocument invoice = ReadTransactionDocument(DeskAccounting()->GetConnectionString(),
                                                                     TTransactionKind::Invoice, link->TransactionId);
        // Whole cents on both sides: the document's totals are cents already.
        if (invoice.SubtotalCents + invoice.SalesTaxTotalCents != balanceCents || invoice.BalanceRemainingCents != 0)
            continue;
        TTaskDialogOptions options = DialogBase(
            "IsPaidDialog", "Invoice paid", "A fully paid invoice exists",
            "An invoice containing all items for this work order has already been created and fully paid for. A new "
            "invoice cannot be created.");
        options.MainIcon = TTaskDialogIcon::Warning;
        options.ExpandedText = "This restriction can be lifted in the Scheduling Options. However, doing so may open "
                               "your business to theft.";
        options.Buttons = {{"Cancel",
                            "I understand that this transaction has a fully paid invoice for all items, and I cannot "
                            "create further invoices from this work order.",
                            mrOk, true, true}};
        TTaskDialog dialog(options, this);
        ShowDialog(dialog);
        return false;
    }
    return true;
}

// Two checks before a save: moved times of an appointment that may be invoiced already, and
// changed bays whose installers may need adjusting. False stops the caller.
bool TTransactionEditorForm::ConfirmScheduleChanges() {
    if (TimesEdited() && SchedulingData) {
        // The question looks at the appointment as it would be stored.
        TSchedulerEventData moved = work_->Data();
        moved.AllDay = cbAllDayEvent->isChecked();
        // An all-day appointment runs from midnight to the midnight after its last day: 4 March to
        // 4 March is stored as 4 March 0:00 to 5 March 0:00. Adding 1 to a TDateTime adds a day.
        moved.Start = ToDateTime(deStart->date(), moved.AllDay ? QTime(0, 0) : teStart->time());
        moved.Finish = moved.AllDay ? ToDateTime(deEnd->date()) + 1 : ToDateTime(deEnd->date(), teEnd->time());
        // The copy takes the new times before the question because ConfirmRescheduleInvoiced reads
        // them from it.
        work_->Assign(moved);
        if (!SchedulingData->ConfirmRescheduleInvoiced(*work_))
            return false;
    }
    // For a new appointment BaysChanged has already passed the ticked bays to the installer list,
    // so the bay check concerns stored appointments.
    if (IsNewAppointment())
        return true;
    if (baysEdited_ && SchedulingData && !SchedulingData->SkipInstallerAdjustment()) {
        ActivateVehicleSheet();
        return false;
    }
    return true;
}

// An absent install id reads as 0. The first store brings the id back into work_, and the
// appointment stops being new while the window is still open.
bool TTransactionEditorForm::IsNewAppointment() const { return work_->CustomInteger(kInstallIdField, 0) == 0; }

// --- saving ------------------------------------------------------------------------

namespace {

// The editor's writes: the header's, with the appointment stored into the
// calendar storage (whose handler stores it on the scheduling service and
// runs the memo step of its work order, unless documentWritesMemo: the
// document saved is that work order and carries its memo).
class TEditorDeskWrites : public TScheduledTransactionFrame::TDeskWrites {
public:
    // The two callbacks carry the form's part of a store, so this class needs no access to the
    // form. They capture the form, so an object of this class must not outlive the method that
    // makes it.
    TEditorDeskWrites(TScheduledTransactionFrame* frame, TSchedulerEvent& work, bool documentWritesMemo,
                      std::function<void()> takeWorkFields, std::function<void()> commit)
        : TDeskWrites(frame, &work), documentWritesMemo_(documentWritesMemo),
          takeWorkFields_(std::move(takeWorkFields)), commit_(std::move(commit)) {}

    // The base class writes its fields into the work appointment first; Commit then carries them
    // on. LinkAppointment keeps the same order.
    void StoreAppointment(const std::optional<std::string>& customerId) override {
        TDeskWrites::StoreAppointment(customerId);
        Commit();
    }
    void LinkAppointment(const std::string& workOrderId) override {
        TDeskWrites::LinkAppointment(workOrderId);
        Commit();
    }

private:
    void Commit() {
        // Must come first: commit_ stores Event(), not the work appointment, so without this step
        // the fields just written would not be stored.
        takeWorkFields_();
        // Lives until commit_ returns, so the storage handlers that run during the store can see
        // who writes the memo.
        const TSchedulingData::TDeskSaveScope deskSave(SchedulingData, documentWritesMemo_);
        commit_();
    }

    bool documentWritesMemo_;
    std::function<void()> takeWorkFields_;
    std::function<void()> commit_;
};

} // namespace

// The one path for saving: it puts the frames' content into work_, asks the remaining questions,
// runs the save and shows its outcome. It does not reset the modified state; a caller does that
// after a saved outcome. Pass reload as true when the window stays open afterwards.
TDeskSaveOutcome TTransactionEditorForm::SaveEditorContent(bool reload) {
    const bool appointment = appointmentCheckbox_->isChecked();
    // Written before the request is built, since SaveRequest takes work_. EditWork groups the
    // changes and copies the custom fields into Event().
    EditWork([&] {
        work_->SetCustomFieldValue(kEventScheduledField, appointment);
        jobFrame_->SaveToEvent(*work_);
    });
    TDeskSaveRequest request;
    // No document is sent without a frame or while its page is hidden, which ShowAppointment does
    // for a work order that was not found.
    if (configured_ && transactionFrame_ && WorkOrderSheetVisible()) {
        request = transactionFrame_->SaveRequest(work_);
        transactionFrame_->AskAddressUpdate(request);
    } else
        request.Document = false;
    // A locked appointment is never stored; the save path refuses the
    // document of such a login all the same.
    request.Appointment = appointment && !Locked();
    // Asked before anything is written: Yes sends the schedule as the memo
    // with the work order, once; No leaves the memo as it is.
    if (request.Document && request.Appointment && transactionFrame_->AsksScheduleMemo(work_))
        request.MemoFromSchedule =
            MessageDlg(kUpdateMemoQuestion, TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) == mrYes;
    // transactionFrame_ may be null here; the request then has no document and the save concerns
    // the appointment.
    TEditorDeskWrites writes(
        transactionFrame_, *work_, DocumentWritesMemo(request), [this] { TakeWorkFields(); },
        [this] { CommitAppointment(); });
    // A named variable because the save works through a pointer to it; it has to last until Save
    // returns.
    TPendingDocumentAdds pending = PendingAdds();
    const TDeskSaveOutcome outcome = TAppointmentSaving(writes, &pending).Save(request);
    // The modified state and the input stay as they are, so the user can correct something and
    // save again.
    if (!outcome.Saved()) {
        ReportRefusedSave(outcome);
        return outcome;
    }
    // Once an appointment has been saved with the document the box is no longer offered. The flag
    // keeps SetAppointmentMode from showing the panel again.
    if (appointment) {
        associateLocked_ = true;
        associatePanel_->hide();
    }
    if (transactionFrame_)
        transactionFrame_->ShowSaved(outcome, reload);
    // Saved, its number shown; the link follows later.
    if (!outcome.Notice.empty())
        MessageDlg(outcome.Notice, TMsgDlgType::mtWarning, tcbOk, this);
    return outcome;
}

bool TTransactionEditorForm::DocumentWritesMemo(const TDeskSaveRequest& request) {
    // A work order saved with its appointment carries the memo (the schedule,
    // or the one typed when the shop keeps memos apart); an estimate or an
    // invoice leaves the memo of the work order the appointment links to the
    // appointment's store.
    return request.Document && request.Kind == TTransactionKind::WorkOrder;
}

TPendingDocumentAdds TTransactionEditorForm::PendingAdds() const {
    return SchedulingData ? SchedulingData->PendingDocumentAdds() : TPendingDocumentAdds();
}

// Finishes a save that ended after its work order was added but before the appointment was linked
// to it. New appointments are left out, and a locked editor must not write. ShowAppointment calls
// this before the frame loads.
void TTransactionEditorForm::LinkPendingWorkOrder() {
    if (IsNewAppointment() || Locked())
        return;
    // The work order an ended save added carries the memo it was saved with.
    TEditorDeskWrites writes(
        transactionFrame_, *work_, true, [this] { TakeWorkFields(); }, [this] { CommitAppointment(); });
    TPendingDocumentAdds pending = PendingAdds();
    const TPendingLinkOutcome outcome =
        TAppointmentSaving(writes, &pending).LinkPendingWorkOrder(work_->CustomText(kWorkOrderIdField));
    // Just the unknown result is reported; the others pass in silence and loading goes on.
    if (outcome.Result == TPendingLinkResult::Unknown)
        MessageDlg(outcome.Message, TMsgDlgType::mtWarning, tcbOk, this);
}

// Chooses between three replies: offer to open the document the source already has, offer to
// create an unknown customer, or show the message alone.
void TTransactionEditorForm::ReportRefusedSave(const TDeskSaveOutcome& outcome) {
    if (outcome.AlreadyLinked && !outcome.AlreadyLinked->TxnId.empty() && SchedulingModule()) {
        // The document the source has is named; the shop may open it.
        if (MessageDlg(outcome.Message + " Would you like to open it?", TMsgDlgType::mtConfirmation, tcbYes | tcbNo,
                       this) == mrYes)
            OpenLinkedDocument(*outcome.AlreadyLinked);
        return;
    }
    // Creating the customer needs three things: the save failed for that reason, a name is typed,
    // and the signed-in user may create customers. The save is not repeated afterwards; the user
    // starts it again.
    if (outcome.Result != TDeskSaveResult::UnknownCustomer || !transactionFrame_ ||
        transactionFrame_->CustomerPopupEdit()->Text().trimmed().isEmpty() ||
        !SignedInMayRun(TDeskCommand::NewCustomer)) {
        MessageDlg(outcome.Message, TMsgDlgType::mtWarning, tcbOk, this);
        return;
    }
    // The typed name is nobody's: the shop may make it a customer, who is
    // then the one the header shows.
    if (MessageDlg(outcome.Message + " Would you like to create this customer?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) == mrYes)
        transactionFrame_->CustomerSelect()->NewCustomer(S(transactionFrame_->CustomerPopupEdit()->Text().trimmed()));
}

void TTransactionEditorForm::OpenLinkedDocument(const TLinkedDocument& linked) {
    ISchedulingModule* module = SchedulingModule();
    if (!module)
        return;
    switch (linked.Kind) {
    case TTransactionKind::Invoice:
        module->EditInvoice(linked.TxnId);
        break;
    case TTransactionKind::WorkOrder:
        module->EditWorkOrder(linked.TxnId);
        break;
    case TTransactionKind::Estimate:
        module->EditEstimate(linked.TxnId);
        break;
    }
}

// Brackets a change of work_ so that EndEditing follows BeginEditing even when the change throws.
// The custom fields are taken over in that case too, which keeps Event() and work_ alike, and the
// exception then goes on.
void TTransactionEditorForm::EditWork(const std::function<void()>& edit) {
    work_->BeginEditing();
    try {
        edit();
    } catch (...) {
        work_->EndEditing();
        TakeWorkFields();
        throw;
    }
    work_->EndEditing();
    TakeWorkFields();
}

// Saves while the window stays open, as before printing, payments or a conversion. It passes true
// so the frame reloads what was stored, and the modified state is reset just after success.
bool TTransactionEditorForm::SaveAll() {
    if (!SaveEditorContent(true).Saved())
        return false;
    ResetModified();
    return true;
}

// Runs the checks, saves if there is something to save, and closes. The checks are joined with ||,
// so the first one that refuses ends the call and the later questions are not asked.
void TTransactionEditorForm::OkActionExecute() {
    if (!ConfirmInstallers() || !CheckRequiredInformation() || !ConfirmScheduleChanges())
        return;
    // The appointment may be stored before the window closes: its times are
    // checked first.
    if (appointmentCheckbox_->isChecked() && !ValidateTimes())
        return;
    // Tells CloseQuery that OK is closing the window, so it does not ask about saving. A refusal
    // or an exception below has to set it back, or a later close would skip the question.
    saving_ = true;
    // A new appointment is stored by OK whether or not anything was typed,
    // through the same save as any other.
    if (Modified() || (appointmentCheckbox_->isChecked() && IsNewAppointment())) {
        try {
            // A refused save leaves the window open with the input.
            if (!SaveEditorContent(false).Saved()) {
                saving_ = false;
                return;
            }
        } catch (...) {
            // The window stays open with the input, and closing still asks.
            saving_ = false;
            throw;
        }
        // What was saved is not stored a second time when the window closes.
        ResetModified();
    }
    // Without an appointment the window closes with Rejected even though the document has been
    // saved. Callers must not read Rejected as "nothing was written".
    done(appointmentCheckbox_->isChecked() ? QDialog::Accepted : QDialog::Rejected);
}

// Decides whether the window may close. result is passed by reference because a save made here
// changes what the window closes with.
bool TTransactionEditorForm::CloseQuery(int& result) {
    // With the payments page in front its own question comes first, and Cancel there keeps the
    // window open.
    if (clientStack_->currentWidget() == applyPayments_ && applyPayments_->ConfirmSave() == mrCancel)
        return false;
    // No question while OK is saving, when nothing has changed, for mrIgnore, or while OK is
    // disabled, as nothing could be saved then.
    if (saving_ || !Modified() || result == mrIgnore || !okAction_->isEnabled())
        return true;
    bool allowed = false;
    if (result == kAbortResult) {
        allowed = MessageDlg("This item has been changed. Are you sure you want to delete it?", TMsgDlgType::mtWarning,
                             tcbYes | tcbNo, this) == mrYes;
    } else {
        TTaskDialogOptions options = DialogBase("SaveDialog", "Save Changes", "Save Changes to Transaction",
                                                "The details of the currently selected transaction have changed.");
        options.Buttons = {
            {"Save", "Save the changes to the current transaction and then close this window.", mrYes, true, false},
            {"Don't Save", "Don't save the changes to the current transaction but still close this window.", mrNo,
             false, false},
            {"Cancel", "Don't save changes and don't close this window.", mrCancel, false, true}};
        TTaskDialog dialog(options, this);
        const int answer = ShowDialog(dialog);
        if (answer == mrNo) {
            allowed = true;
        } else if (answer == mrYes && ConfirmInstallers() && CheckRequiredInformation() && ConfirmScheduleChanges() &&
                   (!appointmentCheckbox_->isChecked() || ValidateTimes()) && SaveEditorContent(false).Saved()) {
            ResetModified();
            // The close began as a cancel; after the save it ends with the result OK would have
            // given.
            result = appointmentCheckbox_->isChecked() ? QDialog::Accepted : QDialog::Rejected;
            allowed = true;
        }
    }
    if (!allowed)
        saving_ = false;
    return allowed;
}

// QDialog's accept and reject both end here, and Escape and the close box arrive through reject,
// so this one place guards the ways of closing. If CloseQuery throws, allowed stays false and the
// window stays open.
void TTransactionEditorForm::done(int result) {
    bool allowed = false;
    RunGuarded([&] { allowed = CloseQuery(result); });
    if (!allowed) {
        saving_ = false;
        return;
    }
    if (result == QDialog::Accepted)
        saving_ = true;
    // The base refuses OK for invalid times without closing.
    setResult(-1);
    TcxSchedulerEventEditorForm::done(result);
    // A finished close sets the result passed in, and -1 is not among the results used here. If it
    // is still -1 the base has refused, and the next attempt has to ask again.
    if (this->result() == -1) {
        saving_ = false;
        return;
    }
    // Posted for a cancelled window as well, since a Rejected result can follow a save made
    // earlier or by OK without an appointment.
    PostShellMessage(WM_REFRESHSCHEDULERSTORAGE);
}

// --- other handlers ----------------------------------------------------------------

void TTransactionEditorForm::FormActivate() {
    SetRecurrenceButtonVisible(false);
    // The base's location field serves as the description here, so its label is renamed; the form
    // layout finds the label that belongs to the edit.
    if (auto* form = qobject_cast<QFormLayout*>(findChild<QWidget*>(QStringLiteral("pnlCaption"))->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(teLocation)))
            label->setText(QStringLiteral("&Description:"));
    if (auto* label = pnlResources->findChild<QLabel*>())
        label->setText(Q(ProperCase(Pluralize("Install bay")) + ":"));
    setWindowTitle(QStringLiteral("Transaction Information"));
    // A new appointment that brought default installers is stored by OK
    // even when nothing is typed.
    if (!Modified() && IsNewAppointment() && jobFrame_->InstallerSelect()->HasInstallers())
        OnChanged();
    UpdateActions();
}

// Keeps the installers of a new appointment in step with the ticked bays. For a stored one
// ConfirmScheduleChanges deals with changed bays at saving.
void TTransactionEditorForm::BaysChanged() {
    if (!IsNewAppointment())
        return;
    std::vector<std::int32_t> ids;
    const auto& resources = GetStorage().Resources();
    for (int row = 0; row < cbResources->count(); ++row) {
        QListWidgetItem* item = cbResources->item(row);
        // The row carries an index into the storage's resources, not a resource id. Ticked rows
        // with the indexes 0 and 2, over resources with the ids 11, 12 and 15, give 11 and 15; an
        // index out of range is skipped.
        const int index = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked && index >= 0 && index < static_cast<int>(resources.size()))
            ids.push_back(resources[index].Id);
    }
    {
        const QSignalBlocker quiet(this);
        // Has to come before AddEventBayInstallers, which reads the bays from work_.
        work_->SetResourceIds(ids);
    }
    jobFrame_->InstallerSelect()->AddEventBayInstallers(*work_);
}

void TTransactionEditorForm::CustomerPopupOpened() {
    transactionFrame_->CustomerPopupEditPropertiesPopup();
    // Kept for CustomerPopupCloseUp, which acts when the id differs from this one.
    popupCustomerId_ = transactionFrame_->GetCustomerId();
}

void TTransactionEditorForm::CustomerPopupCloseUp() {
    const std::string id = transactionFrame_->GetCustomerId();
    // The job page reloads its vehicle for a different customer alone, so an edit of the field
    // that leaves the customer the same does not touch it.
    if (id != popupCustomerId_) {
        popupCustomerId_ = id;
        jobFrame_->LoadCustomerVehicle(id);
    }
}

// Runs the frame's search in place of the frame's own connection and compares the customer before
// and after, so the vehicle follows a newly found customer.
void TTransactionEditorForm::SearchButtonClick() {
    const std::string before = transactionFrame_->GetCustomerId();
    transactionFrame_->SearchWorkOrder();
    const std::string after = transactionFrame_->GetCustomerId();
    if (after != before)
        jobFrame_->LoadCustomerVehicle(after);
}

void TTransactionEditorForm::HelpButtonClick() {
    // The help topic comes from the current page, or from the transaction frame when its page is
    // in front. 0 stands for a page without a topic, and the window's own is used then.
    int context = WidgetHelpContext(*this);
    if (QWidget* page = pageControl_->currentWidget())
        context = page == workOrderSheet_ && transactionFrame_ ? WidgetHelpContext(*transactionFrame_)
                                                               : WidgetHelpContext(*page);
    if (context == 0)
        context = WidgetHelpContext(*this);
    ShowHelpContext(context);
}

void TTransactionEditorForm::DeleteButtonClick() {
    if (MessageDlg("Are you sure you would like to delete the current event?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) == mrYes)
        done(kAbortResult);
}

bool TTransactionEditorForm::eventFilter(QObject* watched, QEvent* event) {
    // While a long call runs the window is disabled: a button press beeps.
    if (event->type() == QEvent::MouseButtonPress && !isEnabled()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            QApplication::beep();
            // Returning true ends the event here, so the press reaches no control.
            return true;
        }
    }
    return TcxSchedulerEventEditorForm::eventFilter(watched, event);
}

// --- actions -----------------------------------------------------------------------

int TTransactionEditorForm::AskSaveBeforeCreate(const std::string& currentType, const std::string& newType) {
    // For a work order with its appointment ticked the texts say "work order and appointment",
    // since the save stores both.
    std::string current = Lower(currentType);
    if (SameTextAscii(currentType, "Work Order") && appointmentCheckbox_->isChecked())
        current += " and appointment";
    TTaskDialogOptions options = DialogBase(
        "CreateTransactionDialog", "Save " + currentType, "Save " + currentType + " and create a new " + newType,
        Format("Changes to the current %s must be saved before a new %s can be created.", current.c_str(),
               Lower(newType).c_str()));
    options.Buttons = {{"Save",
                        Format("Save changes to the current %s and create a new %s based on this %s.", current.c_str(),
                               Lower(newType).c_str(), Lower(currentType).c_str()),
                        mrYes, true, false},
                       {"Don't Save",
                        Format("Do not save any changes to this %s and do not create a new %s.",
                               Lower(currentType).c_str(), Lower(newType).c_str()),
                        mrNo, false, true}};
    TTaskDialog dialog(options, this);
    return ShowDialog(dialog);
}

// Turns the shown document into a new one of the other kind. The save comes first because it still
// has to write the old kind; if it is refused, the shown document stays as it is and false comes
// back.
bool TTransactionEditorForm::ConvertShown(bool toInvoice) {
    // The shown document is saved first, through the one save path.
    if (Modified() && !SaveAll())
        return false;
    if (toInvoice)
        transactionFrame_->ConvertToInvoice();
    else
        transactionFrame_->ConvertToWorkOrder();
    // The new document is not saved yet.
    OnChanged();
    return true;
}

bool TTransactionEditorForm::CreateInvoiceFromEstimate() {
    if (Modified() && AskSaveBeforeCreate(TypeText(), "Invoice") != mrYes)
        return false;
    // Asked even when nothing was modified, as the new document is built from what the header
    // shows.
    if (!CheckRequiredInformation())
        return false;
    return ConvertShown(true);
}

bool TTransactionEditorForm::CreateInvoiceFromWorkOrder() {
    if (Modified() && AskSaveBeforeCreate(TypeText(), "Invoice") != mrYes)
        return false;
    if (!CheckRequiredInformation())
        return false;
    if (!ConvertShown(true))
        return false;
    // Needed apart from SaveEditorContent, which sets the same pair just when it saves: an
    // unmodified work order is converted without a save.
    if (appointmentCheckbox_->isChecked()) {
        associateLocked_ = true;
        associatePanel_->hide();
    }
    return true;
}

void TTransactionEditorForm::CreateInvoiceActionExecute() {
    if (!transactionFrame_)
        return;
    // The refusal for a paid invoice comes before the question about a second one, so the user is
    // not asked about something that would then be refused.
    if (!CheckPaidInvoice() || !ConfirmAnotherInvoice() || !ConfirmScheduleChanges())
        return;
    if (TypeIs("Estimate")) {
        if (!CreateInvoiceFromEstimate())
            return;
    } else if (!ConfirmInstallers() || !CreateInvoiceFromWorkOrder()) {
        return;
    }
    // ApplyType may take the tab bar away afterwards, and the user could then not get back to this
    // page from another one.
    pageControl_->setCurrentWidget(workOrderSheet_);
    transactionFrame_->SetSearchPanelVisible(false);
    ApplyType();
}

void TTransactionEditorForm::CreateWorkOrderActionExecute() {
    if (!transactionFrame_)
        return;
    if (Modified() && AskSaveBeforeCreate(TypeText(), "Work Order") != mrYes)
        return;
    if (!CheckRequiredInformation() || !ConvertShown(false))
        return;
    ApplyType();
    // Comes after ApplyType, which sets the tab bar from the type box; a work order needs the
    // appointment and installation pages within reach.
    SetPageTabsVisible(true);
}

// Returns true when the document has been saved and may be printed. A refused question, check or
// save returns false, and Print then does nothing.
bool TTransactionEditorForm::AskSaveBeforePrint() {
    const std::string type = TypeText();
    const std::string lower = Lower(type);
    TTaskDialogOptions options = DialogBase(
        "PrintTransactionDialog", "Save " + type, Format("Save %s and print", type.c_str()),
        Format("Changes to the current %s must be saved before the %s can be printed.", lower.c_str(), lower.c_str()));
    options.Buttons = {
        {"Save", Format("Save changes to the current %s and print the %s.", lower.c_str(), lower.c_str()), mrYes, true,
         false},
        {"Don't Save",
         Format("Do not save any changes to this %s and do not print the %s.", lower.c_str(), lower.c_str()), mrNo,
         false, true}};
    TTaskDialog dialog(options, this);
    if (ShowDialog(dialog) != mrYes)
        return false;
    if (!ConfirmInstallers() || !CheckRequiredInformation() || !ConfirmScheduleChanges())
        return false;
    const TWaitScope wait;
    return SaveAll();
}

void TTransactionEditorForm::Print(bool preview) {
    if (!transactionFrame_)
        return;
    // A read-only editor prints the stored document as it is.
    if (Modified() && !Locked() && !AskSaveBeforePrint())
        return;
    // Read after the save, which can give a new document its id. Taken earlier, the id could still
    // be empty.
    const std::string txnId = transactionFrame_->CurrentTxnId();
    if (TypeIs("Estimate")) {
        TEstimatePrintForm form;
        form.PrintEstimate(txnId, work_, preview);
    } else if (TypeIs("Work Order")) {
        TWorkOrderPrintForm form;
        form.PrintWorkOrder(txnId, work_, preview);
    } else {
        TInvoicePrintForm form;
        // An invoice also receives the payments held by the payments frame, so those taken in this
        // window can appear on it.
        form.PrintInvoice(txnId, work_, preview, &applyPayments_->ReceivedPayments());
    }
}

void TTransactionEditorForm::PrintActionExecute() { Print(true); }

void TTransactionEditorForm::QuickPrintActionExecute() { Print(false); }

bool TTransactionEditorForm::AskSaveBeforePayments() {
    TTaskDialogOptions options = DialogBase("PaymentsDialog", "Save Invoice", "Save Invoice and receive payments",
                                            "Changes to the current invoice must be saved before payments may be "
                                            "recevied.");
    options.Buttons = {
        {"Save", "Save changes to the current invoice and receive payments.", mrYes, true, false},
        {"Don't Save", "Do not save any changes to this invoice and do not receive payments.", mrNo, false, true}};
    TTaskDialog dialog(options, this);
    if (ShowDialog(dialog) != mrYes)
        return false;
    if (!CheckRequiredInformation() || !ConfirmScheduleChanges())
        return false;
    const TWaitScope wait;
    return SaveAll();
}

// Opens the payments page for the customer and invoice shown. Changes are saved first, and the
// payment frame is cleared before it is filled.
void TTransactionEditorForm::PaymentsActionExecute() {
    if (!transactionFrame_ || Locked())
        return;
    if (Modified() && !AskSaveBeforePayments())
        return;
    const TWaitScope wait;
    BeginLockUpdate();
    const struct TEnd {
        ~TEnd() { EndLockUpdate(); }
    } end;
    applyPayments_->ClearPayment();
    const QString customer = transactionFrame_->CustomerPopupEdit()->Text();
    applyPayments_->CustomerSelect()->ShowLetter(S(customer));
    applyPayments_->CustomerSelect()->SelectCustomerById(transactionFrame_->GetCustomerId());
    {
        // The frame's signals are held back while the text is emptied and set again, so the
        // customer is loaded once, by the explicit call below.
        const QSignalBlocker quiet(applyPayments_->CustomerPopupEdit());
        applyPayments_->CustomerPopupEdit()->SetText(QString());
        applyPayments_->CustomerPopupEdit()->SetText(customer);
    }
    ApplyPaymentsCustomerChanged();
    // Comes after the customer has been loaded, since the invoice has to be in the list before it
    // can be ticked.
    applyPayments_->TickInvoice(transactionFrame_->CurrentTxnId());
    clientStack_->setCurrentWidget(applyPayments_);
}

void TTransactionEditorForm::ApplyPaymentsCustomerChanged() {
    // Loading can take a while. The window is disabled meanwhile, and eventFilter answers presses
    // with a beep.
    const TDisabledScope disabled(this);
    const TWaitScope wait;
    applyPayments_->CustomerPopupEditPropertiesEditValueChanged();
}

// Goes back to the document page unless the question is cancelled. The refresh runs in both cases,
// as payments taken earlier may have changed the invoice.
void TTransactionEditorForm::CancelButtonClick() {
    if (applyPayments_->ConfirmSave() != mrCancel) {
        ResetModified();
        clientStack_->setCurrentWidget(mainHolderPanel_);
    }
    RefreshAfterPayments();
}

// Reloads the invoice if one of the received payments was applied to it. A document without an id
// has not been saved, so no payment can refer to it.
void TTransactionEditorForm::RefreshAfterPayments() {
    if (!transactionFrame_)
        return;
    const std::string txnId = transactionFrame_->CurrentTxnId();
    if (txnId.empty())
        return;
    TQBReceivedPaymentList& payments = applyPayments_->ReceivedPayments();
    for (int i = 0; i < payments.GetCount(); ++i) {
        const TQBInvoicePaymentList& applied = payments.GetItem(i)->AppliedTo;
        for (int j = 0; j < applied.GetCount(); ++j)
            if (SameTextAscii(applied.GetItem(j)->TxnID, txnId)) {
                // One match is enough. The modified state is reset because the reloaded values are
                // not edits of the user.
                transactionFrame_->RefreshTransaction();
                ResetModified();
                return;
            }
    }
}

// Lets the user pick a free block and writes it back into the date, time and bay controls. The bay
// that goes in is the first ticked one in list order, or -1 when none is ticked.
void TTransactionEditorForm::CheckScheduleActionExecute() {
    if (!SchedulingData)
        return;
    std::int32_t resourceId = -1;
    const auto& resources = GetStorage().Resources();
    for (int row = 0; row < cbResources->count(); ++row) {
        QListWidgetItem* item = cbResources->item(row);
        const int index = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked && index >= 0 && index < static_cast<int>(resources.size())) {
            resourceId = resources[index].Id;
            break;
        }
    }
    TDateTime start = ToDateTime(deStart->date(), teStart->time());
    TDateTime finish = ToDateTime(deEnd->date(), teEnd->time());
    // Start, finish and resourceId are both the suggestion passed in and the choice that comes
    // back, and nothing in the editor changes if the user cancels.
    if (!PickScheduleBlock(this, start, finish, resourceId))
        return;
    deStart->setDate(DateOf(start));
    teStart->setTime(TimeOf(start));
    deEnd->setDate(DateOf(finish));
    teEnd->setTime(TimeOf(finish));
    {
        // Blocked because the rows change one by one: the handler would otherwise run for
        // half-changed lists. Afterwards just the chosen bay is ticked, even if several were
        // before.
        const QSignalBlocker quiet(cbResources);
        for (int row = 0; row < cbResources->count(); ++row) {
            QListWidgetItem* item = cbResources->item(row);
            const int index = item->data(Qt::UserRole).toInt();
            const bool chosen =
                index >= 0 && index < static_cast<int>(resources.size()) && resources[index].Id == resourceId;
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The bay list counts as edited.
    QListWidgetItem* first = cbResources->count() > 0 ? cbResources->item(0) : nullptr;
    // Sent once by hand for the finished list. The handler does not look at the item it is given
    // and reads the whole list, so the first row will do.
    if (first)
        emit cbResources->itemChanged(first);
    OnChanged();
}

// --- the editor behind the launchers ---------------------------------------------------

namespace {

// The view launchers have of the editor. It owns the form, so the form lives as long as the
// adapter. Calls about the document do nothing without a transaction frame, and HasHeaderFrame
// tells a launcher so beforehand.
class TTransactionEditorAdapter : public ITransactionEditor {
public:
    TTransactionEditorAdapter(TSchedulerStorage& storage, TSchedulerEvent* source, const TSchedulerEventData& data,
                              QWidget* parent)
        : form_(storage, source, data, parent) {
        // Called when the form is completely built, because virtual calls made from a base
        // constructor would not reach the form's overrides.
        form_.Initialize();
    }

    bool HasHeaderFrame() const override { return form_.TransactionFrame() != nullptr; }
    void SetAppointmentMode(bool on) override { form_.SetAppointmentMode(on); }
    // The text has to be set in the frame first, as ApplyTransactionType reads the type from
    // there.
    void SetTransactionType(const std::string& typeText) override {
        if (auto* frame = form_.TransactionFrame())
            frame->SetTypeText(typeText);
        form_.ApplyTransactionType();
    }
    void SetSearchPanelVisible(bool visible) override {
        if (auto* frame = form_.TransactionFrame())
            frame->SetSearchPanelVisible(visible);
    }
    void SetWorkOrderOnly(bool on) override {
        if (auto* frame = form_.TransactionFrame())
            frame->SetWorkOrderOnly(on);
    }
    void SetTypeChangeable(bool changeable) override {
        if (auto* frame = form_.TransactionFrame())
            frame->SetTypeChangeable(changeable);
    }
    void PopulateFromEstimateId(const std::string& id) override {
        if (auto* frame = form_.TransactionFrame())
            frame->PopulateFromEstimateId(id);
    }
    void PopulateFromInvoiceId(const std::string& id) override {
        if (auto* frame = form_.TransactionFrame())
            frame->PopulateFromInvoiceId(id);
    }
    void PopulateFromWorkOrderId(const std::string& id) override {
        if (auto* frame = form_.TransactionFrame())
            frame->PopulateFromWorkOrderId(id);
    }
    void SetAppointmentChecked(bool checked) override {
        form_.AppointmentCheckbox()->setChecked(checked);
        // The box counts towards the state of OK, which is brought up to date here without waiting
        // for the timer.
        form_.UpdateActions();
    }
    void SetAppointmentCheckEnabled(bool enabled) override { form_.AppointmentCheckbox()->setEnabled(enabled); }
    void SetAssociatePanelVisible(bool visible) override { form_.AssociatePanel()->setVisible(visible); }
    void SetPageTabsVisible(bool visible) override { form_.SetPageTabsVisible(visible); }
    // The sales document can still be saved; the appointment is not stored.
    void SetAppointmentReadOnly(const std::string& reason) override { form_.LockEditor(reason); }
    void ApplyTransactionType() override { form_.ApplyTransactionType(); }
    void ResetModified() override { form_.ResetModified(); }
    // True stands for Accepted alone. A document saved without an appointment gives false, so
    // false does not mean that nothing was saved.
    bool ShowModal() override { return form_.ShowModal() == QDialog::Accepted; }

private:
    TTransactionEditorForm form_;
};

} // namespace

// Makes the calendar's labels match InstallCategoryNames. With 5 names and 11 labels, labels 0 to
// 4 are renamed and the one at index 5 is deleted six times, as the rest move up. With fewer
// labels than names, the surplus names are not used.
void SetDefaultLabels() {
    TEventLabels& labels = EventLabels();
    for (int i = 0; i < static_cast<int>(InstallCategoryNames.size()) && i < labels.Count(); ++i)
        labels.SetCaption(i, std::string(InstallCategoryNames[i]));
    while (labels.Count() > static_cast<int>(InstallCategoryNames.size()))
        labels.Delete(static_cast<int>(InstallCategoryNames.size()));
}

void InitializeTransactionEditor() {
    // Counts the calls so that registration and text changes happen on the first one; later calls
    // return at once.
    static int initializations = 0;
    if (initializations++ > 0)
        return;
    // The launcher receives the adapter in a unique_ptr, and the form goes with it when that is
    // released.
    RegisterTransactionEditorFactory(
        [](TSchedulerStorage& storage, TSchedulerEvent* source, const TSchedulerEventData& data, QWidget* parent) {
            return std::unique_ptr<ITransactionEditor>(
                std::make_unique<TTransactionEditorAdapter>(storage, source, data, parent));
        });
    ReplaceSchedulerText(TSchedulerTextId::NewEvent, "&New Appointment");
    ReplaceSchedulerText(TSchedulerTextId::NewAllDayEvent, "New All Day &Appointment");
    ReplaceSchedulerText(TSchedulerTextId::NewRecurringEvent, "New &Recurring Appointment");
    // The menu entry and the state's own name are separate texts, so both are replaced to keep the
    // wording alike.
    ReplaceSchedulerText(TSchedulerTextId::StateOutOfOfficeMenu, "Off Site");
    ReplaceSchedulerText(TSchedulerTextId::StateOutOfOffice, "Off Site");
    ReplaceSchedulerText(TSchedulerTextId::StateBusyMenu, "On Site");
    ReplaceSchedulerText(TSchedulerTextId::StateBusy, "On Site");
    SetDefaultLabels();
}

} // namespace torvane
