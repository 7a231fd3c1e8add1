/*
 * Works as a small state machine around one subject box and one message box. A Prepare method sets
 * FMode, the target that mode needs and the contents of the boxes; Save checks the text and picks
 * the posting method by FMode. The posting methods share SendPost and change the forum tree only
 * once it has returned an answer, then broadcast the change. The forum, topic and post pointers
 * are not owned here and must stay valid from the Prepare call until Save is done.
 */
#include "fForumPost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/TaskDialog.h"
#include "community/core/PostEditorText.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumService.h"
#include "community/core/hvForumStructure.h"
#include "community/core/uPostEditing.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kHeaderHeight = 35;
constexpr int kBottomHeight = 29;
constexpr int kPostImage = 73;
constexpr int kSaveImage = 75;

// Without a dispatcher the message is dropped silently; the post itself has been sent and stored
// in the tree by then.
void Broadcast(std::int32_t Msg, void* Data) {
    if (ThvMessageDispatcher* dispatcher = AppMessageDispatcher())
        dispatcher->Broadcast(Msg, Data, nullptr);
}

// Raises instead of returning null, so SendPost can pass the result on unchecked.
ThvSessionManager* SessionManager() {
    ThvSessionManager* session = AppSessionManager();
    if (!session)
        throw Exception("The forum cannot be reached without the application data module.");
    return session;
}

} // namespace

// The widgets are owned by their Qt parents, which is why the plain member pointers are never
// deleted here. The editor starts in NewTopicMode without a forum, so a Prepare method has to run
// before Save can post.
TForumPostFrame::TForumPostFrame(QWidget* owner) : TBasePage(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("ForumPostFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* headerPanel = new QFrame(this);
    headerPanel->setObjectName("PostHeaderPanel");
    headerPanel->setFixedHeight(kHeaderHeight);
    auto* header = new QHBoxLayout(headerPanel);
    header->setContentsMargins(8, 4, 4, 4);
    auto* subjectLabel = new QLabel("Subject:", headerPanel);
    FSubjectEdit = new QLineEdit(headerPanel);
    FSubjectEdit->setObjectName("SubjectEdit");
    FPostCloseButton = new QToolButton(headerPanel);
    FPostCloseButton->setObjectName("PostCloseButton");
    FPostCloseButton->setAutoRaise(true);
    FPostCloseButton->setText(QString::fromUtf8("\u2715"));
    FPostCloseButton->setToolTip("Close");
    header->addWidget(subjectLabel);
    header->addWidget(FSubjectEdit, 1);
    header->addWidget(FPostCloseButton);

    FPostMemo = new QPlainTextEdit(this);
    FPostMemo->setObjectName("PostMemo");

    auto* bottomPanel = new QFrame(this);
    bottomPanel->setObjectName("SearchPanel");
    bottomPanel->setFixedHeight(kBottomHeight);
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(4, 2, 4, 2);
    FSaveButton = new QPushButton(bottomPanel);
    FSaveButton->setObjectName("SaveButton");
    FNoticeLabel = new QLabel(bottomPanel);
    FNoticeLabel->setObjectName("NoticeLabel");
    // Without this the label would guess the format and could read a notice as rich text.
    FNoticeLabel->setTextFormat(Qt::PlainText);
    FNoticeLabel->hide();
    bottom->addWidget(FNoticeLabel);
    bottom->addStretch(1);
    bottom->addWidget(FSaveButton);
    // Matches the initial FMode, so caption and mode agree before the first Prepare call.
    SetSaveButton("Post Topic", 93, kPostImage);

    layout->addWidget(headerPanel);
    layout->addWidget(FPostMemo, 1);
    layout->addWidget(bottomPanel);
}

TForumPostFrame::~TForumPostFrame() = default;

// Make "A", model "B", year 2020 and subject "Brakes" give "[A B 2020] Brakes".
std::string TForumPostFrame::VehicleSubject(const std::string& Make, const std::string& Model, int Year,
                                            const std::string& Subject) {
    return Format("[%s %s %d] %s", Make.c_str(), Model.c_str(), Year, Subject.c_str());
}

void TForumPostFrame::SetSaveButton(const char* Caption, int Width, int Image) {
    FSaveButton->setText(Caption);
    FSaveButton->setFixedWidth(Width);
    FSaveButton->setIcon(QIcon(MainWindowImage(Image, 16)));
}

// Text must not be null, since its first character decides whether the label is visible.
void TForumPostFrame::SetNotice(const char* Text) {
    FNoticeLabel->setText(Text);
    FNoticeLabel->setVisible(*Text != '\0');
}

void TForumPostFrame::PrepareNewTopic(ThvForum* Forum) {
    SetNotice("");
    FMode = NewTopicMode;
    FForum = Forum;
    FThread = nullptr;
    SetSaveButton("Post Topic", 93, kPostImage);
    // The one mode in which the subject can be typed. Edit, quote and reply disable the box, and
    // Save uses that state to decide whether to check the subject.
    FSubjectEdit->setEnabled(true);
    FSubjectEdit->clear();
    FPostMemo->clear();
    FSubjectEdit->setFocus();
}

bool TForumPostFrame::PrepareEdit(ThvThread* Thread) {
    // Fetched before any member or box is changed; this order is what lets a refusal leave a text
    // in progress untouched.
    const TPostEditorText edit = EditEditorText(*Thread);
    if (edit.Cut) {
        MessageDlg(edit.Refusal, TMsgDlgType::mtWarning, tcbOk, this);
        return false;
    }
    SetNotice("");
    FMode = EditMode;
    FThread = Thread;
    FForum = nullptr;
    FTopic = nullptr;
    SetSaveButton("Save Changes", 109, kSaveImage);
    FSubjectEdit->setText(Q(edit.Subject));
    // The stored subject is shown but cannot be changed; Save reads it back from the box and
    // encodes it again.
    FSubjectEdit->setEnabled(false);
    FPostMemo->setPlainText(Q(edit.Body));
    FPostMemo->setFocus();
    return true;
}

void TForumPostFrame::PrepareQuote(ThvTopic* Topic, ThvThread* Thread) {
    const TPostEditorText quote = QuoteEditorText(*Thread);
    // Unlike an edit, a shortened quote can be used: it becomes part of a new post and replaces
    // nothing, so a notice is enough.
    SetNotice(quote.Cut ? kQuoteCutNotice : "");
    FMode = QuoteMode;
    // The topic is what the reply is sent to. The quoted post is not sent separately; its text
    // travels in the body.
    FTopic = Topic;
    FThread = Thread;
    FForum = nullptr;
    SetSaveButton("Post Quote", 93, kPostImage);
    FSubjectEdit->setText(Q(quote.Subject));
    FSubjectEdit->setEnabled(false);
    FPostMemo->setPlainText(Q(quote.Body));
    FPostMemo->setFocus();
    // Puts the cursor behind the quoted text, so typing continues after the quote.
    FPostMemo->moveCursor(QTextCursor::End);
}

void TForumPostFrame::PrepareReply(ThvTopic* Topic) {
    const TPostEditorText reply = ReplyEditorText(*Topic);
    // The notice concerns the subject alone, as a plain reply starts with an empty message.
    SetNotice(reply.Cut ? kReplySubjectCutNotice : "");
    FMode = ReplyMode;
    FTopic = Topic;
    FThread = nullptr;
    FForum = nullptr;
    SetSaveButton("Post Reply", 93, kPostImage);
    FSubjectEdit->setText(Q(reply.Subject));
    FSubjectEdit->setEnabled(false);
    FPostMemo->clear();
    FPostMemo->setFocus();
}

bool TForumPostFrame::Save() {
    // Reset before the checks, so a refused or failed Save does not leave the id of an earlier
    // topic behind.
    FPostedTopicId = 0;
    // Trim makes a subject of blanks count as empty. A disabled box is not checked, because the
    // user could not correct it.
    if (FSubjectEdit->isEnabled() && Trim(S(FSubjectEdit->text())).empty()) {
        MessageDlg("Please specify a valid subject for your post.", TMsgDlgType::mtWarning, tcbOk, this);
        FSubjectEdit->setFocus();
        return false;
    }
    if (Trim(S(FPostMemo->toPlainText())).empty()) {
        MessageDlg("Please specify a valid message for your post.", TMsgDlgType::mtWarning, tcbOk, this);
        FPostMemo->setFocus();
        return false;
    }
    // What is sent must load for an edit later, or its author could never
    // change it.
    if (const char* refusal = UneditablePostRefusal(SubjectToSend(), PostBody())) {
        MessageDlg(refusal, TMsgDlgType::mtWarning, tcbOk, this);
        FPostMemo->setFocus();
        return false;
    }
    switch (FMode) {
    case NewTopicMode:
        PostNewTopic();
        break;
    case EditMode:
        SaveEdit();
        break;
    // Covers ReplyMode and QuoteMode, which differ in how the editor was filled but not in how
    // they are sent.
    default:
        PostReply();
        break;
    }
    return true;
}

std::string TForumPostFrame::EncodedSubject() const { return EncodePostText(S(FSubjectEdit->text())); }

// Gives the same text to the check in Save and to PostNewTopic, so the length the vehicle prefix
// adds is part of what is checked. Edits and replies skip the prefix even while FVehicleTopic is
// set; otherwise a subject that already carries one would gain another with each post. The vehicle
// is read at the time of the call, so the prefix names the one current at Save, not at
// PrepareNewTopic.
std::string TForumPostFrame::SubjectToSend() const {
    if (FMode != NewTopicMode || !FVehicleTopic)
        return EncodedSubject();
    hvVehicle2* vehicle = AppCurrentVehicle();
    return VehicleSubject(vehicle->GetMake()->Make, vehicle->GetModel()->Model, vehicle->Year, EncodedSubject());
}

std::string TForumPostFrame::PostBody() const { return EditTextToPostBody(S(FPostMemo->toPlainText())); }

// The caller fills in the subject and chooses the service operation through the callback; body and
// signature flag are set here, alike for the three kinds of post. An exception from the call
// passes through to the caller.
std::unique_ptr<hvForumThread> TForumPostFrame::SendPost(hvForumThreadChange& change, const std::string& what,
                                                         const TPostOperation& send) {
    change.Body = PostBody();
    change.ShowSignature = true;
    std::unique_ptr<hvForumThread> answer;
    {
        // The inner block ends the forum call before the answer is examined.
        ThvForumCall call = BeginForumCall(SessionManager());
        send(call, &change, answer);
    }
    // Raised before the caller touches the tree, so a missing answer leaves no half-made topic or
    // reply.
    if (!answer)
        throw Exception("The forum service sent no post for " + what + ".");
    return answer;
}

void TForumPostFrame::PostNewTopic() {
    if (!FForum)
        throw Exception("No forum was chosen for the new topic.");
    hvForumThreadChange change;
    change.Subject = SubjectToSend();
    const std::unique_ptr<hvForumThread> answer =
        SendPost(change, "the new topic", [this](auto& call, auto* c, auto& a) {
            call.Service->AddTopic(call.SessionId, FForum->ForumId(), c, a);
        });

    // The new topic is put together locally instead of reloading the forum: id, author and dates
    // come from the answer, the subject is the one sent, with any vehicle prefix. It lands in the
    // list of the forum given to PrepareNewTopic.
    ThvTopic* topic = FForum->Topics().AddNew();
    topic->SetTopicId(answer->TopicId);
    topic->SetForumId(FForum->ForumId());
    topic->SetForum(FForum->Name());
    topic->SetSubject(change.Subject);
    topic->SetAuthor(answer->Author);
    topic->SetNumViews(1);
    // The opening post is not a reply, so the count starts at 0 although the topic holds one post.
    topic->SetNumReplies(0);
    topic->SetCreateDate(answer->CreateDate);
    topic->SetLastPostDate(answer->CreateDate);
    topic->SetLocked(false);
    topic->SetMoved(false);
    topic->SetSticky(false);
    topic->SetPollId(-1);
    topic->SetPriority(0);
    ThvThread* post = topic->Threads().AddNew();
    post->CopyFrom(*answer);

    // Set before the broadcast, so a view that reacts to it can already ask PostedTopicId.
    FPostedTopicId = topic->TopicId();
    // Lives on the stack: receivers may use the pointer during the broadcast but must not keep it.
    TForumTopicChange announced{post, topic};
    Broadcast(kMsgForumTopicCreated, &announced);
}

void TForumPostFrame::SaveEdit() {
    if (!FThread)
        throw Exception("No post was chosen to edit.");
    hvForumThreadChange change;
    change.Subject = EncodedSubject();
    const std::unique_ptr<hvForumThread> answer = SendPost(change, "the edit", [this](auto& call, auto* c, auto& a) {
        call.Service->EditThread(call.SessionId, FThread->ThreadId(), c, a);
    });
    // The post is updated in place, so views that hold its pointer see the new content and no list
    // changes.
    FThread->CopyFrom(*answer);
    Broadcast(kMsgForumPostEdited, FThread);
}

void TForumPostFrame::PostReply() {
    if (!FTopic)
        throw Exception("No topic was chosen for the reply.");
    hvForumThreadChange change;
    change.Subject = EncodedSubject();
    const std::unique_ptr<hvForumThread> answer = SendPost(change, "the reply", [this](auto& call, auto* c, auto& a) {
        call.Service->ReplyTopic(call.SessionId, FTopic->TopicId(), c, a);
    });
    ThvThread* post = FTopic->Threads().AddNew();
    post->CopyFrom(*answer);
    // Counts up the number known locally; replies others have posted since the topic was loaded
    // are not included.
    FTopic->SetNumReplies(FTopic->NumReplies() + 1);
    FTopic->SetLastPostDate(answer->CreateDate);
    // The message carries just the post, unlike a new topic's, which carries post and topic
    // together.
    Broadcast(kMsgForumReplyPosted, post);
}

} // namespace torvane
