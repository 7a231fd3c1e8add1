/*
 * Lets the user tick, order and reset the manufacturers and writes the outcome to the settings.
 * The list widget is the working copy: LoadOptions fills it from the rank settings, the actions
 * and ticks change only the list and two flags, and SaveRanks reads it back row by row. FModified
 * records that the list was touched, and FDefaultOrder that it stands as Restore Defaults leaves
 * it. Code that changes the list blocks its signals, so it must call UpdateActions itself
 * afterwards.
 */
#include "fProductOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

constexpr int kManufacturerRole = Qt::UserRole;

// The pointer is stored as void* and must be read back as exactly that type; an item without one
// gives null. The page only borrows the manufacturer and never deletes it.
ThvManufacturer* ManufacturerOf(const QListWidgetItem* item) {
    return static_cast<ThvManufacturer*>(item->data(kManufacturerRole).value<void*>());
}

QToolButton* ActionButton(QAction* action, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The button takes its icon, text and enabled state from the action, so UpdateActions has to
    // deal with the actions alone.
    button->setDefaultAction(action);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    return button;
}

} // namespace

TProductOptionsFrame::TProductOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("ProductOptionsFrame"));
    ProductPanel_ = new TOptionsFlowPanel(
        QStringLiteral("ProductPanel"), QStringLiteral("Product Options"),
        QStringLiteral("Use the controls below to check a box for each manufacturer you would like to display in the "
                       "software. To change the order in which products are displayed, highlight each manufacturer "
                       "and then click the up or down arrows to arrange the list."),
        45, this);
    // Only a header here, so it takes neither clicks nor focus.
    ProductPanel_->SetClickable(false);
    UniversalCheckBox_ =
        new QCheckBox(QStringLiteral("Display universally matched products within the software"), this);
    UniversalCheckBox_->setObjectName(QStringLiteral("UniversalCheckBox"));

    auto* manufacturerPanel = new QWidget(this);
    manufacturerPanel->setObjectName(QStringLiteral("ManufacturerPanel"));
    auto* manufacturerLabel = new QLabel(QStringLiteral("Manufacturer:"), manufacturerPanel);
    manufacturerLabel->setObjectName(QStringLiteral("ManufacturerLabel"));
    auto* rankLabel = new QLabel(QStringLiteral("Adjust Rank"), manufacturerPanel);
    rankLabel->setObjectName(QStringLiteral("RankLabel"));
    ManufacturerList_ = new QListWidget(manufacturerPanel);
    ManufacturerList_->setObjectName(QStringLiteral("ManufacturerList"));
    ManufacturerList_->setSelectionMode(QAbstractItemView::SingleSelection);

    UpAction_ = new QAction(QIcon(MainWindowImage(79, 32)), QStringLiteral("Move Up"), this);
    UpAction_->setObjectName(QStringLiteral("UpAction"));
    DownAction_ = new QAction(QIcon(MainWindowImage(80, 32)), QStringLiteral("Move Down"), this);
    DownAction_->setObjectName(QStringLiteral("DownAction"));
    DefaultsAction_ = new QAction(QIcon(MainWindowImage(58, 32)), QStringLiteral("Restore Defaults"), this);
    DefaultsAction_->setObjectName(QStringLiteral("DefaultsAction"));
    connect(UpAction_, &QAction::triggered, this, [this] { UpActionExecute(); });
    connect(DownAction_, &QAction::triggered, this, [this] { DownActionExecute(); });
    connect(DefaultsAction_, &QAction::triggered, this, [this] { DefaultsActionExecute(); });
    // itemChanged reports any change to an item's data, not just a tick by the user. That is why
    // the methods below block the list's signals while they work on it.
    connect(ManufacturerList_, &QListWidget::itemChanged, this, [this] { ManufacturerListClickCheck(); });
    connect(ManufacturerList_, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(rankLabel);
    buttons->addWidget(ActionButton(UpAction_, QStringLiteral("UpButton"), manufacturerPanel));
    buttons->addWidget(ActionButton(DownAction_, QStringLiteral("DownButton"), manufacturerPanel));
    buttons->addStretch(1);
    buttons->addWidget(ActionButton(DefaultsAction_, QStringLiteral("DefaultsButton"), manufacturerPanel));
    auto* grid = new QGridLayout(manufacturerPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(manufacturerLabel, 0, 0);
    grid->addWidget(ManufacturerList_, 1, 0);
    // The button column spans both rows, beside the label and the list; the list's row takes the
    // spare height.
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProductPanel_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(UniversalCheckBox_);
    body->addWidget(manufacturerPanel, 1);
    layout->addLayout(body, 1);

    // Comes last, since it uses the list, the check box and the actions created above.
    LoadOptions();
}

void TProductOptionsFrame::LoadOptions() {
    // With no ranking stored, the list counts as being in its default state and Restore Defaults
    // stays disabled.
    FDefaultOrder = !ManufacturersRanked(*ApplicationData->GetRankSettings());
    FillManufacturerList();
    UniversalCheckBox_->setChecked(ApplicationData->GetShowUniversalProducts());
    // Filling the list sent no signals, so the arrows are brought up to date here.
    UpdateActions();
}

void TProductOptionsFrame::FillManufacturerList() {
    ThvManufacturerList* manufacturers = AppContentStructures()->GetManufacturers();
    // The manufacturer list is shared with other users of the content structures, so it is loaded
    // only if nobody did so before. The flag is set after the load, so a load that throws leaves
    // it unset.
    if (manufacturers->Loaded() == 0) {
        manufacturers->LoadVisible();
        manufacturers->SetLoaded(1);
    }
    // The items belong to the list from their construction on, so setting flags, data and tick
    // would each emit itemChanged and mark an untouched page as modified.
    const QSignalBlocker blocker(ManufacturerList_);
    ManufacturerList_->clear();
    for (const TManufacturerRank& rank : RankManufacturers(*manufacturers, *ApplicationData->GetRankSettings())) {
        auto* item =
            new QListWidgetItem(CellText(QString::fromUtf8(rank.Manufacturer->Manufacturer)), ManufacturerList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(kManufacturerRole, QVariant::fromValue<void*>(rank.Manufacturer));
        item->setCheckState(rank.Checked ? Qt::Checked : Qt::Unchecked);
    }
    // A current row gives the arrows something to act on at once.
    if (ManufacturerList_->count() > 0)
        ManufacturerList_->setCurrentRow(0);
}

void TProductOptionsFrame::MoveSelected(int offset) {
    const int row = ManufacturerList_->currentRow();
    const int target = row + offset;
    // Covers a missing selection (row -1) and both ends: with 5 rows, moving row 4 by 1 gives
    // target 5, which is refused.
    if (row < 0 || target < 0 || target >= ManufacturerList_->count())
        return;
    const QSignalBlocker blocker(ManufacturerList_);
    // takeItem passes ownership to this method until insertItem returns it, so nothing may leave
    // in between. The target counts in the shortened list: moving C in A B C D by 1 leaves A B D,
    // and inserting at 3 gives A B D C. Tick and manufacturer pointer travel with the item.
    QListWidgetItem* item = ManufacturerList_->takeItem(row);
    ManufacturerList_->insertItem(target, item);
    // Keeps the moved row current, so that repeated clicks carry the same manufacturer further.
    ManufacturerList_->setCurrentRow(target);
    FDefaultOrder = false;
    FModified = true;
    UpdateActions();
}

void TProductOptionsFrame::UpActionExecute() { MoveSelected(-1); }

void TProductOptionsFrame::DownActionExecute() { MoveSelected(1); }

// Excludes the top row as well as -1, the value for no current row.
void TProductOptionsFrame::UpActionUpdate() { UpAction_->setEnabled(ManufacturerList_->currentRow() > 0); }

void TProductOptionsFrame::DownActionUpdate() {
    const int row = ManufacturerList_->currentRow();
    // The test for row >= 0 is needed because -1 would pass the second comparison in any list that
    // has rows.
    DownAction_->setEnabled(row >= 0 && row < ManufacturerList_->count() - 1);
}

void TProductOptionsFrame::ManufacturerListClickCheck() {
    FModified = true;
    // Changing a tick leaves the default state just as a move does, since the defaults have every
    // box ticked.
    FDefaultOrder = false;
    UpdateActions();
}

void TProductOptionsFrame::DefaultsActionExecute() {
    // Without the block, each box ticked below would run ManufacturerListClickCheck.
    const QSignalBlocker blocker(ManufacturerList_);
    // Sorts by the displayed text.
    ManufacturerList_->sortItems(Qt::AscendingOrder);
    for (int i = 0; i < ManufacturerList_->count(); ++i)
        ManufacturerList_->item(i)->setCheckState(Qt::Checked);
    if (ManufacturerList_->count() > 0)
        ManufacturerList_->setCurrentRow(0);
    // Set by hand, as the defaults still have to be saved: the page is modified and in default
    // order at the same time.
    FDefaultOrder = true;
    FModified = true;
    UpdateActions();
}

void TProductOptionsFrame::DefaultsActionUpdate() { DefaultsAction_->setEnabled(!FDefaultOrder); }

// To be called after every change of the current row, the order or FDefaultOrder.
void TProductOptionsFrame::UpdateActions() {
    UpActionUpdate();
    DownActionUpdate();
    DefaultsActionUpdate();
}

void TProductOptionsFrame::SaveRanks() {
    // The row order is the ranking. Unticked manufacturers are included too, with Checked false,
    // so they keep their place.
    std::vector<TManufacturerRank> order;
    order.reserve(static_cast<std::size_t>(ManufacturerList_->count()));
    for (int i = 0; i < ManufacturerList_->count(); ++i) {
        const QListWidgetItem* item = ManufacturerList_->item(i);
        order.push_back({ManufacturerOf(item), item->checkState() == Qt::Checked});
    }
    TkbxSettings& ranks = *ApplicationData->GetRankSettings();
    // The new order is complete before the stored ranks are cleared, and clearing comes before
    // writing so that the two do not mix.
    ClearRanks(ranks, kRankKey);
    WriteRanks(ranks, order, FDefaultOrder);
}

void TProductOptionsFrame::RefreshProductPages() {
    // The callback may be unset, in which case there is nothing to refresh.
    if (const auto& refresh = ApplicationData->MainWindow().RefreshOpenPages)
        refresh(kProductListingPageRole);
}

// SaveRanks writes "Ranked" with the positions: the ranking is one whole.
bool TProductOptionsFrame::SaveOptions() {
    // Ranks and check box are both written before the refresh, so that the product pages are
    // redrawn from the new values.
    SaveRanks();
    ApplicationData->GetSettings()->WriteBool("UniversalProducts", UniversalCheckBox_->isChecked());
    RefreshProductPages();
    return true;
}

bool TProductOptionsFrame::IsModified() {
    // The check box is compared with the stored value, so switching it on and off again counts as
    // no change. List edits are only flagged: moving a row down and back up still counts as one.
    return FModified || UniversalCheckBox_->isChecked() != ApplicationData->GetShowUniversalProducts();
}

} // namespace torvane
