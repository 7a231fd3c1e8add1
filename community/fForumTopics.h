#pragma once
// TForumTopicsFrame: a list of forum topics in a grid and, under it, the
// posts of the focused topic as a stack of post frames (TThreadFrame), with
// a second sheet holding the post editor (TForumPostFrame). It shows a
// forum's topics, a search result or vehicle list, or one topic alone.
//
// The frame owns neither the list it shows nor the topics and posts, and its
// post frames point at them: before a shown list is freed or refilled, the
// frame is made to show another list or is emptied (Empty).
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/fBase.h"

class QFrame;
class QLabel;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace torvane {

class TForumCellDelegate;
class TForumPostFrame;
class TGridView;
class TThreadFrame;
class TTopicsModel;
class ThvCustomTopicList;
class ThvForum;
class ThvMessageReceiver;
class ThvThread;
class ThvTopic;
struct TForumTopicChange;

class TForumTopicsFrame : public TBasePage {
    Q_OBJECT
public:
    // The sheets of the frame's page control.
    enum TSheet { ListSheet = 0, PostSheet = 1 };
    static constexpr int kTopicsWatermark = 13;

    Q_INVOKABLE explicit TForumTopicsFrame(QWidget* owner = nullptr);
    ~TForumTopicsFrame() override;

    void ShowTopics(ThvCustomTopicList* List, const std::string& SearchText);
    void ShowForumTopics(ThvForum* Forum);
    void ShowSingleTopic(ThvTopic* Topic);
    // Shows nothing: no list, no rows, no current topic, no post frames.
    void Empty();

    // A command that posts (New Topic) enabled only where the service takes
    // a new topic (an account that may post, a forum that is not locked),
    // with the reason as its hint otherwise. Forum: nullptr when not known.
    static void ApplyPostingRight(QWidget* Command, const ThvForum* Forum = nullptr);
    void NewTopic(ThvForum* Forum);
    void Reply(ThvTopic* Topic);
    void Edit(ThvThread* Post);
    void Quote(ThvTopic* Topic, ThvThread* Post);

    void PageActivated() override;
    void ShowForumAlert();
    void PaintTopicsWatermark();

    ThvCustomTopicList* Topics() const { return FTopics; }
    ThvTopic* CurrentTopic() const { return FCurrentTopic; }
    ThvForum* Forum() const { return FForum; }
    const std::string& SearchText() const { return FSearchText; }
    // The post frames made so far: a long topic shows its first screen at
    // once and the rest in slices from the event loop.
    const std::vector<TThreadFrame*>& ThreadFrames() const { return FThreadFrames; }
    bool ThreadFramesPending() const;
    // Makes the frames of the posts still waiting for their slice.
    void FinishThreadFrames();
    double PostPanelRatio() const { return FPostPanelRatio; }
    int ActiveSheet() const;
    void SetActiveSheet(int Sheet);
    // A sheet change runs this instead of the frame's own handler when set
    // (the forum page takes it over).
    void SetSheetChangeHandler(std::function<void()> Handler) { FSheetChangeHandler = std::move(Handler); }

    TGridView* TopicsGrid() const { return FTopicsGrid; }
    TTopicsModel* TopicsView() const { return FTopicsView; }
    TForumPostFrame* ForumPostFrame() const { return FForumPostFrame; }
    QWidget* BottomPanel() const { return FBottomPanel; }
    QWidget* TopicListSheet() const { return FTopicListSheet; }
    QToolButton* CloseButton() const { return FCloseButton; }

    // The topic behind a grid row of the source model.
    ThvTopic* TopicOfRow(int Row) const;

    // The grid's layout under its name (the forum page and the community
    // frame keep theirs under different names).
    void LoadTopicsLayout(const std::string& Name, const std::string& DisplayName, const std::string& Revision,
                          const std::string& RevisionKey);
    void SaveTopicsLayout(const std::string& Name, const std::string& Revision, const std::string& RevisionKey);
    void ApplyAdvancedGrids();

protected:
    // The page control changed its sheet.
    virtual void PageControlChange();
    // The frame's own sheet-change step: the watermark on "List".
    void DefaultSheetChange();
    // Adds a topic's row (and repaints the watermark).
    void AppendTopicRow(ThvTopic* Topic);
    // Focuses the row of the shown list's topic, scrolled into view.
    void FocusTopicRow(std::int32_t TopicId);
    QWidget* TopSlot() const { return FTopSlot; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTopic(ThvTopic* Topic);
    void ShowThreads();
    // Adds the frames of the posts waiting until there are MinimumPosts
    // more, the stack is MinimumHeight high and Milliseconds have passed.
    void AddThreadSlice(int MinimumPosts, int MinimumHeight, int Milliseconds);
    void AddThreadFrame(ThvTopic* Topic, ThvThread* Post);
    void FreeThreadFrames();
    void FocusedRowChanged();
    void OpenBottomPanel();
    void CloseButtonClick();
    void SetHeaderExpanded(bool Expanded);
    void SaveButtonClick();
    void ReceiveMessage(std::int32_t Msg, void* Data);
    void ReplyPosted(ThvThread* Post);
    void TopicCreated(const TForumTopicChange& Change);
    static ThvTopic* FindOrAdd(ThvCustomTopicList& List, const TForumTopicChange& Change);

    QStackedWidget* FPageControl;
    QWidget* FTopSlot;
    QWidget* FTopicListSheet;
    QSplitter* FSplitter;
    TGridView* FTopicsGrid;
    TTopicsModel* FTopicsView;
    TForumCellDelegate* FDelegate;
    QWidget* FBottomPanel;
    QFrame* FHeaderPanel;
    QLabel* FSubjectLabel;
    QLabel* FFromLabel;
    QLabel* FDateLabel;
    QLabel* FForumLabel;
    QToolButton* FHeaderExpandButton;
    QToolButton* FCloseButton;
    QScrollArea* FThreadsScrollBox;
    QVBoxLayout* FThreadsLayout;
    TForumPostFrame* FForumPostFrame;

    std::unique_ptr<ThvMessageReceiver> FReceiver;
    std::vector<TThreadFrame*> FThreadFrames;
    // The next slice of the current topic's posts: those it had when shown,
    // from FNextThreadSlicePost to FThreadSliceEnd.
    QTimer* FThreadSliceTimer;
    int FNextThreadSlicePost = 0;
    int FThreadSliceEnd = 0;
    int FStackHeight = 0;
    double FPostPanelRatio = -1;
    ThvCustomTopicList* FTopics = nullptr;
    ThvTopic* FCurrentTopic = nullptr;
    ThvForum* FForum = nullptr;
    std::string FSearchText;
    std::function<void()> FSheetChangeHandler;
    // A fill of the grid is running: its focus changes show no posts.
    bool FFilling = false;
};

} // namespace torvane
