/*
 * Shows custom installs on two stacked sheets: a grid of vehicle folders for one year or for the
 * uncategorized ones, and a TInstallsBase frame for one vehicle's projects or a single project.
 * ShowInstalls reads the folders from disk into TInstallsModel and brings up the grid. A double
 * click there takes the hidden Folder cell to ManageInstall, which fills the frame, switches
 * sheets and selects the vehicle's node in the navigator. The navigator is reached only through
 * IInstallCategories, held by the frame, and may be absent.
 */
#include "guide/fInstalls.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <vector>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/ImageCellDelegate.h"
#include "app/shell/ShellServices.h"
#include "guide/core/uInstallFolders.h"
#include "guide/fInstallsBase.h"
#include "guide/uIntf.h"
#include "platform/Paths.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
constexpr int kNameWidth = 413;
// LoadLayout and SaveLayout pass these same values; they have to stay in agreement, or a saved
// layout would not be found or accepted on loading.
constexpr const char* kInstallsLayoutName = "Installs";
constexpr const char* kInstallsLayoutRevision = "{6B16621E-388B-47BA-9CA0-64BED14273AB}";
constexpr const char* kRevisionKey = "InstallsViewRevision";

// A new sheet of the page control, named, with a margin-free column; answers
// the column.
QVBoxLayout* AddSheet(QStackedWidget* pages, const char* name) {
    // The sheet is created without a parent; addWidget makes the stacked widget its owner.
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(sheet);
    return column;
}
} // namespace

// The grid's rows: Name, Date Modified and the hidden Folder.
class TInstallsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset tells the attached views that all their indexes are void, so the rows may be
    // swapped as a whole, even for an empty list.
    void SetRows(std::vector<TInstallRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows, so a valid parent must answer 0; columnCount follows the same
        // rule.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
            return {};
        const TInstallRow& row = rows_[static_cast<std::size_t>(index.row())];
        // Only the name column answers the image role; for the others it falls to the role check
        // below and yields nothing.
        if (role == kImageRole && index.column() == TInstallsPage::NameColumn)
            return TInstallsPage::kFolderImage;
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case TInstallsPage::NameColumn:
            return Q(row.Name);
        case TInstallsPage::UpdatedColumn:
            // Modified counts seconds since the epoch. It goes out as a date and not as text,
            // which leaves the formatting to the view.
            return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(row.Modified));
        case TInstallsPage::FolderColumn:
            return Q(row.Folder);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kCaptions[] = {"Name", "Date Modified", "Folder"};
        return section >= 0 && section < 3 ? QVariant(kCaptions[section]) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<TInstallRow> rows_;
};

TInstallsPage::TInstallsPage(QWidget* owner) : TBasePage(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("InstallsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageControl = new QStackedWidget(this);
    FPageControl->setObjectName("PageControl");
    layout->addWidget(FPageControl);

    // Sheets are numbered in the order they are added, this one 0 and "ViewPage" 1, and
    // FoldersSheet and ViewSheet must match that order.
    QVBoxLayout* foldersLayout = AddSheet(FPageControl, "FoldersPage");
    QWidget* foldersPage = foldersLayout->parentWidget();
    FInstallsView = new TInstallsModel(this);
    FInstallsView->setObjectName("InstallsView");
    FInstallsGrid = new TGridView(foldersPage);
    FInstallsGrid->setObjectName("InstallsGrid");
    // The model is set before the columns are hidden and sized below, since the header has no
    // columns to act on until a model supplies them.
    FInstallsGrid->SetSourceModel(FInstallsView);
    SetupGridView(FInstallsGrid, false);
    FInstallsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FInstallsGrid->setItemDelegate(new TImageCellDelegate(FInstallsGrid, NameColumn));
    FInstallsGrid->setColumnHidden(FolderColumn, true);
    FInstallsGrid->setColumnWidth(NameColumn, kNameWidth);
    FInstallsGrid->SetSortKeys({{NameColumn, Qt::AscendingOrder}});
    FInstallsGrid->installEventFilter(this);
    connect(FInstallsGrid, &QAbstractItemView::doubleClicked, this, Guarded([this](const QModelIndex& index) {
                // The click arrives as a position in the sorted grid, whereas the handler wants a
                // model row. With the rows "B", "A" sorted by name, a click on the first line must
                // give row 1.
                const QModelIndex source = FInstallsGrid->MapToSource(index);
                if (source.isValid())
                    InstallsViewCellDblClick(source.row());
            }));
    foldersLayout->addWidget(FInstallsGrid);

    QVBoxLayout* viewLayout = AddSheet(FPageControl, "ViewPage");
    FInstallFrame = new TInstallsBase(viewLayout->parentWidget());
    FInstallFrame->setObjectName("InstallFrame");
    viewLayout->addWidget(FInstallFrame);

    // Without shell services, or when the group's frame does not implement the interface, there is
    // no navigator to talk to; SelectFolderNode then does nothing.
    if (ShellServices())
        SetInstallCategories(dynamic_cast<IInstallCategories*>(ShellGroupFrame("InstallsGroup")));
}

TInstallsPage::~TInstallsPage() = default;

QAbstractItemModel* TInstallsPage::InstallsView() const { return FInstallsView; }

int TInstallsPage::ActiveSheet() const { return FPageControl->currentIndex(); }

void TInstallsPage::SetInstallCategories(IInstallCategories* categories) {
    FInstallFrame->SetInstallCategories(categories);
}

void TInstallsPage::ShowCategoryInstalls(int Year) { ShowInstalls(Year); }

void TInstallsPage::ShowUncategorizedInstalls() { ShowInstalls(kUncategorizedYear); }

// Reads the disk on each call, so folders added or removed since the last showing are taken into
// account. The inner block ends the wait scope before the sheet is switched.
void TInstallsPage::ShowInstalls(int year) {
    const std::string installs = AppInstallsPath();
    {
        const TWaitScope wait;
        FInstallsView->SetRows(InstallRowsOfYear(ReadVehicleFolders(installs), year));
    }
    FPageControl->setCurrentIndex(FoldersSheet);
    UpdateGridBackground();
}

void TInstallsPage::ManageInstall(const std::string& Folder) {
    FInstallFrame->ShowProjects(Folder);
    FPageControl->setCurrentIndex(ViewSheet);
    // Registered vehicle folders end with a slash, so one is added before the navigator's list is
    // searched. A folder not listed there, such as that of a vehicle without projects, may still
    // be shown by the frame.
    SelectFolderNode(paths::IncludeTrailingSlash(Folder));
}

void TInstallsPage::ViewInstall(const std::string& Folder) {
    FInstallFrame->ShowProject(Folder);
    FPageControl->setCurrentIndex(ViewSheet);
}

void TInstallsPage::SelectFolderNode(const std::string& Folder) {
    IInstallCategories* categories = FInstallFrame->GetInstallCategories();
    if (TProjectFolderNodes* vehicles = categories ? categories->GetVehicleFolderNodes() : nullptr)
        torvane::SelectFolderNode(*vehicles, Folder);
}

std::string TInstallsPage::StripFirstWord(const std::string& Name) { return torvane::StripFirstWord(Name); }

void TInstallsPage::UpdateGridBackground() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(FInstallsGrid, kInstallsWatermark);
}

// Takes a row of the model, not of the grid. The hidden column supplies the full path, which the
// visible name alone would not give.
void TInstallsPage::InstallsViewCellDblClick(int row) {
    const QModelIndex folder = FInstallsView->index(row, FolderColumn);
    if (folder.isValid())
        ManageInstall(S(folder.data().toString()));
}

void TInstallsPage::PageActivated() {
    TBasePage::PageActivated();
    TMainWindowServices* window = AppMainWindow();
    // The callback is tested as well as the window, because it may not have been assigned.
    if (window && window->ActivateNavigationGroup)
        window->ActivateNavigationGroup("InstallsGroup");
    UpdateGridBackground();
}

void TInstallsPage::ApplySettings() {
    TBasePage::ApplySettings();
    ApplyAdvancedGridsSetting(FInstallsGrid, Qt::DefaultContextMenu);
}

void TInstallsPage::LoadLayout() {
    TBasePage::LoadLayout();
    LoadGridLayout(FInstallsGrid, {kInstallsLayoutName, "custom install", kInstallsLayoutRevision, kRevisionKey});
}

void TInstallsPage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(FInstallsGrid, {kInstallsLayoutName, "custom install", kInstallsLayoutRevision, kRevisionKey});
}

bool TInstallsPage::eventFilter(QObject* watched, QEvent* event) {
    // Resizes are skipped while the page is inactive, as PageActivated repaints the background
    // when it is shown again. The event is passed on in either case, so the grid still lays itself
    // out.
    if (watched == FInstallsGrid && event->type() == QEvent::Resize && IsActiveOrStandalone())
        UpdateGridBackground();
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
