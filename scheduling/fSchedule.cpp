/*
 * Shows the appointment calendar with a search bar above it, and swaps the calendar for a grid of
 * hits when a search finds several. The search frame in use owns the results; SearchActionExecute
 * either jumps to a single hit or fills the grid, and GoToScheduledInstall leads from a hit back
 * to the calendar. Hooks on the calendar view keep the data module's installer list in step with
 * the appointment being dragged, sized or edited. Work and settings go through SchedulingData;
 * without it the page runs on a storage of its own.
 */
#include "fSchedule.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/ImageCellDelegate.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/SearchBox.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "scheduling/SchedulerViewSetUp.h"
#include "scheduling/calendar/BandPaintedScrollBar.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/calendar/SchedulerReportLink.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/ScheduleResultRow.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fScheduleCustomerSearch.h"
#include "scheduling/fScheduleSearchBase.h"
#include "scheduling/fScheduleSearchOptions.h"
#include "scheduling/fScheduleTextSearch.h"
#include "scheduling/fScheduleVinSearch.h"
#include "scheduling/fScheduleWorkOrderSearch.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// Application events start at QEvent::User, so the page's message number is added to it.
// InstallHooks posts this event and event() answers it.
const QEvent::Type kLoadVisibleMonthEvent =
    static_cast<QEvent::Type>(QEvent::User + TSchedulePage::kLoadVisibleMonthMessage);

constexpr const char* kWizardPrompt =
    "It looks as though QuickBooks is installed, but not setup for integration with the scheduler. Would you like "
    "to launch a wizard to guide you through setting up QuickBooks integration?";

// Null without the data module; the callers that can run in that state test for it.
TkbxSettings* Settings() { return SchedulingData ? SchedulingData->GetSettings() : nullptr; }

bool PackageConfigured() { return SchedulingData && SchedulingData->IsQuickBooksConfigured(); }

QString TimeText(TDateTime value) { return TimeOf(value).toString(QStringLiteral("h:mm AP")); }

} // namespace

// --- the result grid ---------------------------------------------------------

class TScheduleResultModel : public TRowListModel<TScheduleResultRow> {
public:
    // The values are column numbers, so their order must match the titles given to the base class
    // below: 24 names, 24 titles. ColumnCount stays last.
    enum TColumn {
        SubjectColumn,
        DescriptionColumn,
        BaysColumn,
        InstallersColumn,
        DateColumn,
        StartTimeColumn,
        EndTimeColumn,
        LabelColumn,
        StateColumn,
        AllDayColumn,
        ReminderColumn,
        ReminderTimeColumn,
        NotesColumn,
        VehicleMakeColumn,
        ModelColumn,
        YearColumn,
        BodyTypeColumn,
        TrimLevelColumn,
        ColorColumn,
        VINNumberColumn,
        OdometerColumn,
        LicenseColumn,
        VehicleNotesColumn,
        ChassisColumn,
        ColumnCount
    };

    explicit TScheduleResultModel(QObject* parent)
        : TRowListModel({"Subject",  "Description",  "Bays",     "Installers", "Date",          "Start Time",
                         "End Time", "Label",        "State",    "All Day",    "Reminder",      "Reminder Time",
                         "Notes",    "Vehicle Make", "Model",    "Year",       "Body Type",     "Trim Level",
                         "Color",    "VIN Number",   "Odometer", "License",    "Vehicle Notes", "Chassis"},
                        parent) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index))
            return {};
        const TScheduleResultRow& row = RowAt(index);
        if (role == kImageRole)
            return index.column() == SubjectColumn ? QVariant(TSchedulePage::kSubjectImage) : QVariant();
        // All Day and Reminder answer only to this role. For text they fall to the default branch
        // of the switch, so their cells hold a check box without words.
        if (role == Qt::CheckStateRole) {
            if (index.column() == AllDayColumn)
                return row.AllDay ? Qt::Checked : Qt::Unchecked;
            if (index.column() == ReminderColumn)
                return row.Reminder ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        // Display and edit roles share one answer. Date and Year come back as typed values, while
        // the two times are already formatted as text.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        auto text = [](const std::string& value) { return QString::fromStdString(value); };
        switch (index.column()) {
        case SubjectColumn:
            return text(row.Subject);
        case DescriptionColumn:
            return text(row.Description);
        case BaysColumn:
            return text(row.Bays);
        case InstallersColumn:
            return text(row.Installers);
        case DateColumn:
            return DateOf(row.Start);
        case StartTimeColumn:
            return TimeText(row.Start);
        case EndTimeColumn:
            return TimeText(row.End);
        case LabelColumn:
            return text(row.Label);
        case StateColumn:
            return text(row.State);
        case ReminderTimeColumn:
            return row.ReminderTime;
        case NotesColumn:
            return text(row.Notes);
        case VehicleMakeColumn:
            return text(row.VehicleMake);
        case ModelColumn:
            return text(row.Model);
        case YearColumn:
            return row.Year;
        case BodyTypeColumn:
            return text(row.BodyType);
        case TrimLevelColumn:
            return text(row.TrimLevel);
        case ColorColumn:
            return text(row.Color);
        case VINNumberColumn:
            return text(row.VINNumber);
        case OdometerColumn:
            return text(row.Odometer);
        case LicenseColumn:
            return text(row.License);
        case VehicleNotesColumn:
            return text(row.VehicleNotes);
        case ChassisColumn:
            return text(row.Chassis);
        default:
            return {};
        }
    }
};

// The Subject cell with its picture, and the VIN Number and Notes cells,
// with the last search's hits highlighted.
class TScheduleResultDelegate : public TImageCellDelegate {
public:
    explicit TScheduleResultDelegate(TGridView* grid) : TImageCellDelegate(grid, 0) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The index belongs to the view, whose rows and columns may be arranged differently from
        // the model's; the enum only fits the source column.
        const int column = Grid()->MapToSource(index).column();
        if (SearchText().empty() ||
            (column != TScheduleResultModel::VINNumberColumn && column != TScheduleResultModel::NotesColumn)) {
            TImageCellDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        // Fills the copy with the cell's own text, font and state, as the option passed in carries
        // only the general ones.
        initStyleOption(&item, index);
        PaintHighlightedCell(Grid(), *painter, item, SearchText());
    }
};

// --- the page ----------------------------------------------------------------

TSchedulePage::TSchedulePage(QWidget* owner) : TBasePage(owner) {
    setObjectName("SchedulePage");
    SetWidgetHelpContext(*this, kHelpContext);
    // The calendar view below needs a storage in any case. The custom fields are defined on it
    // too, as the page reads appointments through them.
    if (!SchedulingData) {
        ownStorage_ = std::make_unique<TSchedulerStorage>();
        TSchedulingData::DefineCustomFields(*ownStorage_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    searchPanel_ = new QWidget(this);
    searchPanel_->setObjectName("SearchPanel");
    auto* panel = new QHBoxLayout(searchPanel_);
    panel->setContentsMargins(4, kSearchFrameTop, 4, kSearchFrameTop);
    panel->setSpacing(4);
    // The stretch comes first and pushes the search frame and both buttons to the right edge.
    panel->addStretch();
    searchAction_ = new QAction("Search", this);
    searchAction_->setObjectName("SearchAction");
    searchAction_->setIcon(QIcon(MainWindowImage(TSearchBox::kSearchImage, 16)));
    searchButton_ = new QToolButton(searchPanel_);
    searchButton_->setObjectName("SearchButton");
    searchButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    searchButton_->setDefaultAction(searchAction_);
    advancedAction_ = new QAction("Advanced", this);
    advancedAction_->setObjectName("AdvancedAction");
    advancedAction_->setToolTip("Choose what to search by");
    advancedAction_->setCheckable(true);
    advancedAction_->setIcon(QIcon(MainWindowImage(kAdvancedImage, 16)));
    advancedButton_ = new QToolButton(searchPanel_);
    advancedButton_->setObjectName("AdvancedButton");
    advancedButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    advancedButton_->setDefaultAction(advancedAction_);
    panel->addWidget(searchButton_);
    panel->addWidget(advancedButton_);
    layout->addWidget(searchPanel_);
    // Listens to triggered, not toggled: HideSearchOptions unchecks the action from code, which
    // does not emit triggered and so does not come back here.
    connect(advancedAction_, &QAction::triggered, this, [this](bool checked) { AdvancedActionExecute(checked); });

    scheduler_ = new TSchedulerDayView(Storage(), this);
    scheduler_->setObjectName("Scheduler");
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    scheduler_->setFont(font);
    scheduler_->SetDays({Today()});
    schedulerScroll_ = new QScrollArea(this);
    schedulerScroll_->setObjectName("SchedulerScrollBox");
    // The calendar follows the box's width, while its height comes from the minimum that
    // FitSchedulerHeight sets.
    schedulerScroll_->setWidgetResizable(true);
    schedulerScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The day is taller than the page: a scroll bar shown only once the box
    // has laid out would come after the first paint and paint the bar again.
    schedulerScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    schedulerScroll_->setVerticalScrollBar(new TBandPaintedScrollBar(Qt::Vertical, schedulerScroll_));
    schedulerScroll_->setFrameShape(QFrame::NoFrame);
    schedulerScroll_->setWidget(scheduler_);
    layout->addWidget(schedulerScroll_, 1);

    // The new widget is null when nothing in the program has the focus, for example after a switch
    // to another program; the chooser then stays open. Moving between the chooser's own buttons
    // keeps it open as well.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The chooser closes when the focus leaves it.
        if (searchOptionsFrame_ && searchOptionsFrame_->isVisible() && now && !searchOptionsFrame_->isAncestorOf(now) &&
            now != searchOptionsFrame_)
            HideSearchOptions();
    });

    scheduleLink_ = std::make_unique<TSchedulerReportLink>("ScheduleLink", scheduler_);
    InstallHooks();
    // Needs the search panel, its action and both buttons, because making the frame also sets
    // their heights.
    GetSearchFrame();
    ShowCalendar();
}

// The kind chooser is made when Advanced is first pressed.
TScheduleSearchOptionsFrame* TSchedulePage::SearchOptionsFrame() {
    if (searchOptionsFrame_)
        return searchOptionsFrame_;
    // Whether the accounting package is configured is read once, when the chooser is made; later
    // calls return the same chooser.
    searchOptionsFrame_ = new TScheduleSearchOptionsFrame(PackageConfigured(), this);
    searchOptionsFrame_->hide();
    // Marks the kind already in use, so the chooser agrees with the search bar when it first
    // opens.
    if (searchFrame_)
        searchOptionsFrame_->SetKind(searchFrame_->Kind());
    connect(searchOptionsFrame_, &TScheduleSearchOptionsFrame::KindChosen, this,
            [this](TScheduleSearchKind kind) { RunGuarded([this, kind] { ChooseSearchKind(kind); }); });
    connect(searchOptionsFrame_, &TScheduleSearchOptionsFrame::CloseClicked, this, [this] { HideSearchOptions(); });
    return searchOptionsFrame_;
}

// The result grid is made when a search first shows results: the calendar's
// first paint needs none of it.
TGridView* TSchedulePage::SearchGrid() {
    // Until the first call searchGrid_, resultModel_ and resultDelegate_ are all null, so other
    // methods test the grid before they touch it.
    if (searchGrid_)
        return searchGrid_;
    searchGrid_ = new TGridView(this);
    searchGrid_->setObjectName("SearchGrid");
    resultModel_ = new TScheduleResultModel(this);
    searchGrid_->SetSourceModel(resultModel_);
    SetupGridView(searchGrid_, false);
    searchGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    searchGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    searchGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    searchGrid_->SetIncSearch(true);
    searchGrid_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The drawn cells; the others keep the grid's own (the preview line's).
    resultDelegate_ = new TScheduleResultDelegate(searchGrid_);
    // Notes gets the delegate although it is hidden below, so its hits are highlighted whenever
    // the column is shown.
    for (int column : {TScheduleResultModel::SubjectColumn, TScheduleResultModel::VINNumberColumn,
                       TScheduleResultModel::NotesColumn})
        searchGrid_->setItemDelegateForColumn(column, resultDelegate_);
    using M = TScheduleResultModel;
    // Hides 17 of the 24 columns. Subject, Description, Bays, Installers, Date, Start Time and VIN
    // Number are left out of this list.
    for (int column :
         {M::EndTimeColumn, M::LabelColumn, M::StateColumn, M::AllDayColumn, M::ReminderColumn, M::ReminderTimeColumn,
          M::NotesColumn, M::VehicleMakeColumn, M::ModelColumn, M::YearColumn, M::BodyTypeColumn, M::TrimLevelColumn,
          M::ColorColumn, M::OdometerColumn, M::LicenseColumn, M::VehicleNotesColumn, M::ChassisColumn})
        searchGrid_->setColumnHidden(column, true);
    searchGrid_->SetPreviewColumn(M::DescriptionColumn);
    searchGrid_->SetPreviewPainter(
        [this](QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected) {
            const std::string text = searchGrid_->PreviewText(index).toStdString();
            const QRect indented = rect.adjusted(2, 0, 0, 0);
            // After a search with text, the preview line marks the hits itself; otherwise it is
            // drawn plainly and cut with an ellipsis at the cell's right edge.
            if (!resultDelegate_->SearchText().empty()) {
                DrawHighlightedText(searchGrid_, painter, selected, indented, resultDelegate_->SearchText(), text);
                return;
            }
            painter.drawText(
                indented, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, indented.width()));
        });
    connect(searchGrid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        RunGuarded([this, index] {
            // Sorting moves rows in the view, so the index is mapped back first. ShowSearchResults
            // fills the model in result order, which makes source row 3 the same hit as Result(3).
            // The count test covers results that have shrunk since the grid was filled.
            const QModelIndex source = searchGrid_->MapToSource(index);
            TScheduleSearchBaseFrame* frame = GetSearchFrame();
            if (source.isValid() && source.row() < frame->GetResults().ResultCount())
                GoToScheduledInstall(frame->GetResults().Result(source.row()));
        });
    });
    // Starts hidden: ShowSearchResults shows it after the rows are in. It shares the layout with
    // the calendar's scroll box, and only one of the two is meant to be seen at a time.
    searchGrid_->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(searchGrid_, 1);
    return searchGrid_;
}

TSchedulePage::~TSchedulePage() {
    // The hooks reach the page; the view may outlive this body briefly.
    scheduler_->OnBeforeEditing = nullptr;
    scheduler_->OnBeforeDrag = nullptr;
    scheduler_->OnAfterDrag = nullptr;
    scheduler_->OnBeforeSizing = nullptr;
    scheduler_->OnAfterSizing = nullptr;
}

// Relies on the constructor having made ownStorage_ when there was no data module.
TSchedulerStorage& TSchedulePage::Storage() {
    return SchedulingData ? SchedulingData->SchedulerStorage() : *ownStorage_;
}

void TSchedulePage::InstallHooks() {
    // Remembers the appointment by id and not by pointer, so OnAfterDrag can look it up again. The
    // installers are copied now, while the event still describes the appointment before the move.
    scheduler_->OnBeforeDrag = [this](TSchedulerEvent& event, bool&) {
        draggedEvent_ = event.Id();
        if (SchedulingData)
            SchedulingData->SetCheckBaysChanged(true);
        CopyEventInstallers(event);
    };
    scheduler_->OnAfterDrag = [this](TSchedulerEvent& event, const TDropTarget&, bool& accept) {
        // The event handed over at the drop need not be the stored one, so the question is asked
        // about the stored appointment when the id still finds it, and about the given event
        // otherwise.
        TSchedulerEvent* dragged = Storage().FindEvent(draggedEvent_);
        // With the data module absent the drop is accepted without a question.
        accept = !SchedulingData || SchedulingData->ConfirmRescheduleInvoiced(dragged ? *dragged : event);
    };
    scheduler_->OnBeforeSizing = [this](TSchedulerEvent& event, bool&) { CopyEventInstallers(event); };
    scheduler_->OnAfterSizing = [](TSchedulerEvent& event, const TDropTarget&, bool& accept) {
        accept = !SchedulingData || SchedulingData->ConfirmRescheduleInvoiced(event);
    };
    // Undoes what an earlier drag left behind: the remembered id, the flag for changed bays and
    // the installer list. The list is filled again only for an appointment that has an install id.
    scheduler_->OnBeforeEditing = [this](TSchedulerEvent& event, bool inplace, bool& accept) {
        draggedEvent_ = 0;
        if (SchedulingData) {
            SchedulingData->SetCheckBaysChanged(false);
            SchedulingData->GetAppointmentInstallers().Clear();
        }
        if (HasInstallId(event))
            CopyEventInstallers(event);
        // For full editing the view is told not to go on, and the page opens its own editor.
        // Editing in place leaves accept as the view passed it.
        if (!inplace) {
            accept = false;
            OpenAppointmentEditor(event);
        }
    };
    // Sends the view's paint and context menu events through eventFilter.
    scheduler_->installEventFilter(this);
    // Posted and not called, so the view finishes its navigation before the month is loaded and
    // its appointments change.
    connect(scheduler_, &TSchedulerDayView::AppointmentNavigated, this,
            [this] { QCoreApplication::postEvent(this, new QEvent(kLoadVisibleMonthEvent)); });
    // ApplySettings also changes the number of bays shown; the flag keeps that from being written
    // back as if the user had chosen it.
    connect(scheduler_, &TSchedulerDayView::ResourcesPerPageChanged, this, [this](int count) {
        if (!applyingSettings_)
            WriteBaysPerPage(count);
    });
}

void TSchedulePage::WriteBaysPerPage(int count) {
    if (TkbxSettings* settings = Settings())
        settings->WriteInteger("BaysPerPage", count);
}

// Makes the data module's list match one appointment. The list is cleared first, so an event with
// no stored install leaves it empty and not with the installers of the event before.
void TSchedulePage::CopyEventInstallers(const TSchedulerEvent& event) {
    if (!SchedulingData)
        return;
    hvEmployeeArray& installers = SchedulingData->GetAppointmentInstallers();
    installers.Clear();
    if (hvScheduledInstall5* install = SchedulingData->FindScheduledInstall(event, false))
        installers.Assign(install->GetInstallers());
}

bool TSchedulePage::event(QEvent* event) {
    if (event->type() == kLoadVisibleMonthEvent) {
        RunGuarded([this] { LoadVisibleMonth(FirstShownDate()); });
        return true;
    }
    return TBasePage::event(event);
}

// Only watches the calendar: the events still go on to the base class. Fitting the height on each
// paint ends by itself, because FitSchedulerHeight does nothing once the height is right.
bool TSchedulePage::eventFilter(QObject* watched, QEvent* event) {
    // Bays, settings and the loaded month change the day's height.
    if (watched == scheduler_ && event->type() == QEvent::Paint)
        FitSchedulerHeight();
    // Copies the installers of the selected appointment before the menu opens, so its commands
    // find the right list.
    if (watched == scheduler_ && event->type() == QEvent::ContextMenu) {
        if (TSchedulerEvent* selected = scheduler_->SelectedEvent())
            RunGuarded([this, selected] { CopyEventInstallers(*selected); });
    }
    return TBasePage::eventFilter(watched, event);
}

void TSchedulePage::showEvent(QShowEvent* event) {
    TBasePage::showEvent(event);
    // Only the first time: later the day stays where the user left it.
    if (!scrolledToWorkStart_) {
        scrolledToWorkStart_ = true;
        ScrollToWorkStart();
    }
}

void TSchedulePage::ScrollToWorkStart() {
    // Runs the pending layout at once; on the first show the sizes used below would otherwise
    // still be the old ones.
    if (QLayout* own = layout())
        own->activate();
    FitSchedulerHeight();
    schedulerScroll_->widget()->adjustSize();
    // The top offset is left out of the sum on purpose. With slots 20 high and the work start at
    // slot 16 the bar goes to 320; the row itself lies at Top + 320 and so shows just below
    // headers of height Top.
    const TTimeGridGeometry grid = scheduler_->Geometry();
    // The pinned headers cover the top of what is seen: the work start's row
    // goes just under them.
    const double y = grid.Slots.SlotOf(workStart_) * grid.SlotHeight;
    schedulerScroll_->verticalScrollBar()->setValue(static_cast<int>(y));
}

void TSchedulePage::FitSchedulerHeight() {
    const TTimeGridGeometry grid = scheduler_->Geometry();
    // Rounded up, with one pixel to spare: a top of 40 and a height of 960.4 make 1001, then 1002.
    const int height = static_cast<int>(std::ceil(grid.Top + grid.Height())) + 1;
    // Called on every paint, so an equal height is skipped; setting it each time would ask for
    // layout again and again.
    if (scheduler_->minimumHeight() != height)
        scheduler_->setMinimumHeight(height);
}

void TSchedulePage::resizeEvent(QResizeEvent* event) {
    TBasePage::resizeEvent(event);
    // The chooser was placed by the Advanced button's old position, so it is closed and not left
    // hanging elsewhere.
    HideSearchOptions();
    if (IsActivePage() && searchGrid_ && searchGrid_->isVisible())
        PaintWatermark();
}

// Today stands in when the view has no days, so callers always get a date to load.
TDateTime TSchedulePage::FirstShownDate() const {
    return scheduler_->Days().empty() ? Today() : scheduler_->Days().front();
}

void TSchedulePage::LoadVisibleMonth(TDateTime date) {
    if (SchedulingData)
        SchedulingData->MoveToMonth(date);
    ShowShellPage(PageClassOf<TSchedulePage>());
}

void TSchedulePage::PageActivated() {
    TBasePage::PageActivated();
    SetActiveShellGroup("SchedulingGroup");
    // The wizard is offered only when the package is installed but not yet configured. This also
    // ends the method without a data module, which is why settings is used unchecked below.
    if (!SchedulingData || !SchedulingData->IsQuickBooksInstalled() || SchedulingData->IsQuickBooksConfigured())
        return;
    // A login that may not run the wizard is not offered it (nor is the
    // offer used up).
    if (!SignedInMayRun(TDeskCommand::AccountingSetUpWizard))
        return;
    TkbxSettings* settings = Settings();
    if (!settings->ReadBool("QBWizardPrompt", true))
        return;
    // Offered once, whatever the answer.
    settings->WriteBool("QBWizardPrompt", false);
    // Committed before the question appears, so the offer counts as made even if the program ends
    // while the question is open.
    CommitAppSettings();
    if (MessageDlg(kWizardPrompt, TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) == mrYes)
        SchedulingData->RunQuickBooksWizard();
}

void TSchedulePage::ApplySettings() {
    TBasePage::ApplySettings();
    // Set before the test for the data module, so the rights also hold for the page's own storage.
    // NewAppointment asks this same state.
    scheduler_->SetReadOnly(!SchedulingRights().MayChangeAppointments());
    // A login that may not change appointments still reads them: the editor
    // opens locked.
    scheduler_->SetOpensWhileReadOnly(true);
    if (!SchedulingData)
        return;
    const TWaitScope wait;
    // Silences the bays-per-page handler while the view is set up.
    applyingSettings_ = true;
    try {
        TSchedulingData& scheduling = *SchedulingData;
        // The work start is kept for ScrollToWorkStart, which the first show uses.
        workStart_ = SetUpSchedulerView(scheduling, *scheduler_, Storage()).WorkStart;
        TkbxSettings& settings = *scheduling.GetSettings();
        // The setting says the opposite of the call: all-day events above the grid, the default,
        // means they are not in its content.
        scheduler_->SetAllDayEventsInContent(!settings.ReadBool("AllDayEventsAbove", true));
        scheduler_->SetNavigationButtonsVisible(settings.ReadBool("SchedulerNavigationButtons", true));
    } catch (...) {
        // Must be cleared on failure too, or later changes of the bays per page by the user would
        // no longer be saved.
        applyingSettings_ = false;
        throw;
    }
    applyingSettings_ = false;
    scheduler_->update();
}

void TSchedulePage::LoadLayout() {
    TBasePage::LoadLayout();
    if (!SchedulingData)
        return;
    const TWaitScope wait;
    SchedulingData->LoadSchedulingOptions(true);
}

void TSchedulePage::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // A new look may change the height the search frame asks for, and the buttons and panel follow
    // it.
    LayOutSearchPanel();
}

void TSchedulePage::Print() {
    TBasePage::Print();
    scheduleLink_->ReportTitle = "Install Schedule";
    scheduleLink_->Creator = "Quillmark, Inc.";
    // Without a print system the link is only given its texts and no preview opens.
    if (TPrintSystem* printing = AppPrintSystem())
        printing->PreviewReport(*scheduleLink_, true, true);
}

void TSchedulePage::RefreshPage() {
    TBasePage::RefreshPage();
    // Options are read first, then applied to the view, and the month is loaded last for the first
    // day shown.
    LoadLayout();
    ApplySettings();
    if (SchedulingData)
        SchedulingData->LoadMonth(true, FirstShownDate());
}

// --- search bar ----------------------------------------------------------------

TScheduleSearchBaseFrame* TSchedulePage::GetSearchFrame() {
    // The frame is made once and then returned as it is; ChooseSearchKind has to delete it to get
    // another kind.
    if (searchFrame_)
        return searchFrame_;
    const bool configured = PackageConfigured();
    // Empty only until the first frame is made. The stored kind is then read, with -1 for none,
    // and resolved with regard to whether the package is configured. ChooseSearchKind sets the
    // value itself and so passes over the setting.
    if (!nextKind_) {
        TkbxSettings* settings = Settings();
        nextKind_ =
            ScheduleSearchKindFromSetting(settings ? settings->ReadInteger("ScheduleSearch", -1) : -1, configured);
    }
    TScheduleSearchBaseFrame* frame = nullptr;
    switch (*nextKind_) {
    case TScheduleSearchKind::Customer:
        frame = new TScheduleCustomerSearchFrame(searchAction_, searchPanel_);
        break;
    case TScheduleSearchKind::WorkOrder:
        frame = new TScheduleWorkOrderSearchFrame(searchAction_, searchPanel_);
        break;
    case TScheduleSearchKind::Vin:
        frame = new TScheduleVinSearchFrame(searchAction_, searchPanel_);
        break;
    case TScheduleSearchKind::Text:
        frame = new TScheduleTextSearchFrame(searchAction_, searchPanel_);
        break;
    }
    // Set before the calls below, since LayOutSearchPanel returns at once without a frame.
    searchFrame_ = frame;
    // Stores the kind of the frame really made, so the next session starts with it.
    if (TkbxSettings* settings = Settings())
        settings->WriteInteger("ScheduleSearch", static_cast<int>(frame->Kind()));
    if (searchOptionsFrame_)
        searchOptionsFrame_->SetKind(frame->Kind());
    TSearchBox* box = frame->SearchBox();
    box->OnSearch = [this] { RunGuarded([this] { SearchActionExecute(); }); };
    box->OnCancel = [this] { CancelSearch(); };
    // Before the Search button.
    auto* panel = static_cast<QHBoxLayout*>(searchPanel_->layout());
    // The button's index is looked up, so the frame lands between the stretch and the Search
    // button each time it is replaced.
    panel->insertWidget(panel->indexOf(searchButton_), frame);
    frame->show();
    LayOutSearchPanel();
    return frame;
}

void TSchedulePage::LayOutSearchPanel() {
    if (!searchFrame_)
        return;
    const int height = searchFrame_->GetFrameHeight();
    searchFrame_->setFixedHeight(height);
    searchButton_->setFixedHeight(height);
    advancedButton_->setFixedHeight(height);
    // The frame's height plus the same margin above and below: a frame of 24 with a margin of 4
    // gives a panel of 32.
    searchPanel_->setFixedHeight(height + 2 * kSearchFrameTop);
}

void TSchedulePage::ChooseSearchKind(TScheduleSearchKind kind) {
    // The pointer has to read as null after the delete, because GetSearchFrame makes a new frame
    // only when there is none.
    if (searchFrame_)
        delete searchFrame_.data();
    // Must be set before GetSearchFrame, which would otherwise build the former kind again.
    nextKind_ = kind;
    GetSearchFrame();
    HideSearchOptions();
    // The old results went with the old frame, so a grid still showing them is put away and the
    // calendar returns.
    CancelSearch();
}

void TSchedulePage::AdvancedActionExecute(bool checked) {
    // The click has already unchecked the action here, so hiding the chooser is enough.
    if (!checked) {
        if (searchOptionsFrame_)
            searchOptionsFrame_->hide();
        return;
    }
    SearchOptionsFrame();
    // Under the Advanced button, right edges aligned.
    const QPoint below = advancedButton_->mapTo(this, QPoint(advancedButton_->width(), advancedButton_->height()));
    // Held at the left edge if the chooser is wider than the space: a button ending at 300 and a
    // chooser 340 wide give 0, not -40.
    searchOptionsFrame_->move(std::max(0, below.x() - searchOptionsFrame_->width()), below.y());
    searchOptionsFrame_->raise();
    searchOptionsFrame_->show();
    // Runs after show, since isVisible is false before it. With the focus inside the chooser, the
    // focus handler can notice when it leaves.
    for (QRadioButton* button : searchOptionsFrame_->findChildren<QRadioButton*>())
        if (button->isChecked() && button->isVisible())
            button->setFocus();
}

void TSchedulePage::HideSearchOptions() {
    if (searchOptionsFrame_)
        searchOptionsFrame_->hide();
    advancedAction_->setChecked(false);
}

void TSchedulePage::SearchActionExecute() {
    TScheduleSearchBaseFrame* frame = GetSearchFrame();
    // One command both starts and cancels: the search box decides which, and a cancel must not run
    // the search again.
    if (frame->SearchBox()->WouldCancel()) {
        CancelSearch();
        return;
    }
    frame->Search();
    // A single hit opens directly and several fill the grid. With none, whatever is showing stays
    // as it is.
    const int count = frame->GetResults().ResultCount();
    if (count == 1)
        GoToScheduledInstall(frame->GetResults().Result(0));
    else if (count > 1) {
        ShowSearchResults();
        searchGrid_->setFocus();
    }
}

void TSchedulePage::CancelSearch() {
    if (searchFrame_)
        searchFrame_->ResetSearch();
    ShowCalendar();
}

// Asks isHidden and not isVisible, so the answer stays true while another page covers this one.
bool TSchedulePage::ShowingSearchResults() const { return searchGrid_ && !searchGrid_->isHidden(); }

void TSchedulePage::ShowCalendar() {
    if (searchGrid_)
        searchGrid_->hide();
    schedulerScroll_->show();
    scheduler_->show();
}

void TSchedulePage::ShowSearchResults() {
    // Comes first, as it makes the grid, model and delegate used below.
    SearchGrid();
    TScheduleSearchBaseFrame* frame = GetSearchFrame();
    TScheduleSearch& results = frame->GetResults();
    {
        const TWaitScope wait;
        std::vector<TScheduleResultRow> rows;
        rows.reserve(static_cast<std::size_t>(results.ResultCount()));
        // Rows keep the order of the results; the double click depends on it to find the hit by
        // its row number.
        for (int i = 0; i < results.ResultCount(); ++i)
            rows.push_back(ScheduleResultRow(results.Result(i), Storage().Resources()));
        resultModel_->SetRows(std::move(rows));
    }
    // Both the cell delegate and the preview line take the text to highlight from here, so it is
    // set before the grid is shown.
    resultDelegate_->SetSearchText(frame->GetLastSearch());
    searchGrid_->FocusFirstDataRow();
    scheduler_->hide();
    schedulerScroll_->hide();
    searchGrid_->show();
    PaintWatermark();
}

void TSchedulePage::PaintWatermark() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(searchGrid_, kWatermarkImage);
}

void TSchedulePage::GoToScheduledInstall(const hvScheduledInstall5& install) {
    // Both values are copied at the start: install can refer to the search frame's own results,
    // and ResetSearch is called on that frame below.
    const TDateTime date = install.StartTime;
    const std::int32_t installId = install.InstallId;
    // The whole part of a date value is the day and the fraction the time: 45000.375 is day 45000
    // at 9:00.
    scheduler_->GoToDate(std::floor(date));
    // Read before the walk below: the appointment is selected from the storage.
    if (SchedulingData)
        SchedulingData->LoadMonth(false, std::floor(date));
    ShowShellPage(PageClassOf<TSchedulePage>());
    TSchedulerStorage& storage = Storage();
    for (int i = 0; i < storage.EventCount(); ++i) {
        TSchedulerEvent* event = storage.Event(i);
        // Appointments without the field read as 0. The first match is selected, the search is
        // reset and the walk stops.
        if (event->CustomInteger(kInstallIdField, 0) == installId) {
            scheduler_->SelectEvent(event);
            if (searchFrame_)
                searchFrame_->ResetSearch();
            break;
        }
    }
    // Reached whether or not the appointment was found, so the calendar at least shows the right
    // day.
    ShowCalendar();
    // The appointment's start in sight.
    FitSchedulerHeight();
    // The scroll box needs the calendar's new size before it can bring a point near the day's end
    // into view.
    schedulerScroll_->widget()->adjustSize();
    const TTimeGridGeometry grid = scheduler_->Geometry();
    const double y = grid.Top + grid.Slots.SlotOf(date - std::floor(date)) * grid.SlotHeight;
    // This position is measured within the calendar itself, so the top offset counts, unlike in
    // ScrollToWorkStart. With a top of 40, slot 18 and slots 20 high the point is 400, and a
    // margin of two slots, 40, is kept around it.
    schedulerScroll_->ensureVisible(0, static_cast<int>(y), 0, static_cast<int>(2 * grid.SlotHeight));
}

// --- appointments ----------------------------------------------------------------

void TSchedulePage::OpenAppointmentEditor(TSchedulerEvent& event) { OpenEventEditor(event, this); }

void TSchedulePage::NewAppointment() {
    // The command can arrive from outside the view, so the read-only state is tested here before a
    // new appointment is begun.
    if (scheduler_->ReadOnly())
        return;
    scheduler_->NewEventAtSelection(false);
}

// Replaces the calendar's general wording by text id, so its resources are called bays. It belongs
// to no page and needs none to exist.
void ReplaceScheduleResourceTexts() {
    ReplaceSchedulerText(TSchedulerTextId::ShowMoreResources, "Show More Bays");
    ReplaceSchedulerText(TSchedulerTextId::ShowFewerResources, "Show Fewer Bays");
    ReplaceSchedulerText(TSchedulerTextId::FirstResource, "First Bay");
    ReplaceSchedulerText(TSchedulerTextId::PreviousResource, "Previous Bay");
    ReplaceSchedulerText(TSchedulerTextId::NextResource, "Next Bay");
    ReplaceSchedulerText(TSchedulerTextId::LastResource, "Last Bay");
}

} // namespace torvane
