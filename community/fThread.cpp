/*
 * Shows one post and keeps the frame as high as its content. ShowThread fills header and page,
 * decides which buttons are offered and ends in ApplyHeight, where the frame's height is set. The
 * height is worked out again when the expand button toggles, when pictures arrive and when the
 * width changes. ShowThread reads the search text and the topic, so SetSearchText and SetTopic
 * come before it. The buttons only pass the post or topic on to the topics frame, and a message
 * about an edited post leads back into ShowThread.
 */
#include "fThread.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DocumentPictures.h"
#include "app/shell/fMainCommands.h"
#include "community/core/ForumLabels.h"
#include "community/core/ForumRights.h"
#include "community/core/ForumStamps.h"
#include "community/core/PostPage.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumThreads.h"
#include "community/core/hvPostImages.h"
#include "community/fForumTopics.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/widgets/ElidingLabel.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Used both around the viewer and as the document's own margin, so text starts 8 + 8 = 16 pixels
// from the frame's edge, plus the viewer's border if it has one.
constexpr int kMargin = 8;
constexpr int kExpandedExtra = 20;
constexpr int kCollapsedExtra = 9;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 21;
constexpr int kHeaderImage = 68;
constexpr int kEditImage = 72;
constexpr int kQuoteImage = 48;
constexpr int kReplyImage = 73;

QPushButton* MakeFooterButton(QWidget* parent, const char* name, const char* caption, int image) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setIcon(QIcon(MainWindowImage(image, 16)));
    // Starts disabled: without a topics frame a click has nowhere to go. SetTopicsFrame and
    // ApplyPostingRights enable it later.
    button->setEnabled(false);
    return button;
}

} // namespace

// --- viewer -------------------------------------------------------------------------

TThreadViewer::TThreadViewer(QWidget* parent) : TWebBrowserEx(parent) {}

// The document asks here for what its HTML names. Anything but an image gets NoResource's answer,
// so the text browser's default, which would read local files, is not reached.
QVariant TThreadViewer::loadResource(int type, const QUrl& name) {
    // Never fetched here: only what arrived on the workers.
    return type == QTextDocument::ImageResource ? TDocumentPictures::PictureResource(*document(), name)
                                                : NoResource(type, name);
}

namespace {

// The pictures of posts, from the community's loader; none without the
// application's state.
TPictureFetch PostPictureFetch() {
    if (!ApplicationData)
        return {};
    // The loader is looked up here, once, and captured, so a running fetch does not go through
    // CommunityData() itself.
    return [loader = CommunityData().GetPostImageLoader()](const QUrl& address, const std::stop_token& stop) {
        std::string stream;
        // The predicate lets the load notice a stop request while it runs. Whatever is in the
        // stream afterwards is the answer; an empty stream gives an empty array.
        loader->Load(S(address.toString()), stream, [&stop] { return stop.stop_requested(); });
        return QByteArray::fromStdString(stream);
    };
}

} // namespace

// --- frame --------------------------------------------------------------------------

TThreadFrame::TThreadFrame(QWidget* owner) : QFrame(owner) {
    setObjectName("ThreadFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, 0, kMargin, kMargin);
    layout->setSpacing(0);

    HeaderPanel = new QFrame(this);
    HeaderPanel->setObjectName("HeaderPanel");
    HeaderPanel->setFixedHeight(kHeaderHeight);
    HeaderPanel->setFrameShape(QFrame::StyledPanel);
    HeaderPanel->setAutoFillBackground(true);
    HeaderPanel->setBackgroundRole(QPalette::AlternateBase);
    auto* header = new QHBoxLayout(HeaderPanel);
    header->setContentsMargins(4, 0, 4, 0);
    header->setSpacing(6);
    ExpandButton = new QToolButton(HeaderPanel);
    ExpandButton->setObjectName("ExpandButton");
    ExpandButton->setCheckable(true);
    ExpandButton->setChecked(true);
    ExpandButton->setArrowType(Qt::DownArrow);
    ExpandButton->setFixedSize(13, 13);
    ExpandButton->setAutoRaise(true);
    auto* headerImage = new QLabel(HeaderPanel);
    headerImage->setObjectName("HeaderImage");
    headerImage->setPixmap(MainWindowImage(kHeaderImage, 16));
    // Forum texts: plain, in the room the header has.
    AuthorLabel = new TElidingLabel(HeaderPanel);
    AuthorLabel->setObjectName("AuthorLabel");
    QFont bold = AuthorLabel->font();
    bold.setBold(true);
    AuthorLabel->setFont(bold);
    PostedLabel = new TElidingLabel(HeaderPanel);
    PostedLabel->setObjectName("PostedLabel");
    header->addWidget(ExpandButton);
    header->addWidget(headerImage);
    header->addWidget(AuthorLabel);
    header->addWidget(PostedLabel, 1);
    // A double-click goes first to the widget under the cursor, so the labels are watched as well
    // as the panel.
    for (QWidget* widget :
         {static_cast<QWidget*>(HeaderPanel), static_cast<QWidget*>(AuthorLabel), static_cast<QWidget*>(PostedLabel)})
        widget->installEventFilter(this);

    ThreadViewer = new TThreadViewer(this);
    ThreadViewer->setObjectName("ThreadViewer");
    ThreadViewer->SetShow3DBorder(false);
    // No scroll bars are needed, since ApplyHeight makes the frame tall enough for the whole page.
    ThreadViewer->SetShowScrollBars(false);
    ThreadViewer->SetShowContextMenu(false);
    // Links react to the mouse, but text cannot be selected with it.
    ThreadViewer->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    ThreadViewer->document()->setDocumentMargin(kMargin);
    QPalette palette = ThreadViewer->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    ThreadViewer->setPalette(palette);
    connect(ThreadViewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { ThreadViewerHotSpotClick(url); });
    // Pictures that arrive make the page taller or shorter.
    connect(&TDocumentPictures::Install(*ThreadViewer->document(), PostPictureFetch()),
            &TDocumentPictures::PicturesArrived, this, [this] {
                // A collapsed frame's height does not depend on the page. Expanding it later
                // measures the page again, with the pictures that came in meanwhile.
                if (Expanded())
                    ApplyHeight();
            });

    FooterPanel = new QFrame(this);
    FooterPanel->setObjectName("FooterPanel");
    FooterPanel->setFixedHeight(kFooterHeight);
    FooterPanel->setFrameShape(QFrame::NoFrame);
    auto* footer = new QHBoxLayout(FooterPanel);
    footer->setContentsMargins(0, 2, 0, 1);
    footer->setSpacing(4);
    footer->addStretch(1);
    EditButton = MakeFooterButton(FooterPanel, "EditButton", "Edit", kEditImage);
    QuoteButton = MakeFooterButton(FooterPanel, "QuoteButton", "Quote", kQuoteImage);
    ReplyButton = MakeFooterButton(FooterPanel, "ReplyButton", "Reply", kReplyImage);
    footer->addWidget(EditButton);
    footer->addWidget(QuoteButton);
    footer->addWidget(ReplyButton);
    FooterPanel->installEventFilter(this);
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(QuoteButton, &QPushButton::clicked, this, [this] { QuoteButtonClick(); });
    connect(ReplyButton, &QPushButton::clicked, this, [this] { ReplyButtonClick(); });
    connect(ExpandButton, &QToolButton::toggled, this, [this](bool) { ApplyHeight(); });

    layout->addWidget(HeaderPanel);
    layout->addWidget(ThreadViewer, 1);
    layout->addWidget(FooterPanel);

    // The handler captures this, so the receiver is owned by the frame and goes with it.
    FReceiver = std::make_unique<ThvMessageReceiver>();
    ListenToApplication(*FReceiver,
                        [this](std::int32_t Msg, void* Data, ThvMessageReceiver*) { ReceiveMessage(Msg, Data); });
}

// Defined here because the header only declares ThvMessageReceiver, and the unique_ptr needs the
// complete type to delete it.
TThreadFrame::~TThreadFrame() = default;

// Thread must not be null, and it is not owned: it has to live as long as the frame shows it. The
// height comes last because it is measured on the loaded page.
void TThreadFrame::ShowThread(ThvThread* Thread) {
    FThread = Thread;
    // A post is anyone's text, as long as a content server makes it: its
    // header lines are cut short, and its page is bounded (cut where the
    // layout budget ends, with a notice) before the view lays it out.
    AuthorLabel->setText(Q(ForumLabelText(Thread->Author())));
    PostedLabel->setText(Q("Posted on " + ForumStampText(ForumLabelText(Thread->CreateDate()))));
    ThreadViewer->LoadBoundedString(BoundPostPage(*Thread, FSearchText).Html);
    ThvSessionManager* session = AppSessionManager();
    // Without a session or a login nobody owns the post, and Edit stays hidden. This settles only
    // whether it is visible; SetTopicsFrame settles whether it is enabled.
    const bool own = session && session->LoginResult() && session->LoginResult()->ForumAuthorId == Thread->AuthorId();
    EditButton->setVisible(own);
    ApplyPostingRights();
    ApplyHeight();
}

void TThreadFrame::SetTopicsFrame(TForumTopicsFrame* Frame) {
    FTopicsFrame = Frame;
    EditButton->setEnabled(Frame != nullptr);
    ApplyPostingRights();
}

void TThreadFrame::ApplyPostingRights() {
    // Offered only where the service takes a reply: an account with a forum
    // author, a forum and a topic that are not locked.
    const std::string refusal =
        ReplyRefusal(AppSessionManager(), FTopicsFrame ? FTopicsFrame->Forum() : nullptr, FTopic);
    // The tooltip gives the reason for a refusal, and an empty one removes it. Without a topics
    // frame both buttons are off, whatever the refusal says.
    for (QPushButton* button : {QuoteButton, ReplyButton}) {
        button->setEnabled(FTopicsFrame != nullptr && refusal.empty());
        button->setToolTip(Q(refusal));
    }
}

bool TThreadFrame::Expanded() const { return ExpandButton->isChecked(); }

// The button signals only a real change, so setting the state it already has does not lay the page
// out again.
void TThreadFrame::SetExpanded(bool Expanded) { ExpandButton->setChecked(Expanded); }

void TThreadFrame::ApplyHeight() {
    ExpandButton->setArrowType(Expanded() ? Qt::DownArrow : Qt::RightArrow);
    ThreadViewer->setVisible(Expanded());
    FooterPanel->setVisible(Expanded());
    if (!Expanded()) {
        // 24 + 9 = 33 pixels: the header, the layout's bottom margin of 8 and one to spare.
        setFixedHeight(kHeaderHeight + kCollapsedExtra);
        return;
    }
    // The page is laid out at the width of the viewer's viewport: the
    // frame's, less the layout's margins and the viewer's frame. (The
    // frame's own contents margins are none: at the frame's width, the
    // lines ran past the viewer's right edge, under the stack's scroll bar.)
    const QMargins margins = layout()->contentsMargins() + contentsMargins();
    // A frame 500 wide with a borderless viewer gives 500 - 8 - 8 = 484. The lower bound of 1
    // matters while the frame is still very narrow: a negative text width means no limit, and each
    // paragraph would become one long line.
    const int width = std::max(1, this->width() - margins.left() - margins.right() - 2 * ThreadViewer->frameWidth());
    ThreadViewer->document()->setTextWidth(width);
    // Rounded up so that the last line is not cut. A page of 180.4 counts as 181, and the frame
    // becomes 181 + 24 + 24 + 20 = 249. Of the 20, the bottom margin takes 8 and the viewer gets
    // 12 beyond the page.
    const int documentHeight = static_cast<int>(std::ceil(ThreadViewer->document()->size().height()));
    setFixedHeight(documentHeight + kHeaderHeight + kFooterHeight + kExpandedExtra);
}

void TThreadFrame::ReapplyExpandedHeight() {
    // Cleared before the layout, so a resize that ApplyHeight sets off can queue another pass.
    FReapplyQueued = false;
    if (Expanded())
        ApplyHeight();
}

void TThreadFrame::ThreadViewerHotSpotClick(const QUrl& Src) {
    // Posts are anyone's HTML: only web and mail addresses are opened.
    const QString scheme = Src.scheme().toLower();
    // A relative link has an empty scheme and is ignored, as is a file link.
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        OpenUrl(S(Src.toString(QUrl::FullyEncoded)));
}

// The click handlers check their pointers again, since they can also be called directly and
// FTopicsFrame turns null by itself when the topics frame is destroyed.
void TThreadFrame::EditButtonClick() {
    if (FTopicsFrame && FThread)
        FTopicsFrame->Edit(FThread);
}

void TThreadFrame::QuoteButtonClick() {
    if (FTopicsFrame && FThread && FTopic)
        FTopicsFrame->Quote(FTopic, FThread);
}

void TThreadFrame::ReplyButtonClick() {
    if (FTopicsFrame && FTopic)
        FTopicsFrame->Reply(FTopic);
}

void TThreadFrame::ReceiveMessage(std::int32_t Msg, void* Data) {
    if (Msg != kMsgForumPostEdited || !Data || !FThread)
        return;
    auto* thread = static_cast<ThvThread*>(Data);
    // Matched by id, because the edited post may arrive as another object. FThread then points to
    // the object that was sent.
    if (thread->ThreadId() == FThread->ThreadId())
        ShowThread(thread);
}

bool TThreadFrame::eventFilter(QObject* watched, QEvent* event) {
    // The footer's height is fixed, so its resize stands for a new width. Watching the frame
    // itself would also catch the height changes ApplyHeight makes. The flag joins the many
    // resizes of one drag into a single layout.
    if (watched == FooterPanel && event->type() == QEvent::Resize && !FReapplyQueued) {
        // The width changed: lay the page out again once the resize is over.
        FReapplyQueued = true;
        // With this as context, the queued call is dropped if the frame is deleted first.
        QMetaObject::invokeMethod(
            this, [this] { ReapplyExpandedHeight(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == HeaderPanel || watched == AuthorLabel || watched == PostedLabel)) {
        ExpandButton->toggle();
        // Ends the event here; passed on from a label to the panel, it would toggle the button
        // back.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace torvane
