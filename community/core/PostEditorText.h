#pragma once
// What the post editor is filled with from a stored post or topic, within
// what its boxes lay out in time. The body box is a plain text view (its
// lines and their lengths within PostEditorLines, PlainTextFit.h) and the
// subject box one line of the same length; both are bounded as the
// preview page bounds a text file (BoundPlainText: a few marks after a
// character, long words broken), except that a word keeps up to
// kMaxEditorWordChars characters whole: what the editor holds is what is
// posted, and an address must not gain invisible breaks. Only the
// beginning of a body or subject is read (kMaxPostBytesRead, as the post
// view reads one).
//
// A quote or a reply takes the beginning that fits, and says so (Cut). An
// edit takes a post only whole: saved, the editor's text replaces the whole
// post, so a post the editor cannot hold whole is refused (Cut). The same
// rule refuses to post or save such a post (UneditablePostRefusal): a user
// never posts what they could not edit.
#include <string>

#include "utils/BoundedRichText.h"
#include "utils/PlainTextFit.h"

namespace torvane {

class ThvThread;
class ThvTopic;

// A word of Qt's line breaking costs with its length times its runs of
// script; up to this length the worst laid out in time.
inline constexpr int kMaxEditorWordChars = 1024;

inline constexpr const char* kQuoteCutNotice =
    "Only the beginning of this post is quoted: the rest is too long for the editor.";
inline constexpr const char* kReplySubjectCutNotice =
    "Only the beginning of the topic's subject is shown and posted: it is too long for the editor.";
inline constexpr const char* kPostTooLongToEdit =
    "This post is too long for the editor to hold in full, so it cannot be edited here.";
// Why a post is not sent: an edit would refuse it later.
inline constexpr const char* kPostParagraphTooLong =
    "A paragraph of this post is longer than the editor can hold (4,096 characters): break it into shorter "
    "paragraphs before posting.";
inline constexpr const char* kPostTooLongForEditor =
    "This post is more than the editor can hold to edit it later: keep the subject and each paragraph within 4,096 "
    "characters, each word within 1,024, each letter to 8 marks, and the post within 30,000 lines and 1 MiB.";

// The marks and words of the editor's texts.
TRichTextLimits PostEditorLimits();

// Characters of one line of the body box. The box lays out a few lines
// around what is in sight, each whole, and a line of letters of two
// alphabets in turn (a run of script each) within words of
// kMaxEditorWordChars lays out several times slower than the preview's
// text files, whose words are far shorter: so its lines are held to a
// quarter of theirs (a paragraph of some 600 words).
inline constexpr int kMaxEditorLineChars = 4096;

// The lines of the body box.
TPlainTextLimits PostEditorLines();

struct TPostEditorText {
    // The subject box's text (decoded, SubjectToEditText).
    std::string Subject;
    // The body box's text (PostBodyToEditText, or the quote of it); empty
    // for a reply.
    std::string Body;
    // Part of the post's text was left out (a quote, a reply), or the
    // editor cannot hold it whole (an edit: refused).
    bool Cut = false;
};

// "[QUOTE=<author>]<body>[/QUOTE]\r\n\r\n" of the post, the author cut as a
// label (ForumLabelText), and the post's subject. Raises what
// PostBodyToEditText raises.
TPostEditorText QuoteEditorText(const ThvThread& post);
// The topic's subject for a reply.
TPostEditorText ReplyEditorText(const ThvTopic& topic);
// The post's subject and body to edit; both empty when Cut. Raises what
// PostBodyToEditText raises.
TPostEditorText EditEditorText(const ThvThread& post);
// Why a post of this subject and body, as the forum stores them
// (EncodePostText, EditTextToPostBody), must not be posted or saved: an edit
// of it would be refused by the rule of EditEditorText. kPostParagraphTooLong
// when a line is past kMaxEditorLineChars, else kPostTooLongForEditor;
// nullptr when an edit takes it whole. Raises what PostBodyToEditText
// raises.
const char* UneditablePostRefusal(const std::string& subject, const std::string& body);

} // namespace torvane
