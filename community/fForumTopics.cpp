/*
 * Shows a list of forum topics in a sorted grid with the focused topic's posts stacked below it,
 * and swaps in a second sheet for writing posts. Focus drives the display: a new current row is
 * mapped back to its place in the topic list, the topic's posts are loaded if it has none, and a
 * frame is built per post. A first slice of frames is built at once and a timer adds the rest,
 * both sharing one position counter that is reset whenever the frames are freed. Application
 * messages about new replies and topics update the list, the grid rows and the stack. Grid rows
 * and list items are matched by position, and the post frames hold pointers to posts, so frames
 * must go before the posts they show.
 */
#include "fForumTopics.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/AppTitles.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "community/ForumGridModels.h"
#include "community/core/ForumLabels.h"
#include "community/core/ForumRights.h"
#include "community/core/ForumStamps.h"
#include "community/core/ForumWebSite.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForumPost.h"
#include "community/fThread.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/ElidingLabel.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kHeaderExpandedHeight = 73;
constexpr int kHeaderCollapsedHeight = 24;
constexpr int kSubjectWidth = 293;
constexpr int kViewsWidth = 58;
constexpr int kRepliesWidth = 66;
constexpr int kLastReplyWidth = 153;
// A long topic shows a screen of posts, and at least this many, at once; the
// rest follow in slices of this many milliseconds, the window answering
// between them.
constexpr int kFirstSlicePosts = 10;
constexpr int kThreadSliceMilliseconds = 25;

// Builds one caption and value pair in columns 1 and 2 of the header grid; columns 0 and 3 are
// left to the expand and close buttons. The parent owns both labels, and only the value label is
// returned because the caption never changes.
QLabel* AddHeaderLine(QGridLayout* grid, QWidget* parent, int row, const char* caption, const char* name) {
    auto* title = new QLabel(caption, parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Forum texts: plain, in the room the header has.
    auto* value = new TElidingLabel(parent);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(title, row, 1);
    grid->addWidget(value, row, 2);
    return value;
}

} // namespace

TForumTopicsFrame::TForumTopicsFrame(QWidget* owner) : TBasePage(owner) {
    setObjectName("ForumTopicsFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTopSlot = new QWidget(this);
    FTopSlot->setObjectName("TopSlot");
    auto* topLayout = new QVBoxLayout(FTopSlot);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The slot above the sheets starts empty and hidden. A derived page reaches it through
    // TopSlot() and has to show it after filling it.
    FTopSlot->hide();
    FPageControl = new QStackedWidget(this);
    FPageControl->setObjectName("PageControl");
    layout->addWidget(FTopSlot);
    layout->addWidget(FPageControl, 1);

    // The list sheet: the grid over the posts of the focused topic.
    FTopicListSheet = new QWidget(FPageControl);
    FTopicListSheet->setObjectName("TopicListSheet");
    auto* listLayout = new QVBoxLayout(FTopicListSheet);
    listLayout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Vertical, FTopicListSheet);
    FSplitter->setObjectName("Splitter");
    // Dragging the splitter cannot squeeze either part to nothing, so the post panel disappears
    // only by being hidden, which is the state ShowTopic tests before reopening it.
    FSplitter->setChildrenCollapsible(false);
    listLayout->addWidget(FSplitter);

    FTopicsView = new TTopicsModel(this);
    FTopicsView->setObjectName("TopicsView");
    FTopicsGrid = new TGridView(FSplitter);
    FTopicsGrid->setObjectName("TopicsGrid");
    FTopicsGrid->SetSourceModel(FTopicsView);
    SetupGridView(FTopicsGrid, false);
    FDelegate = new TForumCellDelegate(FTopicsGrid);
    FTopicsGrid->setItemDelegate(FDelegate);
    FTopicsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTopicsGrid->setColumnWidth(TTopicsModel::SubjectColumn, kSubjectWidth);
    FTopicsGrid->setColumnWidth(TTopicsModel::ViewCountColumn, kViewsWidth);
    FTopicsGrid->setColumnWidth(TTopicsModel::ReplyCountColumn, kRepliesWidth);
    FTopicsGrid->setColumnWidth(TTopicsModel::UpdatedColumn, kLastReplyWidth);
    // These columns are hidden, not removed, so the model's column numbers stay the same. The
    // sticky order below reads the row data directly and does not need its column to be visible.
    for (int column : {TTopicsModel::AuthorColumn, TTopicsModel::StickyColumn, TTopicsModel::CreatedColumn,
                       TTopicsModel::TopicLockedColumn, TTopicsModel::MovedColumn})
        FTopicsGrid->setColumnHidden(column, true);
    FTopicsGrid->header()->setSectionResizeMode(TTopicsModel::SubjectColumn, QHeaderView::Stretch);
    FTopicsGrid->header()->setStretchLastSection(false);
    // Sticky topics stay on top; the rest by their last reply, newest first.
    FTopicsGrid->Proxy()->SetCompareFunction([this](const QModelIndex& left, const QModelIndex& right, int result) {
        // The indexes belong to the source model, so their rows index Rows() directly, whatever
        // order the grid shows.
        const auto& rows = FTopicsView->Rows();
        const bool a = rows[static_cast<std::size_t>(left.row())].Sticky;
        const bool b = rows[static_cast<std::size_t>(right.row())].Sticky;
        // Two sticky topics, or two ordinary ones, keep the normal comparison of the sorted
        // column.
        if (a == b)
            return result;
        const int stickyFirst = a ? -1 : 1;
        // A descending sort turns the comparison round, so the sign is turned here as well and the
        // two cancel out. With a sticky left row the result is -1 when ascending and 1 when
        // descending, and the sticky row comes first both times.
        return FTopicsGrid->Proxy()->sortOrder() == Qt::DescendingOrder ? -stickyFirst : stickyFirst;
    });
    FTopicsGrid->sortByColumn(TTopicsModel::UpdatedColumn, Qt::DescendingOrder);
    // This connection is what fills the post panel: code that wants a topic shown from the list
    // sets the grid's current index and lets the signal do the rest. Moving between columns of the
    // same row does not fire it, so the posts are not rebuilt then.
    connect(FTopicsGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { FocusedRowChanged(); }));

    FBottomPanel = new QWidget(FSplitter);
    FBottomPanel->setObjectName("BottomPanel");
    auto* bottomLayout = new QVBoxLayout(FBottomPanel);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    FHeaderPanel = new QFrame(FBottomPanel);
    FHeaderPanel->setObjectName("HeaderPanel");
    auto* header = new QGridLayout(FHeaderPanel);
    header->setContentsMargins(4, 2, 4, 2);
    header->setVerticalSpacing(1);
    FHeaderExpandButton = new QToolButton(FHeaderPanel);
    FHeaderExpandButton->setObjectName("HeaderExpandButton");
    FHeaderExpandButton->setCheckable(true);
    FHeaderExpandButton->setChecked(true);
    FHeaderExpandButton->setAutoRaise(true);
    FHeaderExpandButton->setArrowType(Qt::DownArrow);
    FHeaderExpandButton->setFixedSize(13, 13);
    header->addWidget(FHeaderExpandButton, 0, 0, Qt::AlignTop);
    FSubjectLabel = AddHeaderLine(header, FHeaderPanel, 0, "Subject:", "SubjectLabel");
    FFromLabel = AddHeaderLine(header, FHeaderPanel, 1, "From:", "FromLabel");
    FDateLabel = AddHeaderLine(header, FHeaderPanel, 2, "Date:", "DateLabel");
    FForumLabel = AddHeaderLine(header, FHeaderPanel, 3, "Forum:", "ForumLabel");
    header->setColumnStretch(2, 1);
    FCloseButton = new QToolButton(FHeaderPanel);
    FCloseButton->setObjectName("CloseButton");
    FCloseButton->setAutoRaise(true);
    FCloseButton->setText(QString::fromUtf8("\u2715"));
    FCloseButton->setToolTip("Close");
    header->addWidget(FCloseButton, 0, 3, Qt::AlignTop | Qt::AlignRight);
    FHeaderPanel->setFixedHeight(kHeaderExpandedHeight);
    // The labels cover much of the panel and take mouse events for text selection, so each needs
    // the filter too for a double click anywhere on the header to work.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{FHeaderPanel, FSubjectLabel, FFromLabel, FDateLabel, FForumLabel})
        widget->installEventFilter(this);

    FThreadsScrollBox = new QScrollArea(FBottomPanel);
    FThreadsScrollBox->setObjectName("ThreadsScrollBox");
    FThreadsScrollBox->setWidgetResizable(true);
    FThreadsScrollBox->setFrameShape(QFrame::NoFrame);
    auto* threads = new QWidget;
    threads->setObjectName("ThreadsContainer");
    threads->setAutoFillBackground(true);
    threads->setBackgroundRole(QPalette::Window);
    FThreadsLayout = new QVBoxLayout(threads);
    FThreadsLayout->setContentsMargins(0, 8, 0, 0);
    FThreadsLayout->setSpacing(0);
    // The stretch stays the last item of the layout and pushes a short stack to the top.
    // AddThreadFrame inserts at count() - 1 and relies on it being there.
    FThreadsLayout->addStretch(1);
    FThreadsScrollBox->setWidget(threads);
    bottomLayout->addWidget(FHeaderPanel);
    bottomLayout->addWidget(FThreadsScrollBox, 1);
    // The order added here, grid first and panel second, is the order in which OpenBottomPanel
    // passes its sizes.
    FSplitter->addWidget(FTopicsGrid);
    FSplitter->addWidget(FBottomPanel);
    FBottomPanel->hide();

    // The post sheet: the editor.
    auto* postSheet = new QWidget(FPageControl);
    postSheet->setObjectName("TopicPostSheet");
    auto* postLayout = new QVBoxLayout(postSheet);
    postLayout->setContentsMargins(0, 0, 0, 0);
    FForumPostFrame = new TForumPostFrame(postSheet);
    postLayout->addWidget(FForumPostFrame);
    // The order of these two calls gives the sheets their indexes, which must match ListSheet (0)
    // and PostSheet (1).
    FPageControl->addWidget(FTopicListSheet);
    FPageControl->addWidget(postSheet);

    connect(FHeaderExpandButton, &QToolButton::toggled, this, [this](bool on) { SetHeaderExpanded(on); });
    connect(FCloseButton, &QToolButton::clicked, this, Guarded([this] { CloseButtonClick(); }));
    connect(FForumPostFrame->SaveButton(), &QPushButton::clicked, this, Guarded([this] { SaveButtonClick(); }));
    connect(FForumPostFrame->PostCloseButton(), &QToolButton::clicked, this,
            Guarded([this] { SetActiveSheet(ListSheet); }));
    // Connected after both sheets are added, because a stacked widget already reports a change
    // when it gets its first page, and no handler should run for that one.
    connect(FPageControl, &QStackedWidget::currentChanged, this, Guarded([this](int) {
                if (FSheetChangeHandler)
                    FSheetChangeHandler();
                else
                    PageControlChange();
            }));

    FThreadSliceTimer = new QTimer(this);
    FThreadSliceTimer->setSingleShot(true);
    // A zero interval fires once the event loop has dealt with what is waiting, so input and
    // painting get their turn between two slices.
    FThreadSliceTimer->setInterval(0);
    // Each timed slice makes at least one frame, however slow, so the stack is sure to advance;
    // the height condition is already met at 0, which leaves the time to decide.
    connect(FThreadSliceTimer, &QTimer::timeout, this,
            Guarded([this] { AddThreadSlice(1, 0, kThreadSliceMilliseconds); }));

    FReceiver = std::make_unique<ThvMessageReceiver>();
    ListenToApplication(*FReceiver,
                        [this](std::int32_t Msg, void* Data, ThvMessageReceiver*) { ReceiveMessage(Msg, Data); });
}

// The receiver goes first, so that no message arrives asking for a new frame while the frames are
// being deleted.
TForumTopicsFrame::~TForumTopicsFrame() {
    FReceiver.reset();
    FreeThreadFrames();
}

// --- showing ------------------------------------------------------------------------

void TForumTopicsFrame::ShowTopics(ThvCustomTopicList* List, const std::string& SearchText) {
    // Both are cleared before anything else, so the focus change further down starts without the
    // previous topic or forum. ShowForumTopics sets the forum again once this method returns.
    FCurrentTopic = nullptr;
    FForum = nullptr;
    FBottomPanel->hide();
    FHeaderPanel->setFrameShape(QFrame::NoFrame);
    FTopicsGrid->show();
    FCloseButton->show();
    FTopics = List;
    FSearchText = SearchText;
    FDelegate->SetSearchText(SearchText);
    {
        const TWaitScope wait;
        std::vector<TTopicsModel::TRow> rows;
        if (List) {
            rows.reserve(static_cast<std::size_t>(List->GetCount()));
            for (int i = 0; i < List->GetCount(); ++i)
                rows.push_back(TTopicsModel::RowOf(*List->GetItem(i)));
        }
        // Dropping the current index before the rows are replaced makes the later focus on the
        // first row a real change, even if row 0 was current before. Without it the posts of the
        // old list's topic could stay on view.
        FTopicsGrid->setCurrentIndex(QModelIndex());
        FTopicsView->SetRows(std::move(rows));
    }
    // Focusing the first row runs FocusedRowChanged, which shows that topic and reopens the panel
    // hidden above. With an empty list there is no topic to focus and the panel stays hidden.
    TGridServices::FocusFirstDataRow(FTopicsGrid);
    // Needed besides the sheet change below: if the list sheet is already active, setting it again
    // signals nothing. If the editor is active, this call does nothing and the sheet change
    // follows.
    PaintTopicsWatermark();
    SetActiveSheet(ListSheet);
}

void TForumTopicsFrame::ShowForumTopics(ThvForum* Forum) {
    // The forum must be set after this call, since ShowTopics resets it to null.
    ShowTopics(&Forum->Topics(), std::string());
    FForum = Forum;
    // The focused topic's posts came before the forum was known: its lock
    // decides their commands too.
    for (TThreadFrame* frame : FThreadFrames)
        frame->ApplyPostingRights();
}

void TForumTopicsFrame::ShowSingleTopic(ThvTopic* Topic) {
    FCurrentTopic = nullptr;
    FForum = nullptr;
    // The panel's share is measured only while it is really on screen, as the height of a hidden
    // widget says nothing about what the user chose. A panel 240 high in a sheet of 600 gives 0.4.
    if (FBottomPanel->isVisible() && FTopicListSheet->height() > 0)
        FPostPanelRatio = static_cast<double>(FBottomPanel->height()) / FTopicListSheet->height();
    ShowTopic(Topic);
    // Set after ShowTopic, because OpenBottomPanel may just have given the header a styled frame.
    FHeaderPanel->setFrameShape(QFrame::NoFrame);
    FTopicsGrid->hide();
    FBottomPanel->show();
    SetActiveSheet(ListSheet);
    FCloseButton->hide();
}

// Call this before the shown list is freed or refilled. The frames are freed explicitly at the end
// because a topic shown by ShowSingleTopic has no grid row behind it, so clearing the current
// index may signal nothing.
void TForumTopicsFrame::Empty() {
    FTopics = nullptr;
    FCurrentTopic = nullptr;
    FForum = nullptr;
    FTopicsGrid->setCurrentIndex(QModelIndex());
    FTopicsView->SetRows({});
    FreeThreadFrames();
}

ThvTopic* TForumTopicsFrame::TopicOfRow(int Row) const {
    // The row is checked against both the list and the model, since the list belongs to someone
    // else and may have grown or shrunk since the rows were made. A row outside either one gives
    // null.
    if (!FTopics || Row < 0 || Row >= FTopics->GetCount() || Row >= FTopicsView->rowCount())
        return nullptr;
    return FTopics->GetItem(Row);
}

void TForumTopicsFrame::FocusedRowChanged() {
    const TWaitScope wait;
    // The grid is sorted, so the row on screen is not the position in the list; it has to be
    // mapped to the source model before TopicOfRow can use it.
    const QModelIndex source = FTopicsGrid->MapToSource(FTopicsGrid->currentIndex());
    ThvTopic* topic = source.isValid() ? TopicOfRow(source.row()) : nullptr;
    if (topic)
        ShowTopic(topic);
    else
        FreeThreadFrames();
}

void TForumTopicsFrame::ShowTopic(ThvTopic* Topic) {
    FCurrentTopic = Topic;
    // A content server's texts, of any length: cut to what a label lays out
    // at once.
    FSubjectLabel->setText(Q(ForumLabelText(Topic->Subject())));
    FFromLabel->setText(Q(ForumLabelText(Topic->Author())));
    FDateLabel->setText(Q(ForumStampText(ForumLabelText(Topic->CreateDate()))));
    FForumLabel->setText(Q(ForumLabelText(Topic->Forum())));
    // Posts are fetched only when the topic holds none, so coming back to a topic uses the ones
    // already loaded.
    if (Topic->Threads().GetCount() == 0) {
        try {
            Topic->Threads().Load();
        } catch (...) {
            // The old frames point at another topic's posts.
            FreeThreadFrames();
            throw;
        }
    }
    ShowThreads();
    // isHidden tests the panel's own state, whereas isVisible would also be false while the whole
    // page is off screen. An open panel is left alone, so moving through the topics keeps the
    // splitter where the user dragged it.
    if (FBottomPanel->isHidden())
        OpenBottomPanel();
}

void TForumTopicsFrame::ShowThreads() {
    FreeThreadFrames();
    // The end is fixed at the count of this moment. In a topic with 40 posts the slices stop at
    // index 39, and a reply that arrives later as index 40 gets its frame from ReplyPosted, not a
    // second one from here.
    FThreadSliceEnd = FCurrentTopic->Threads().GetCount();
    // The box may have no useful height before the panel is first opened; the minimum number of
    // posts then decides how much is built.
    AddThreadSlice(kFirstSlicePosts, std::max(FThreadsScrollBox->viewport()->height(), 1), 0);
}

// Goes on from the shared position until all three minimums are met or no post is left. For the
// first slice with a viewport of 600, frames 100 high stop it at the 10th post, while frames 40
// high carry it on to the 15th, where the stack reaches 600.
void TForumTopicsFrame::AddThreadSlice(int MinimumPosts, int MinimumHeight, int Milliseconds) {
    if (!ThreadFramesPending())
        return;
    const TWaitScope wait;
    const TLockUpdateScope lock;
    // Painting of the stack is held back until the slice is complete, so the user does not see it
    // grow frame by frame.
    const TUpdatesOffScope update(FThreadsScrollBox->widget());
    QElapsedTimer slice;
    slice.start();
    ThvThreadList& posts = FCurrentTopic->Threads();
    for (int made = 1; ThreadFramesPending(); ++made) {
        AddThreadFrame(FCurrentTopic, posts.GetItem(FNextThreadSlicePost++));
        if (made >= MinimumPosts && FStackHeight >= MinimumHeight && slice.elapsed() >= Milliseconds)
            break;
    }
    // The timer is single-shot, so every slice that leaves posts waiting has to start it again.
    if (ThreadFramesPending())
        FThreadSliceTimer->start();
}

bool TForumTopicsFrame::ThreadFramesPending() const {
    // The smaller of the two bounds is used, so a topic that has lost posts since it was shown is
    // not read past its end. After FreeThreadFrames the end is 0 and nothing is pending, even with
    // a current topic set.
    return FCurrentTopic && FNextThreadSlicePost < std::min(FThreadSliceEnd, FCurrentTopic->Threads().GetCount());
}

// A minimum that no topic reaches keeps the loop running until nothing is pending. A timer already
// started may still fire afterwards; it then finds no post waiting and returns.
void TForumTopicsFrame::FinishThreadFrames() { AddThreadSlice(std::numeric_limits<int>::max(), 0, 0); }

void TForumTopicsFrame::AddThreadFrame(ThvTopic* Topic, ThvThread* Post) {
    auto* frame = new TThreadFrame(FThreadsScrollBox->widget());
    // The search text and the topic are handed over before ShowThread, which fills the frame.
    frame->SetSearchText(FSearchText);
    frame->SetTopic(Topic);
    // Laid out at the stack's width from the start.
    frame->resize(FThreadsScrollBox->viewport()->width(), frame->height());
    frame->ShowThread(Post);
    frame->SetTopicsFrame(this);
    // Below every frame already there, above the closing stretch.
    FThreadsLayout->insertWidget(FThreadsLayout->count() - 1, frame);
    FThreadFrames.push_back(frame);
    // Read after ShowThread, when the frame has its content; AddThreadSlice compares this sum with
    // the height it has to fill.
    FStackHeight += frame->height();
}

void TForumTopicsFrame::FreeThreadFrames() {
    // The timer and the counters are reset together with the frames, otherwise a waiting slice
    // would go on adding posts to a stack that has been cleared.
    FThreadSliceTimer->stop();
    FNextThreadSlicePost = 0;
    FThreadSliceEnd = 0;
    FStackHeight = 0;
    // Deleting a widget also takes it out of its layout, so only the closing stretch remains
    // there.
    for (TThreadFrame* frame : FThreadFrames)
        delete frame;
    FThreadFrames.clear();
}

void TForumTopicsFrame::OpenBottomPanel() {
    const int sheetHeight = FTopicListSheet->height();
    int panel = 0;
    int grid = 0;
    // The ratio is -1 until a panel height has been remembered, and the panel then gets about two
    // thirds. A sheet of 600 gives 400 to the panel and 200 to the grid; with a remembered 0.4 it
    // is 240 and 360.
    if (FPostPanelRatio >= 0) {
        panel = static_cast<int>(std::trunc(FPostPanelRatio * sheetHeight));
        grid = sheetHeight - static_cast<int>(std::trunc(sheetHeight * FPostPanelRatio));
    } else {
        panel = (sheetHeight / 3) * 2;
        grid = sheetHeight / 3;
    }
    FHeaderPanel->setFrameShape(QFrame::StyledPanel);
    FBottomPanel->show();
    FSplitter->setSizes({grid, panel});
}

void TForumTopicsFrame::CloseButtonClick() {
    // The share is taken before hiding, so the next focused topic reopens the panel at the same
    // proportion. A sheet without height is skipped to avoid dividing by zero.
    if (FTopicListSheet->height() > 0)
        FPostPanelRatio = static_cast<double>(FBottomPanel->height()) / FTopicListSheet->height();
    FBottomPanel->hide();
}

void TForumTopicsFrame::SetHeaderExpanded(bool Expanded) {
    FHeaderExpandButton->setArrowType(Expanded ? Qt::DownArrow : Qt::RightArrow);
    FHeaderPanel->setFixedHeight(Expanded ? kHeaderExpandedHeight : kHeaderCollapsedHeight);
}

bool TForumTopicsFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == FHeaderPanel || watched == FSubjectLabel || watched == FFromLabel || watched == FDateLabel ||
         watched == FForumLabel)) {
        // Toggling the button, instead of resizing the panel here, keeps its arrow, its checked
        // state and the panel height in step through the toggled signal.
        FHeaderExpandButton->toggle();
        // The event is consumed, so a double click on a selectable label does not select a word as
        // well.
        return true;
    }
    return TBasePage::eventFilter(watched, event);
}

// --- sheets and editing -------------------------------------------------------------

int TForumTopicsFrame::ActiveSheet() const { return FPageControl->currentIndex(); }

void TForumTopicsFrame::SetActiveSheet(int Sheet) { FPageControl->setCurrentIndex(Sheet); }

void TForumTopicsFrame::ApplyPostingRight(QWidget* Command, const ThvForum* Forum) {
    const std::string refusal =
        NewTopicRefusal(ApplicationData ? ApplicationData->GetSessionManager() : nullptr, Forum);
    // An empty refusal means that posting is allowed. The same text is the hint, so an enabled
    // command has none and a disabled one gives its reason.
    Command->setEnabled(refusal.empty());
    Command->setToolTip(Q(refusal));
}

void TForumTopicsFrame::NewTopic(ThvForum* Forum) {
    SetActiveSheet(PostSheet);
    FForumPostFrame->PrepareNewTopic(Forum);
}

void TForumTopicsFrame::Reply(ThvTopic* Topic) {
    SetActiveSheet(PostSheet);
    FForumPostFrame->PrepareReply(Topic);
}

void TForumTopicsFrame::Edit(ThvThread* Post) {
    // Filled before the sheet changes: a post the editor cannot hold whole
    // is refused (the user is told) and the list stays. The editor's box
    // has the focus once its sheet shows.
    if (FForumPostFrame->PrepareEdit(Post))
        SetActiveSheet(PostSheet);
}

void TForumTopicsFrame::Quote(ThvTopic* Topic, ThvThread* Post) {
    SetActiveSheet(PostSheet);
    FForumPostFrame->PrepareQuote(Topic, Post);
}

void TForumTopicsFrame::SaveButtonClick() {
    // If saving fails the editor stays open with what was typed.
    if (!FForumPostFrame->Save())
        return;
    SetActiveSheet(ListSheet);
    // The topic just started is what the user looks for in the list.
    if (const std::int32_t topicId = FForumPostFrame->PostedTopicId())
        FocusTopicRow(topicId);
}

void TForumTopicsFrame::FocusTopicRow(std::int32_t TopicId) {
    // Looks the topic up in the list and focuses its row, which also shows its posts through the
    // focus signal. A topic that is not in the list leaves the focus as it was.
    for (int row = 0; FTopics && row < FTopics->GetCount() && row < FTopicsView->rowCount(); ++row) {
        if (FTopics->GetItem(row)->TopicId() != TopicId)
            continue;
        const QModelIndex index = FTopicsGrid->MapFromSource(FTopicsView->index(row, TTopicsModel::SubjectColumn));
        FTopicsGrid->setCurrentIndex(index);
        FTopicsGrid->scrollTo(index);
        return;
    }
}

void TForumTopicsFrame::PageControlChange() { DefaultSheetChange(); }

// Kept apart from the virtual PageControlChange, so that an override can still run this step.
void TForumTopicsFrame::DefaultSheetChange() {
    if (ActiveSheet() == ListSheet)
        PaintTopicsWatermark();
}

void TForumTopicsFrame::PageActivated() {
    TBasePage::PageActivated();
    ShowForumAlert();
    PaintTopicsWatermark();
}

void TForumTopicsFrame::ShowForumAlert() {
    if (!ApplicationData)
        return;
    TkbxSettings* settings = ApplicationData->GetSettings();
    if (!settings->ReadBool("ForumAlert", true))
        return;
    const std::string title = ProductTitle();
    ApplicationData->Ui().ShowDesktopAlert(2, kForumWebSiteName,
                                           Format("The Community section of %s is an integration of ", title.c_str()) +
                                               kForumWebSiteName + ". Click here to visit the web site.");
    // Written only after the alert was shown, so it appears once per settings store; a missing
    // entry counts as not yet shown.
    settings->WriteBool("ForumAlert", false);
}

void TForumTopicsFrame::PaintTopicsWatermark() {
    if (ActiveSheet() != ListSheet || !ApplicationData)
        return;
    if (TGridServices* grids = ApplicationData->GetGridServices())
        grids->PaintGridWatermark(FTopicsGrid, kTopicsWatermark);
}

void TForumTopicsFrame::LoadTopicsLayout(const std::string& Name, const std::string& DisplayName,
                                         const std::string& Revision, const std::string& RevisionKey) {
    LoadGridLayout(FTopicsGrid, {Name, DisplayName, Revision, RevisionKey});
}

void TForumTopicsFrame::SaveTopicsLayout(const std::string& Name, const std::string& Revision,
                                         const std::string& RevisionKey) {
    SaveGridLayout(FTopicsGrid, {Name, "", Revision, RevisionKey});
}

void TForumTopicsFrame::ApplyAdvancedGrids() { ApplyAdvancedGridsSetting(FTopicsGrid, Qt::DefaultContextMenu); }

// --- messages -----------------------------------------------------------------------

void TForumTopicsFrame::ReceiveMessage(std::int32_t Msg, void* Data) {
    // The message number alone tells what Data points to, so each cast below is valid only for its
    // own message. Other messages are ignored.
    if (!Data)
        return;
    if (Msg == kMsgForumReplyPosted)
        ReplyPosted(static_cast<ThvThread*>(Data));
    else if (Msg == kMsgForumTopicCreated)
        TopicCreated(*static_cast<TForumTopicChange*>(Data));
}

namespace {

bool HoldsPost(ThvTopic& Topic, const ThvThread* Post) {
    // Compares addresses, not contents: the question is whether this very post object is in the
    // topic, and a copy of it does not count.
    for (int i = 0; i < Topic.Threads().GetCount(); ++i)
        if (Topic.Threads().GetItem(i) == Post)
            return true;
    return false;
}

} // namespace

void TForumTopicsFrame::ReplyPosted(ThvThread* Post) {
    // Another list's copy of the topic counts the reply too.
    const auto follow = [Post](ThvTopic& topic) {
        // A topic that already holds the post itself is not counted again; only a separate copy of
        // the topic has to catch up.
        if (topic.TopicId() != Post->TopicId() || HoldsPost(topic, Post))
            return false;
        topic.SetNumReplies(topic.NumReplies() + 1);
        topic.SetLastPostDate(Post->CreateDate());
        return true;
    };
    if (FTopics)
        for (int i = 0; i < FTopics->GetCount() && i < FTopicsView->rowCount(); ++i) {
            ThvTopic* topic = FTopics->GetItem(i);
            if (topic->TopicId() != Post->TopicId())
                continue;
            // The current topic is left to the step further down. Following it here too would
            // count the reply twice, 5 replies becoming 7 and not 6, because the post is not yet
            // among its posts at the second call.
            if (topic != FCurrentTopic)
                follow(*topic);
            // The grid shows row values built from the topic and does not follow later changes to
            // it, so the row is built anew.
            FTopicsView->ReplaceRow(i, TTopicsModel::RowOf(*topic));
        }
    if (!FCurrentTopic || Post->TopicId() != FCurrentTopic->TopicId())
        return;
    // The reply goes below every post: the posts still waiting come first.
    FinishThreadFrames();
    ThvThread* shown = Post;
    if (follow(*FCurrentTopic)) {
        // The current topic is a separate copy here, so it gets its own copy of the post. The
        // frame then points at a post that belongs to the topic on show and not to the sender's
        // one.
        shown = FCurrentTopic->Threads().AddNew();
        shown->Assign(*Post);
    }
    AddThreadFrame(FCurrentTopic, shown);
    // The reply is what the user wants to see: scrolled into view once laid out.
    QPointer<TThreadFrame> added = FThreadFrames.back();
    // Runs from the event loop, by which time another topic may have been focused and the frame
    // deleted; the guarded pointer is then null and nothing is scrolled.
    QTimer::singleShot(0, this, [this, added] {
        if (!added)
            return;
        // Laid out first, so the stack has its new height to scroll in.
        if (QLayout* stack = FThreadsScrollBox->widget()->layout())
            stack->activate();
        FThreadsScrollBox->ensureWidgetVisible(added, 0, 0);
    });
}

// Returns the list's own entry for the topic, adding one if its id is not there yet. The new entry
// is a copy with its first post included, so ShowTopic finds a post and does not load the topic
// again.
ThvTopic* TForumTopicsFrame::FindOrAdd(ThvCustomTopicList& List, const TForumTopicChange& Change) {
    const int index = List.IndexOfTopicId(Change.Topic->TopicId());
    if (index >= 0)
        return List.GetItem(index);
    ThvTopic* topic = List.AddNew();
    topic->Assign(*Change.Topic);
    topic->Threads().AddNew()->Assign(*Change.Thread);
    return topic;
}

void TForumTopicsFrame::TopicCreated(const TForumTopicChange& Change) {
    if (!Change.Topic || !Change.Thread)
        return;
    ThvTopic* topic = nullptr;
    // A forum's list takes only topics of that forum. With no forum known, a shown list takes a
    // topic only if its text matches the current vehicle.
    if (FForum) {
        if (Change.Topic->ForumId() != FForum->ForumId())
            return;
        topic = FindOrAdd(FForum->Topics(), Change);
    } else if (FTopics && ApplicationData) {
        hvVehicle2* vehicle = ApplicationData->GetCurrentVehicle();
        if (!vehicle || !vehicle->GetMake() || !vehicle->GetModel())
            return;
        const std::string make = vehicle->GetMake()->Make;
        const std::string model = vehicle->GetModel()->Model;
        // The vehicle is tried in both word orders, year last and year first, as in "Make Model
        // 2010" and "2010 Make Model"; one match is enough.
        const std::string first = Format("%s %s %d", make.c_str(), model.c_str(), vehicle->Year);
        const std::string second = Format("%d %s %s", vehicle->Year, make.c_str(), model.c_str());
        if (!TCommunityData::TopicMatchesText(*Change.Topic, Change.Thread, first) &&
            !TCommunityData::TopicMatchesText(*Change.Topic, Change.Thread, second))
            return;
        topic = FindOrAdd(*FTopics, Change);
    } else {
        return;
    }
    AppendTopicRow(topic);
}

void TForumTopicsFrame::AppendTopicRow(ThvTopic* Topic) {
    // The grid's own sort decides where the row appears. TopicOfRow still finds topics by model
    // row, so rows and list must be extended together.
    FTopicsView->AppendRow(TTopicsModel::RowOf(*Topic));
    PaintTopicsWatermark();
}

} // namespace torvane
