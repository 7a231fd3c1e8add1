/*
 * Builds the search panel and grid that a browse page stands on and routes the page's operations
 * to them. The constructor ties the search box's callbacks to DoSearch, RefreshPage and
 * IsSearchMode, so a descendant supplies the behaviour behind the controls. BeginBoxSearch and
 * EndBoxSearch bracket a search: the first yields the text to look for, the second reports whether
 * rows came of it. Page names are optional; without them, activation touches no navigator group
 * and no grid layout is loaded or saved.
 */
#include "BrowsePageBase.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/SearchBox.h"
#include "app/shell/fMain.h"
#include "content/BrowseGridModels.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
constexpr int kPanelGap = 4;
constexpr int kPanelPadding = 8;

TGridServices* GridServices() { return AppGridServices(); }
} // namespace

TBrowsePageBase::TBrowsePageBase(QWidget* owner, const QString& gridName, const std::string& linkName,
                                 std::string reportTitle, int watermark)
    : TBasePage(owner), FReportTitle(std::move(reportTitle)), FWatermark(watermark) {
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    FSearchPanel = new QWidget(this);
    FSearchPanel->setObjectName("SearchPanel");
    const TSearchControls search = MakeSearchControls(FSearchPanel, this, kSearchEditWidth);
    FSearchEdit = search.Edit;
    FSearchAction = search.Action;
    FSearchButton = search.Button;
    FSearchButton->setIconSize(QSize(16, 16));
    FSearchPanel->setFixedHeight(FSearchEdit->sizeHint().height() + kPanelPadding);
    // No layout manages the panel's children, so its resize events are watched and eventFilter
    // places the edit and the button.
    FSearchPanel->installEventFilter(this);

    FSearchBox = new TSearchBox(FSearchEdit, FSearchAction, this);
    // The callbacks reach virtual methods, and DoSearch is pure here, so the box must not start a
    // search before the descendant is constructed.
    FSearchBox->OnSearch = [this] { RunGuarded([this] { DoSearch(); }); };
    FSearchBox->OnCancel = [this] { RunGuarded([this] { RefreshPage(); }); };
    FSearchBox->IsShowingSearchResults = [this] { return IsSearchMode(); };

    FGrid = new TGridView(this);
    FGrid->setObjectName(gridName);
    SetupGridView(FGrid, false);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->header()->setStretchLastSection(true);
    FGrid->installEventFilter(this);
    FDelegate = new TBrowseCellDelegate(FGrid, 0);
    FGrid->setItemDelegate(FDelegate);
    // The link refers to the grid. As a member it is destroyed before QWidget deletes its
    // children, so it goes first.
    FReportLink = std::make_unique<TGridReportLink>(linkName, FGrid);

    FLayout->addWidget(FSearchPanel);
    FLayout->addWidget(FGrid, 1);
}

// Defined here because the header only forward declares TGridReportLink, and the unique_ptr needs
// the complete type to delete it.
TBrowsePageBase::~TBrowsePageBase() = default;

const std::string& TBrowsePageBase::CurrentSearchText() const { return FSearchBox->SearchText(); }

void TBrowsePageBase::SearchPanelResize() {
    const int width = FSearchPanel->width();
    const QSize button = FSearchButton->sizeHint();
    const int top = (FSearchPanel->height() - FSearchEdit->sizeHint().height()) / 2;
    // Placed from the right edge inwards. In a panel 600 wide with a button of 70 and an edit of
    // 193, the button starts at 600 - 70 - 4 = 526 and the edit at 600 - 70 - 193 - 8 = 329, so it
    // ends at 522, one gap before the button.
    FSearchButton->setGeometry(width - button.width() - kPanelGap, (FSearchPanel->height() - button.height()) / 2,
                               button.width(), button.height());
    FSearchEdit->setGeometry(width - button.width() - FSearchEdit->width() - 2 * kPanelGap, top, FSearchEdit->width(),
                             FSearchEdit->sizeHint().height());
}

// Resizes are only observed here; the base class still decides whether the event is consumed. A
// grid resized while IsActiveOrStandalone is false gets no new watermark until PageActivated
// paints it.
bool TBrowsePageBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == FSearchPanel)
            SearchPanelResize();
        else if (watched == FGrid && IsActiveOrStandalone())
            UpdateGridBackground();
    }
    return TBasePage::eventFilter(watched, event);
}

void TBrowsePageBase::UpdateGridBackground() {
    if (TGridServices* grids = GridServices())
        grids->PaintGridWatermark(FGrid, FWatermark);
}

void TBrowsePageBase::ResetSearchBox() { FSearchBox->ResetSearch(); }

void TBrowsePageBase::CancelSearch() { FSearchBox->CancelSearch(); }

void TBrowsePageBase::SetPageNames(TPageNames names) { FPageNames = std::move(names); }

void TBrowsePageBase::PageActivated() {
    TBasePage::PageActivated();
    UpdateGridBackground();
    if (!FPageNames)
        return;
    TMainWindowServices* window = AppMainWindow();
    // ActivateNavigationGroup is a callback that may be unset, so it is tested as well as the
    // window. An empty group name leaves the navigator alone.
    if (!FPageNames->Group.empty() && window && window->ActivateNavigationGroup)
        window->ActivateNavigationGroup(FPageNames->Group);
    UpdateGridBackground();
}

void TBrowsePageBase::LoadLayout() {
    TBasePage::LoadLayout();
    if (FPageNames)
        LoadGridLayout(FGrid,
                       {FPageNames->Layout, FPageNames->DisplayName, FPageNames->Revision, FPageNames->RevisionKey});
}

// Passes the same names in the same order as LoadLayout; keep the two in step, or a stored layout
// will not match what is asked for.
void TBrowsePageBase::SaveLayout() {
    TBasePage::SaveLayout();
    if (FPageNames)
        SaveGridLayout(FGrid,
                       {FPageNames->Layout, FPageNames->DisplayName, FPageNames->Revision, FPageNames->RevisionKey});
}

std::string TBrowsePageBase::BeginBoxSearch() { return FSearchBox->BeginSearch(); }

// Counts the proxy's rows, which are those the grid presents, so call it after the results have
// been put into the grid.
void TBrowsePageBase::EndBoxSearch() { FSearchBox->EndSearch(FGrid->Proxy()->rowCount() > 0); }

void TBrowsePageBase::ApplySettings() {
    TBasePage::ApplySettings();
    // The built-in grid menus come with the customisation.
    if (ApplyAdvancedGridsSetting(FGrid, Qt::CustomContextMenu))
        FGrid->header()->setContextMenuPolicy(FGrid->contextMenuPolicy());
}

void TBrowsePageBase::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // A new font or style can change the edit's size hint, which would leave the height fixed in
    // the constructor out of date. A changed height also raises a resize event, which places the
    // controls again.
    FSearchPanel->setFixedHeight(FSearchEdit->sizeHint().height() + kPanelPadding);
}

void TBrowsePageBase::SetReportTitle(TGridReportLink& link) {
    link.ReportTitle = FReportTitle;
    if (TPrintSystem* print = AppPrintSystem())
        print->ComponentPrinter().Printer().setCreator(kReportCreator);
}

void TBrowsePageBase::Print() {
    TBasePage::Print();
    SetReportTitle(*FReportLink);
    if (TPrintSystem* print = AppPrintSystem())
        print->PreviewReport(*FReportLink, true, true);
}

bool TBrowsePageBase::CanPrint() { return UserCanEdit(); }

namespace {
// Keyboard focus can sit on the scroll area's viewport instead of the view itself, so both count
// as the grid.
bool HasFocus(const TGridView* grid) { return grid->hasFocus() || grid->viewport()->hasFocus(); }
} // namespace

void TBrowsePageBase::DoCopy() {
    if (HasFocus(FGrid))
        FGrid->CopySelectedRecords();
    else
        TBasePage::DoCopy();
}

// Uses the same focus test as DoCopy, so both pick the same handler. With the focus elsewhere, as
// in the search edit, the base class answers.
bool TBrowsePageBase::CanCopy() { return HasFocus(FGrid) ? true : TBasePage::CanCopy(); }

void TBrowsePageBase::Search() {
    TBasePage::Search();
    FSearchEdit->setFocus();
}

} // namespace torvane
