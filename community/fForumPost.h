#pragma once
// TForumPostFrame: the editor of a topic frame, in which the user writes a
// new topic, a reply, a quoted reply or a change to an own post. Save checks
// the subject and the message, sends them through the forum service, puts
// the answer into the forum tree and announces it on the application's
// dispatcher (kMsgForumPostEdited, kMsgForumReplyPosted,
// kMsgForumTopicCreated), so every open view updates itself.
//
// The subject box shows a stored subject decoded, and Save encodes what it
// shows: an unchanged subject is sent exactly as it is stored.
//
// What a post brings into the editor is bounded by what the boxes lay out
// in time (PostEditorText.h): a quote or a reply holds the beginning that
// fits, and the notice beside Save says so; a post the editor cannot hold
// whole is not edited at all, since saving it would replace the whole post
// with its beginning; and Save sends no post that an edit would refuse.
#include <functional>
#include <memory>
#include <string>

#include "app/shell/fBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace torvane {

class ThvForum;
class ThvThread;
class ThvTopic;
class hvForumThread;
class hvForumThreadChange;
struct ThvForumCall;

class TForumPostFrame : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 18;
    enum TMode { NewTopicMode = 0, EditMode = 1, QuoteMode = 2, ReplyMode = 3 };

    Q_INVOKABLE explicit TForumPostFrame(QWidget* owner = nullptr);
    ~TForumPostFrame() override;

    void PrepareNewTopic(ThvForum* Forum);
    // False when the editor cannot hold the post whole: the user is told,
    // and the editor is left as it was.
    bool PrepareEdit(ThvThread* Thread);
    void PrepareReply(ThvTopic* Topic);
    void PrepareQuote(ThvTopic* Topic, ThvThread* Thread);

    // True when it posted; false when a check failed (the user was told),
    // among them a post an edit would refuse to load (the editor keeps the
    // text and nothing is sent). A failed call raises before the tree
    // changes or anything is announced.
    bool Save();
    // New topics then carry the current vehicle's prefix.
    void SetVehicleTopic(bool Flag) { FVehicleTopic = Flag; }
    bool VehicleTopic() const { return FVehicleTopic; }

    int Mode() const { return FMode; }
    // The topic the last Save started; 0 when it started none.
    std::int32_t PostedTopicId() const { return FPostedTopicId; }
    ThvForum* Forum() const { return FForum; }
    ThvThread* Thread() const { return FThread; }
    ThvTopic* Topic() const { return FTopic; }

    QLineEdit* SubjectEdit() const { return FSubjectEdit; }
    QPlainTextEdit* PostMemo() const { return FPostMemo; }
    QPushButton* SaveButton() const { return FSaveButton; }
    // Says what of a quoted post or a topic's subject was left out; hidden
    // while nothing was.
    QLabel* NoticeLabel() const { return FNoticeLabel; }
    QToolButton* PostCloseButton() const { return FPostCloseButton; }

    // "[<make> <model> <year>] <subject>" of the current vehicle.
    static std::string VehicleSubject(const std::string& Make, const std::string& Model, int Year,
                                      const std::string& Subject);

private:
    void SetSaveButton(const char* Caption, int Width, int Image);
    // The notice beside Save; none for an empty text.
    void SetNotice(const char* Text);
    void PostNewTopic();
    void SaveEdit();
    void PostReply();
    std::string EncodedSubject() const;
    // The subject as sent: a new vehicle topic's carries the vehicle.
    std::string SubjectToSend() const;
    std::string PostBody() const;
    // Sends the editor's body with the change through one forum operation
    // (Send) and answers the post the service returns; raises Exception
    // naming What when it returns none.
    using TPostOperation =
        std::function<void(ThvForumCall& call, hvForumThreadChange* change, std::unique_ptr<hvForumThread>& answer)>;
    std::unique_ptr<hvForumThread> SendPost(hvForumThreadChange& change, const std::string& what,
                                            const TPostOperation& send);

    QLineEdit* FSubjectEdit;
    QPlainTextEdit* FPostMemo;
    QPushButton* FSaveButton;
    QLabel* FNoticeLabel;
    QToolButton* FPostCloseButton;

    int FMode = NewTopicMode;
    std::int32_t FPostedTopicId = 0;
    ThvForum* FForum = nullptr;
    ThvThread* FThread = nullptr;
    ThvTopic* FTopic = nullptr;
    bool FVehicleTopic = false;
};

} // namespace torvane
