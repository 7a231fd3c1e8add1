/*
 * Shows the vehicles of a chosen make in a grid grouped by model and keeps it in step with the
 * application's selected vehicle. Choosing a make runs FillGrid, which loads the make's models on
 * first use and builds rows from them; those rows reach the view through a grouping model and then
 * the view's own proxy, so a view index needs two mappings to get back to a browse row. Focusing a
 * row copies it into the shared selected vehicle and broadcasts it, while a selection broadcast by
 * another sender comes in through ShowVehicle. FFilling joins the two directions: while it is
 * above zero, focus changes are not announced.
 */
#include "fBrowse.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/ApplicationListener.h"
#include "app/core/VehicleMessages.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/shell/ShellServices.h"
#include "guide/VehicleBrowseModel.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/CountScope.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kBrowseLayoutName = "Vehicle";
// LoadLayout and SaveLayout pass this revision along with the same layout name and key, so the two
// calls must be changed together or a saved layout is looked up under other terms than it was
// stored.
constexpr const char* kBrowseLayoutRevision = "{FF89AD46-4C40-4BCE-ACA1-12E9A1006EEE}";
constexpr const char* kLayoutRevisionKey = "BrowseViewRevision";
constexpr const char* kReportLinkName = "VehicleBrowseLink";

} // namespace

// Builds the header, the model chain and the view in that order, then connects the signals, and
// fills the make list last. No make is chosen at the end, so the grid stays empty until the user
// or ShowVehicle picks one.
TBrowsePage::TBrowsePage(QWidget* owner) : TBasePage(owner), FReceiver(std::make_unique<ThvMessageReceiver>()) {
    setObjectName("BrowsePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    HeaderPanel_ = new QWidget(this);
    HeaderPanel_->setObjectName("HeaderPanel");
    auto* header = new QHBoxLayout(HeaderPanel_);
    header->setContentsMargins(8, 4, 4, 4);
    MakeLabel_ = new QLabel("Vehicle Make:", HeaderPanel_);
    MakeLabel_->setObjectName("MakeLabel");
    MakeComboBox_ = new QComboBox(HeaderPanel_);
    MakeComboBox_->setObjectName("MakeComboBox");
    MakeComboBox_->setMinimumWidth(220);
    MakeComboBox_->setEditable(false);
    HelpButton_ = new QToolButton(HeaderPanel_);
    HelpButton_->setObjectName("HelpButton");
    HelpButton_->setToolTip("Display context sensitive help");
    HelpButton_->setAutoRaise(true);
    header->addWidget(MakeLabel_);
    header->addWidget(MakeComboBox_);
    header->addStretch(1);
    header->addWidget(HelpButton_);
    layout->addWidget(HeaderPanel_);

    FModel = new TVehicleBrowseModel(this);
    FGroups = new TGridGroupModel(this);
    FGroups->SetSourceModel(FModel);
    // Grouping uses the model column, which is hidden further down; the heading text therefore has
    // to appear in another column, the year.
    FGroups->SetGroupColumn(TVehicleBrowseModel::ModelColumn);
    // The first column shown carries the group captions.
    FGroups->SetCaptionColumn(TVehicleBrowseModel::YearColumn);
    QFont groupFont(QStringLiteral("Tahoma"));
    groupFont.setPixelSize(11);
    groupFont.setBold(true);
    FGroups->SetGroupRowFont(groupFont);
    BrowseView_ = new TGridView(this);
    BrowseView_->setObjectName("BrowseView");
    BrowseView_->SetSourceModel(FGroups);
    SetupGridView(BrowseView_, false);
    BrowseView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    BrowseView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BrowseView_->SetHorizontalGridLines(false);
    // Model comes first so that the sort agrees with the grouping. Within one model the newest
    // year leads: 2004 stands above 2003, and two 2004 rows are then ordered by body type and trim
    // level.
    BrowseView_->SetSortKeys({{TVehicleBrowseModel::ModelColumn, Qt::AscendingOrder},
                              {TVehicleBrowseModel::YearColumn, Qt::DescendingOrder},
                              {TVehicleBrowseModel::BodyTypeColumn, Qt::AscendingOrder},
                              {TVehicleBrowseModel::TrimLevelColumn, Qt::AscendingOrder}});
    BrowseView_->SetPreviewColumn(TVehicleBrowseModel::TrimLevelColumn);
    BrowseView_->SetIncSearchColumn(TVehicleBrowseModel::ModelColumn);
    BrowseView_->Proxy()->SetGroupCompareFunction(
        [this](const QModelIndex& left, const QModelIndex& right) { return CompareModelGroups(left, right); });
    BrowseView_->SetFilterValuesFunction([](int column, QStringList& values) {
        if (column == TVehicleBrowseModel::YearColumn)
            YearColumnGetFilterValues(values);
    });
    BrowseView_->SetRowEndLines(true);
    // Hidden columns stay in the model, so grouping, sorting and DoCopy can still use the model
    // column. FillGrid shows the chassis column again for makes that need it.
    for (int column :
         {TVehicleBrowseModel::VehicleIdColumn, TVehicleBrowseModel::ModelColumn, TVehicleBrowseModel::ChassisColumn,
          TVehicleBrowseModel::ModelIdColumn, TVehicleBrowseModel::BodyTypeIdColumn})
        BrowseView_->setColumnHidden(column, true);
    BrowseView_->header()->setSectionResizeMode(QHeaderView::Stretch);
    BrowseView_->installEventFilter(this);
    layout->addWidget(BrowseView_, 1);
    FReportLink = std::make_unique<TGridReportLink>(kReportLinkName, BrowseView_);

    // Without shell services the help button keeps its default look and the make box its own
    // context menu.
    if (ShellServices()) {
        HelpButton_->setIcon(ShellImageIcon(28));
        QAction* help = FindShellAction("HelpAction");
        HelpButton_->setVisible(help && help->isVisible());
        if (QMenu* popup = ShellEditPopup()) {
            MakeComboBox_->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(MakeComboBox_, &QWidget::customContextMenuRequested, this,
                    [this, popup](const QPoint& point) { popup->popup(MakeComboBox_->mapToGlobal(point)); });
        }
    }
    connect(HelpButton_, &QToolButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
    // Clearing the choice gives index -1, for which ChosenMake returns null and the grid keeps its
    // rows.
    connect(MakeComboBox_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (ThvMake* make = ChosenMake())
            FillGrid(make);
    });
    // This has to follow SetSourceModel, because a Qt view gets a new selection model whenever its
    // model is set, and a connection to the earlier one would no longer fire.
    connect(BrowseView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { BrowseViewFocusedRecordChanged(); });
    // A double click on a model heading opens nothing, since a heading stands for no single
    // vehicle.
    connect(BrowseView_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!FGroups->IsGroupRow(BrowseView_->MapToSource(index)))
            DisplayVehicle();
    });

    ListenToApplication(*FReceiver, [this](std::int32_t code, void* data, ThvMessageReceiver* sender) {
        MessageReceived(code, data, sender);
    });
    FillMakes();
}

// Defined here, where the included headers complete the types held by the unique_ptr members.
TBrowsePage::~TBrowsePage() = default;

// ---------------------------------------------------------------------------
// Makes and grid

ThvMake* TBrowsePage::ChosenMake() const {
    // Each item stores the address of its make as an integer. The box does not own the makes, so
    // the vehicle list must keep them alive as long as the items exist.
    const int index = MakeComboBox_->currentIndex();
    return index < 0 ? nullptr : reinterpret_cast<ThvMake*>(MakeComboBox_->itemData(index).value<quintptr>());
}

// Fills the make box, loading the makes if the list is still empty and leaving out makes without
// vehicles. Signals are blocked because adding the first item to an empty combo box selects it,
// which would otherwise load that make's grid.
void TBrowsePage::FillMakes() {
    if (!ApplicationData)
        return;
    const TWaitScope wait;
    const TCountScope filling(FFilling);
    const QSignalBlocker block(MakeComboBox_);
    MakeComboBox_->clear();
    ThvMakeList& makes = *ApplicationData->GetVehicleList()->Makes();
    if (makes.GetCount() == 0)
        makes.Load();
    for (int i = 0; i < makes.GetCount(); ++i)
        if (ThvMake* make = makes.GetItem(i); make->HasVehicles())
            MakeComboBox_->addItem(CellText(Q(make->GetName())), QVariant::fromValue(reinterpret_cast<quintptr>(make)));
    // Undoes the automatic selection of the first item, so picking any make, the first included,
    // counts as a change.
    MakeComboBox_->setCurrentIndex(-1);
}

void TBrowsePage::FillGrid(ThvMake* make) {
    if (!make)
        return;
    const TWaitScope wait;
    {
        const TLockUpdateScope lock;
        // A tag of 0 means the make's models are not loaded yet; after loading, other receivers
        // are told and the tag becomes 1. Later calls, RefreshPage included, rebuild the rows from
        // the models in memory.
        if (make->Tag() == 0) {
            make->Models()->LoadBrowse();
            if (ApplicationData)
                ApplicationData->GetMessageDispatcher()->Broadcast(kMsgMakeVehiclesLoaded, make, FReceiver.get());
            make->SetTag(1);
        }
        TVehicleBrowseRows rows = MakeBrowseRows(*make);
        // Read before the rows are moved into the model below.
        const bool chassisShown = rows.ShowsChassis();
        {
            // The rows are in place before anything is announced.
            const TCountScope filling(FFilling);
            FModel->SetRows(std::move(rows.Rows));
        }
        BrowseView_->setColumnHidden(TVehicleBrowseModel::ChassisColumn, !chassisShown);
        BrowseView_->expandAll();
    }
    // Runs after the inner count has ended, so the newly focused vehicle is announced when the
    // user chose the make. When ShowVehicle is the caller, its own count is still held and nothing
    // is sent.
    TGridServices::FocusFirstDataRow(BrowseView_);
    BrowseView_->scrollToTop();
    PaintWatermark();
}

int TBrowsePage::CompareModelGroups(const QModelIndex& left, const QModelIndex& right) const {
    return CompareGridValues(FGroups->GroupValue(left), FGroups->GroupValue(right));
}

// Turns the offered years around, so 2002, 2003, 2004 is listed as 2004, 2003, 2002.
void TBrowsePage::YearColumnGetFilterValues(QStringList& values) { std::reverse(values.begin(), values.end()); }

bool TBrowsePage::ChassisColumnShown() const {
    return !BrowseView_->isColumnHidden(TVehicleBrowseModel::ChassisColumn);
}

// Publishes the focused row as the selected vehicle. Nothing happens during filling, without a
// chosen make, or when the current index maps to no browse row.
void TBrowsePage::BrowseViewFocusedRecordChanged() {
    ThvMake* make = ChosenMake();
    if (!make || FFilling > 0 || !ApplicationData)
        return;
    // The inner call leaves the view's proxy, the outer one the grouping model; the result indexes
    // FModel's rows directly.
    const QModelIndex source = FGroups->MapToSource(BrowseView_->MapToSource(BrowseView_->currentIndex()));
    if (!source.isValid())
        return;
    const TVehicleBrowseRow& row = FModel->Rows()[static_cast<std::size_t>(source.row())];
    auto vehicle = std::make_unique<hvVehicle2>();
    vehicle->GetMake()->MakeID = make->MakeId();
    vehicle->GetMake()->Make = make->GetName();
    vehicle->GetModel()->ModelID = row.ModelId;
    vehicle->GetModel()->Model = row.Model;
    vehicle->Year = row.Year;
    vehicle->GetBodyType()->BodyTypeID = row.BodyTypeId;
    vehicle->GetBodyType()->BodyType = row.BodyType;
    vehicle->Trim = row.TrimLevel;
    vehicle->RightHandDrive = row.RightHandDrive;
    vehicle->VehicleID = row.VehicleId;
    // The shared vehicle is updated before the broadcast, so receivers that read it find the new
    // selection. The local vehicle is destroyed on return, so a receiver must not keep the pointer
    // it is sent.
    ApplicationData->GetSelectedVehicle()->Assign(vehicle.get());
    ApplicationData->GetMessageDispatcher()->Broadcast(kMsgVehicleSelected, vehicle.get(), FReceiver.get());
}

// Brings the grid to a vehicle chosen elsewhere. FFilling is held throughout, so neither the
// change of make nor the focus move is broadcast again. If the make is not in the box nothing
// changes; if only the vehicle ID is missing, the make is shown without moving to a row.
void TBrowsePage::ShowVehicle(const hvVehicle2& vehicle) {
    const TCountScope filling(FFilling);
    const hvVehicleMake* make = const_cast<hvVehicle2&>(vehicle).GetMake();
    const int index = make ? MakeComboBox_->findText(Q(make->Make), Qt::MatchFixedString) : -1;
    if (index < 0)
        return;
    // Changing the index runs FillGrid through the connected signal before the next line, so the
    // rows searched below already belong to the vehicle's make.
    if (index != MakeComboBox_->currentIndex())
        MakeComboBox_->setCurrentIndex(index);
    const std::vector<TVehicleBrowseRow>& rows = FModel->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].VehicleId != vehicle.VehicleID)
            continue;
        const QModelIndex shown =
            BrowseView_->MapFromSource(FGroups->MapFromSource(FModel->index(static_cast<int>(i), 0)));
        BrowseView_->setCurrentIndex(shown);
        ShowUnderItsHeading(shown);
        return;
    }
}

void TBrowsePage::ShowUnderItsHeading(const QModelIndex& row) {
    // The model's heading opens the view, so the first view of a make shows
    // the top of its list; the row shows under it where both fit (a row
    // further down stays focused for the keys).
    const QModelIndex heading = row.parent().siblingAtColumn(TVehicleBrowseModel::YearColumn);
    if (heading.isValid())
        BrowseView_->scrollTo(heading, QAbstractItemView::PositionAtTop);
    else
        BrowseView_->scrollTo(row);
}

void TBrowsePage::DisplayVehicle() { ExecuteShellAction("DisplayInfoAction"); }

void TBrowsePage::MessageReceived(std::int32_t code, void* data, ThvMessageReceiver* sender) {
    // Skips this page's own broadcasts, and those that arrive while another page is active;
    // PageActivated catches up on the latter from the shared selected vehicle.
    if (code != kMsgVehicleSelected || sender == FReceiver.get() || !data || !IsActivePage())
        return;
    ShowVehicle(*static_cast<const hvVehicle2*>(data));
}

// ---------------------------------------------------------------------------
// Page operations

void TBrowsePage::PageActivated() {
    TBasePage::PageActivated();
    if (ApplicationData)
        ShowVehicle(*ApplicationData->GetSelectedVehicle());
    MakeComboBox_->setFocus();
    PaintWatermark();
}

void TBrowsePage::PaintWatermark() {
    if (TGridServices* grids = ApplicationData ? ApplicationData->GetGridServices() : nullptr)
        grids->PaintGridWatermark(BrowseView_, kWatermark);
}

void TBrowsePage::ApplySettings() {
    TBasePage::ApplySettings();
    ApplyAdvancedGridsSetting(BrowseView_, Qt::DefaultContextMenu);
}

void TBrowsePage::LoadLayout() {
    TBasePage::LoadLayout();
    LoadGridLayout(BrowseView_, {kBrowseLayoutName, "vehicle", kBrowseLayoutRevision, kLayoutRevisionKey});
}

void TBrowsePage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(BrowseView_, {kBrowseLayoutName, "vehicle", kBrowseLayoutRevision, kLayoutRevisionKey});
}

void TBrowsePage::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // The header follows the height of the make box under the current style: a hint of 22 pixels
    // gives a panel of 31.
    if (MakeComboBox_)
        HeaderPanel_->setFixedHeight(MakeComboBox_->sizeHint().height() + 9);
}

void TBrowsePage::Print() {
    TBasePage::Print();
    FReportLink->ReportTitle = kReportTitle;
    FReportLink->Creator = kReportCreator;
    if (TPrintSystem* print = ApplicationData ? ApplicationData->GetPrintSystem() : nullptr)
        print->PreviewReport(*FReportLink, true, true);
}

bool TBrowsePage::CanPrint() { return UserCanEdit(); }

void TBrowsePage::RefreshPage() {
    if (ThvMake* make = ChosenMake())
        FillGrid(make);
}

bool TBrowsePage::CanCopy() { return BrowseView_->hasFocus() || TBasePage::CanCopy(); }

// Copies the selected vehicles as text, one line per row with tabs between cells, leaving out
// model headings. When the grid lacks the focus, the base page does the copying.
void TBrowsePage::DoCopy() {
    if (!BrowseView_->hasFocus()) {
        TBasePage::DoCopy();
        return;
    }
    QStringList lines;
    for (const QModelIndex& selected : BrowseView_->selectionModel()->selectedRows()) {
        if (FGroups->IsGroupRow(BrowseView_->MapToSource(selected)))
            continue;
        QStringList cells;
        // Model and trim level are copied even while their columns are hidden, because the grid
        // shows them as group heading and preview instead of as ordinary cells.
        for (int column = 0; column < TVehicleBrowseModel::ColumnCount; ++column)
            if (!BrowseView_->isColumnHidden(column) || column == TVehicleBrowseModel::ModelColumn ||
                column == TVehicleBrowseModel::TrimLevelColumn)
                cells << BrowseView_->DisplayText(selected.siblingAtColumn(column));
        lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join('\n'));
}

// Return opens the focused vehicle when the key is released, and a resize of the active page
// repaints the watermark. Both events still go on to the base class, so the grid handles them as
// usual.
bool TBrowsePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BrowseView_) {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            DisplayVehicle();
        else if (event->type() == QEvent::Resize && IsActivePage())
            PaintWatermark();
    }
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
