#pragma once
// What the post editor is filled with from a stored post or topic, within
// what its boxes lay out in time. The body box is a plain text view and the
// subject box a line edit; the editor holds a text as it is (what it holds
// is what is posted), so a text is bounded by what its lines cost to lay
// out (PlainTextFit.h), never changed: prose of any length the forum takes
// is held whole, while lines that take the layout far longer than their
// length (long runs of letters of two scripts in turn, words of tens of
// thousands of letters, a letter under thousands of marks) are bounded by
// their cost.
// Only the beginning of a body or subject is read (kMaxPostBytesRead, as
// the post view reads one).
//
// A quote or a reply takes the beginning that fits, and says so (Cut). An
// edit takes a post only whole: saved, the editor's text replaces the whole
// post, so a post the editor cannot hold whole is refused (Cut, with the
// reason in Refusal). The same rule refuses to post or save such a post
// (UneditablePostRefusal): a user never posts what they could not edit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "utils/PlainTextFit.h"

namespace torvane {

class ThvThread;
class ThvTopic;

inline constexpr const char* kQuoteCutNotice =
    "Only the beginning of this post is quoted: the rest is too long for the editor.";
inline constexpr const char* kReplySubjectCutNotice =
    "Only the beginning of the topic's subject is shown and posted: it is too long for the editor.";
// Why an edit is refused.
inline constexpr const char* kPostTooLongToEdit =
    "This post is too long for the editor to hold in full, so it cannot be edited here.";
inline constexpr const char* kPostTooCostlyToEdit =
    "This post cannot be edited here: some of its lines take the editor too long to lay out (long runs of "
    "letters of different scripts in turn, words of tens of thousands of letters, or letters under many marks).";
// Why a post is not sent: an edit would refuse it later.
inline constexpr const char* kPostTooCostlyForEditor =
    "Some lines of this post take the editor too long to lay out (long runs of letters of different scripts in "
    "turn, words of tens of thousands of letters, or letters under many marks), so it could not be edited later: "
    "break them up before posting.";
inline constexpr const char* kPostTooLongForEditor =
    "This post is more than the editor can hold to edit it later: keep it within 30,000 lines and 1 MiB.";

// The estimated layout work (PlainTextFit.h) of one line of the editor's
// boxes, and of what their lines cost beyond their characters: a paragraph
// of prose as long as the forum's largest post (64 KiB) is about a third of
// it, and a line at it, of any kind known, takes the layout and painting
// some 80 ms (bench_long_texts).
inline constexpr std::uint64_t kMaxEditorLineWork = 200000;

// The largest body the forum stores. A quote takes at most half of it as
// sent, so that the reply written under it can be posted.
inline constexpr std::size_t kMaxForumPostBytes = std::size_t(64) << 10;

// The lines of the body box: as many characters as their work allows.
TPlainTextLimits PostEditorLines();
// The subject box: one line of at most the 32,767 characters a line edit
// holds, not wrapped.
TPlainTextLimits PostSubjectLine();

struct TPostEditorText {
    // The subject box's text (decoded, SubjectToEditText).
    std::string Subject;
    // The body box's text (PostBodyToEditText, or the quote of it); empty
    // for a reply.
    std::string Body;
    // Part of the post's text was left out (a quote, a reply), or the
    // editor cannot hold it whole (an edit: refused).
    bool Cut = false;
    // Why an edit was refused (kPostTooLongToEdit, kPostTooCostlyToEdit);
    // null otherwise.
    const char* Refusal = nullptr;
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
// of it would be refused by the rule of EditEditorText.
// kPostTooCostlyForEditor when lines cost too much to lay out, else
// kPostTooLongForEditor; nullptr when an edit takes it whole. Raises what
// PostBodyToEditText raises.
const char* UneditablePostRefusal(const std::string& subject, const std::string& body);

} // namespace torvane
