#pragma once
// TThreadFrame: one forum post in a topic frame's stack of posts: a header
// with the expand button, the author and the posting date, the post as HTML
// (FormatThreadHtml, bounded for layout and cut with a notice past the
// budget: BoundPostPage) and Edit, Quote and Reply buttons (Edit only on the
// user's own posts). The frame sizes itself to its content: expanded, the
// laid-out page plus header, footer and 20 pixels; collapsed, the header plus
// 9. A change of width lays the page out again through a queued call.
//
// The page runs no scripts and loads nothing by itself: its pictures come
// from the disk cache or are downloaded into it (ThvPostImageLoader of the
// community state), on workers and bounded (TDocumentPictures): the frame
// is shown at once and grows as they arrive. A link clicked in it opens only
// http, https and mailto addresses.
#include <QFrame>
#include <QPointer>
#include <memory>
#include <string>

#include "utils/widgets/uWebBrowserEx.h"

class QLabel;
class QToolButton;
class QPushButton;

namespace torvane {

class ThvMessageReceiver;
class ThvThread;
class ThvTopic;
class TForumTopicsFrame;
class TThreadFrame;

// The post's page: pictures come from its TDocumentPictures (also for a
// copy of the page, which asks its resources here), nothing else is loaded.
class TThreadViewer : public TWebBrowserEx {
    Q_OBJECT
public:
    explicit TThreadViewer(QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;
};

class TThreadFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 24;
    static constexpr int kFooterHeight = 24;

    explicit TThreadFrame(QWidget* owner = nullptr);
    ~TThreadFrame() override;

    void SetSearchText(const std::string& Text) { FSearchText = Text; }
    void SetTopic(ThvTopic* Topic) { FTopic = Topic; }
    void ShowThread(ThvThread* Thread);
    void SetTopicsFrame(TForumTopicsFrame* Frame);

    ThvThread* Thread() const { return FThread; }
    ThvTopic* Topic() const { return FTopic; }

    bool Expanded() const;
    void SetExpanded(bool Expanded);
    // The height rule of the current state.
    void ApplyHeight();

    // A link clicked in the page.
    void ThreadViewerHotSpotClick(const QUrl& Src);

    void EditButtonClick();
    void QuoteButtonClick();
    void ReplyButtonClick();

    TThreadViewer* Viewer() const { return ThreadViewer; }

    // Quote and Reply only where the service takes a reply (the topics
    // frame's forum and the topic are read again).
    void ApplyPostingRights();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReceiveMessage(std::int32_t Msg, void* Data);
    void ReapplyExpandedHeight();

    QFrame* HeaderPanel;
    QToolButton* ExpandButton;
    QLabel* AuthorLabel;
    QLabel* PostedLabel;
    TThreadViewer* ThreadViewer;
    QFrame* FooterPanel;
    QPushButton* EditButton;
    QPushButton* QuoteButton;
    QPushButton* ReplyButton;

    ThvThread* FThread = nullptr;
    ThvTopic* FTopic = nullptr;
    QPointer<TForumTopicsFrame> FTopicsFrame;
    std::string FSearchText;
    std::unique_ptr<ThvMessageReceiver> FReceiver;
    bool FReapplyQueued = false;
};

} // namespace torvane
