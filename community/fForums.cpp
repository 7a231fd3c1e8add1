/*
 * Runs a stack of two sheets, a grid of forums and a topic frame, under one search bar.
 * ShowForumCategory and ShowForum each end any search, refill their sheet only when it no longer
 * holds the right content, and then switch the stack. DoSearch puts its results into the same
 * topic frame that shows a forum's topics, so the results are detached from the frame before they
 * are freed. A search leaves FShownCategory and FShownForum as they were, and CancelSearch uses
 * them to go back. Sheet changes end in PageControlChange, which brings watermark and search bar
 * into line.
 */
#include "fForums.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/SearchBox.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "community/ForumGridModels.h"
#include "community/ForumPageLook.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForumTopics.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {
constexpr const char* kCommunityGroup = "CommunityGroup";
constexpr int kSearchEditWidth = 220;
constexpr int kForumWidth = 297;
constexpr int kTopicCountWidth = 109;
constexpr int kPostCountWidth = 105;
constexpr int kLockedWidth = 59;
constexpr int kButtonGap = 4;
const TBasePage::TGridLayoutNames kForumsLayout{"Forums", "forum", "{68A50429-B02D-4E45-BA23-767CC08AFD10}",
                                                "ForumsViewRevision"};
} // namespace

TForumsPage::TForumsPage(QWidget* owner) : TBasePage(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("ForumsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FSearchPanel = new QWidget(this);
    FSearchPanel->setObjectName("SearchPanel");
    FSearchPanel->setFixedHeight(kSearchPanelHeight);
    auto* panel = new QHBoxLayout(FSearchPanel);
    panel->setContentsMargins(kButtonGap, 2, kButtonGap, 2);
    panel->setSpacing(kButtonGap);
    FNewTopicButton = new QPushButton("New Topic", FSearchPanel);
    FNewTopicButton->setObjectName("NewTopicButton");
    FNewTopicButton->setIcon(QIcon(MainWindowImage(kNewTopicImage, 16)));
    FNewTopicButton->hide();
    const TSearchControls search = MakeSearchControls(FSearchPanel, this, kSearchEditWidth);
    FSearchEdit = search.Edit;
    FSearchAction = search.Action;
    FSearchButton = search.Button;
    panel->addWidget(FNewTopicButton);
    panel->addStretch(1);
    panel->addWidget(FSearchEdit);
    panel->addWidget(FSearchButton);

    FSearchBox = new TSearchBox(FSearchEdit, FSearchAction, this);
    FSearchBox->OnSearch = [this] { RunGuarded([this] { DoSearch(); }); };
    FSearchBox->OnCancel = [this] { RunGuarded([this] { CancelSearch(); }); };
    FSearchBox->IsShowingSearchResults = [this] { return IsShowingSearchResults(); };

    FPageControl = new QStackedWidget(this);
    FPageControl->setObjectName("PageControl");
    FForumsView = new TForumsModel(this);
    FForumsView->setObjectName("ForumsView");
    FForumsGrid = new TGridView(FPageControl);
    FForumsGrid->setObjectName("ForumsGrid");
    FForumsGrid->SetSourceModel(FForumsView);
    SetupGridView(FForumsGrid, false);
    FForumsDelegate = new TForumCellDelegate(FForumsGrid);
    FForumsGrid->setItemDelegate(FForumsDelegate);
    FForumsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FForumsGrid->setColumnHidden(TForumsModel::DescriptionColumn, true);
    FForumsGrid->setColumnWidth(TForumsModel::ForumColumn, kForumWidth);
    FForumsGrid->setColumnWidth(TForumsModel::TopicCountColumn, kTopicCountWidth);
    FForumsGrid->setColumnWidth(TForumsModel::PostCountColumn, kPostCountWidth);
    FForumsGrid->setColumnWidth(TForumsModel::ForumLockedColumn, kLockedWidth);
    // The forum name takes the width the other columns leave. Stretching the last section is off
    // so that the last column does not claim a share of it.
    FForumsGrid->header()->setSectionResizeMode(TForumsModel::ForumColumn, QHeaderView::Stretch);
    FForumsGrid->header()->setStretchLastSection(false);
    FForumsGrid->installEventFilter(this);
    connect(FForumsGrid, &QAbstractItemView::doubleClicked, this,
            Guarded([this](const QModelIndex&) { ForumsViewDblClick(); }));
    FForumTopicsFrame = new TForumTopicsFrame(FPageControl);
    FForumTopicsFrame->TopicsGrid()->installEventFilter(this);
    FForumTopicsFrame->SetSheetChangeHandler([this] { UpdateSearchPanel(); });
    FPageControl->addWidget(FForumsGrid);
    FPageControl->addWidget(FForumTopicsFrame);
    // Connected after both sheets are in: adding the first page to an empty stack already changes
    // the current index, and the handler would run in the middle of construction.
    connect(FPageControl, &QStackedWidget::currentChanged, this, Guarded([this](int) { PageControlChange(); }));
    // The forum is read at the click, not when the button is set up. A search keeps FShownForum,
    // so a new topic started from the results still goes to the forum shown before.
    connect(FNewTopicButton, &QPushButton::clicked, this, Guarded([this] {
                if (FShownForum)
                    FForumTopicsFrame->NewTopic(FShownForum);
            }));

    layout->addWidget(FSearchPanel);
    layout->addWidget(FPageControl, 1);
    FSearchBox->ResetSearch();
}

// Has to happen in the destructor's body. The topic frame is a child widget and is deleted only by
// the base class, after the members are gone, so it would otherwise outlive the results it points
// to.
TForumsPage::~TForumsPage() { FreeSearchResults(); }

const std::string& TForumsPage::SearchText() const { return FSearchBox->SearchText(); }

int TForumsPage::ActiveSheet() const { return FPageControl->currentIndex(); }

// The stack signals only a real change of index, so for the sheet already on top the handler is
// called by hand. Either way PageControlChange runs once.
void TForumsPage::SetActiveSheet(int Sheet) {
    if (FPageControl->currentIndex() == Sheet)
        PageControlChange();
    else
        FPageControl->setCurrentIndex(Sheet);
}

bool TForumsPage::FreeSearchResults() {
    if (!FSearchResults)
        return false;
    // Asked before the reset, because afterwards there is no pointer left to compare with the
    // frame's topics. ShowForum uses the answer to learn that the frame was emptied and must be
    // filled again.
    const bool shown = IsShowingSearchResults();
    if (shown)
        FForumTopicsFrame->Empty();
    FSearchResults.reset();
    return shown;
}

// Compares identity, not content: the frame shows the results when it holds this very object. The
// first test keeps an empty frame and absent results, both null, from counting as a match.
bool TForumsPage::IsShowingSearchResults() const {
    return FSearchResults && FForumTopicsFrame->Topics() == FSearchResults.get();
}

void TForumsPage::ShowForumCategory(ThvForumCategory* Category) {
    FNewTopicButton->hide();
    FShownForum = nullptr;
    FSearchBox->ResetSearch();
    FreeSearchResults();
    // The same category again keeps its rows and the user's place in the grid. A null category
    // that replaces another one clears the grid.
    if (Category != FShownCategory) {
        FShownCategory = Category;
        const TWaitScope wait;
        std::vector<TForumsModel::TRow> rows;
        if (Category) {
            ThvForumList& forums = Category->Forums();
            rows.reserve(static_cast<std::size_t>(forums.GetCount()));
            // Rows are added in list order, so source row i is forum i. ForumsViewDblClick relies
            // on this.
            for (int i = 0; i < forums.GetCount(); ++i)
                rows.push_back(TForumsModel::RowOf(*forums.GetItem(i)));
        }
        FForumsView->SetRows(std::move(rows));
        TGridServices::FocusFirstDataRow(FForumsGrid);
    }
    SetActiveSheet(ForumsSheet);
    PaintForumsWatermark();
}

// Forum must not be null. Clearing FShownCategory makes a later cancel return to the forum, and
// the next ShowForumCategory fill the grid anew.
void TForumsPage::ShowForum(ThvForum* Forum) {
    FNewTopicButton->show();
    TForumTopicsFrame::ApplyPostingRight(FNewTopicButton, Forum);
    FShownCategory = nullptr;
    FSearchBox->ResetSearch();
    const bool emptied = FreeSearchResults();
    // A forum whose load failed is loaded again when it is shown; one that
    // answered with no topics is not asked again.
    if (Forum != FShownForum || emptied || !Forum->Topics().Loaded()) {
        FShownForum = Forum;
        // Topics already loaded are used again: a change of forum or an emptied frame alone needs
        // no new load.
        if (!Forum->Topics().Loaded()) {
            const TWaitScope wait;
            Forum->Topics().Load();
        }
        FForumTopicsFrame->ShowForumTopics(Forum);
    }
    SetActiveSheet(TopicsSheet);
}

void TForumsPage::DoSearch() {
    const std::string text = FSearchBox->BeginSearch();
    // The old results go before the new ones are assigned; the assignment would free them while
    // the frame still showed them.
    FreeSearchResults();
    {
        const TWaitScope wait;
        FSearchResults = CommunityData().GetForumStructure()->Search(text);
    }
    FForumTopicsFrame->ShowTopics(FSearchResults.get(), text);
    // The row count comes from the grid's model, so this must follow ShowTopics, which fills it.
    FSearchBox->EndSearch(FForumTopicsFrame->TopicsGrid()->Proxy()->rowCount() > 0);
    SetActiveSheet(TopicsSheet);
}

// The shown pointer is cleared first so that the Show call sees a change and fills its sheet
// again. With forum A shown, ShowForum(A) compares A with null and refills; without the clearing
// it would depend on the frame having been emptied. If nothing was shown before, null equals null
// and only the sheet is switched.
void TForumsPage::CancelSearch() {
    if (FShownForum) {
        ThvForum* forum = FShownForum;
        FShownForum = nullptr;
        ShowForum(forum);
    } else {
        ThvForumCategory* category = FShownCategory;
        FShownCategory = nullptr;
        ShowForumCategory(category);
    }
}

void TForumsPage::PageActivated() {
    TBasePage::PageActivated();
    TMainWindowServices* window = AppMainWindow();
    if (window && window->ActivateNavigationGroup)
        window->ActivateNavigationGroup(kCommunityGroup);
    // The navigation group is activated in any case; the sheet is refreshed only when the page is
    // active or stands alone.
    if (!IsActiveOrStandalone())
        return;
    if (ActiveSheet() == ForumsSheet) {
        PaintForumsWatermark();
    } else {
        FForumTopicsFrame->PageActivated();
        FForumTopicsFrame->PaintTopicsWatermark();
    }
}

void TForumsPage::PageControlChange() {
    if (ActiveSheet() == TopicsSheet)
        FForumTopicsFrame->PageActivated();
    PaintForumsWatermark();
    UpdateSearchPanel();
}

void TForumsPage::UpdateSearchPanel() {
    // Both levels count. The topic frame may stay on its post sheet while the forums sheet is on
    // top, and then the search bar must be visible. That is why this runs on changes of either
    // one.
    const bool editing =
        ActiveSheet() == TopicsSheet && FForumTopicsFrame->ActiveSheet() == TForumTopicsFrame::PostSheet;
    FSearchPanel->setVisible(!editing);
}

void TForumsPage::PaintForumsWatermark() {
    if (TGridServices* grids = AppGridServices())
        grids->PaintGridWatermark(FForumsGrid, kForumsWatermark);
}

void TForumsPage::ForumsViewDblClick() {
    // Sorting can put a forum in another grid row, so the view's index is mapped back first. If
    // the top row shows the third forum, the source row is 2 and GetItem(2) is opened. The bounds
    // test covers a list that became shorter since the grid was filled.
    const QModelIndex source = FForumsGrid->MapToSource(FForumsGrid->currentIndex());
    if (!FShownCategory || !source.isValid() || source.row() >= FShownCategory->Forums().GetCount())
        return;
    // If the navigator cannot open the node, or the page still shows another forum afterwards, the
    // forum is shown directly.
    ThvForum* forum = FShownCategory->Forums().GetItem(source.row());
    // Through the Community navigator, which selects the forum's node and
    // shows the forum here: tree and page stay in step.
    if (!OpenNavigatorNode(kCommunityGroup, NodeData(forum)) || FShownForum != forum)
        ShowForum(forum);
}

void TForumsPage::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // Replaces the constructor's fixed height with one that follows the edit's font and style: a
    // hint of 22 gives 30, of which the layout's margins take 4.
    FSearchPanel->setFixedHeight(FSearchEdit->sizeHint().height() + 8);
}

void TForumsPage::ApplySettings() {
    TBasePage::ApplySettings();
    if (ApplyAdvancedGridsSetting(FForumsGrid, Qt::DefaultContextMenu))
        FForumTopicsFrame->ApplyAdvancedGrids();
}

void TForumsPage::LoadLayout() {
    TBasePage::LoadLayout();
    LoadGridLayout(FForumsGrid, kForumsLayout);
    // These names are written out again in SaveLayout. Change them in both places, or a saved
    // layout is no longer found.
    FForumTopicsFrame->LoadTopicsLayout("Topics", "topic", "{AAF6F898-2EF0-4CAF-8FAA-B32794D72856}",
                                        "TopicsViewRevision");
}

void TForumsPage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(FForumsGrid, kForumsLayout);
    FForumTopicsFrame->SaveTopicsLayout("Topics", "{AAF6F898-2EF0-4CAF-8FAA-B32794D72856}", "TopicsViewRevision");
}

void TForumsPage::Search() { FSearchEdit->setFocus(); }

bool TForumsPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the grid of the sheet on top is repainted. The event is then passed on, so the grid
    // still handles its own resize.
    if (event->type() == QEvent::Resize && IsActiveOrStandalone() &&
        FForumTopicsFrame->ActiveSheet() == TForumTopicsFrame::ListSheet) {
        if (watched == FForumsGrid && ActiveSheet() == ForumsSheet)
            PaintForumsWatermark();
        else if (watched == FForumTopicsFrame->TopicsGrid() && ActiveSheet() == TopicsSheet)
            FForumTopicsFrame->PaintTopicsWatermark();
    }
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
