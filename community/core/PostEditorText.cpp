#include "community/core/PostEditorText.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "community/core/ForumLabels.h"
#include "community/core/PostPage.h"
#include "community/core/hvForumStructure.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "utils/PlainTextFit.h"

namespace torvane {

namespace {

constexpr std::string_view kQuoteEnd = "[/QUOTE]\r\n\r\n";
// Bytes before a cut searched for a blank to cut at instead.
constexpr std::size_t kWordCutLookBack = 48;
// The work "[/QUOTE]" may add to the line it ends: its characters, and
// what they add to the longest word a line holds before them.
constexpr std::uint64_t kQuoteEndWork = 1024;
// What a line edit holds.
constexpr int kMaxLineEditChars = 32767;

// The beginning of a text that fits Lines, as the editor holds it.
struct TEditorBound {
    std::string Text;
    TPlainTextFit Fit;
    // The end was left out.
    bool Cut() const { return !Fit.Fits(); }
};

// Text cut to its first Bytes; a cut inside a line ends at the last blank
// near it rather than inside a word.
void CutText(std::string& text, std::size_t bytes, bool insideLine) {
    text.resize(bytes);
    if (!insideLine)
        return;
    const std::size_t from = text.size() - std::min(text.size(), kWordCutLookBack);
    const std::size_t blank = text.find_last_of(' ');
    if (blank != std::string::npos && blank >= from && blank > 0)
        text.resize(blank);
}

TEditorBound BoundForEditor(std::string_view text, const TPlainTextLimits& lines) {
    TEditorBound bound{std::string(text), FitPlainText(text, lines)};
    if (!bound.Fit.Fits())
        CutText(bound.Text, bound.Fit.Bytes, !bound.Fit.ManyLines);
    return bound;
}

// The longest beginning of Text (between characters) whose body as sent
// (EditTextToPostBody, the signature less) is at most MaxBytes.
std::size_t BeginningSentWithin(const std::string& text, std::size_t maxBytes) {
    const std::size_t signature = EditTextToPostBody("").size();
    const auto sent = [&](std::size_t bytes) { return EditTextToPostBody(text.substr(0, bytes)).size() - signature; };
    // Every byte is sent as at least itself: the beginning is no longer
    // than MaxBytes.
    if (text.size() <= maxBytes && sent(text.size()) <= maxBytes)
        return text.size();
    std::size_t low = 0;
    std::size_t high = std::min(text.size(), maxBytes + 1);
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (sent(middle) <= maxBytes ? low : high) = middle;
    }
    while (low > 0 && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80)
        --low;
    return low;
}

// The subject box is one line.
TEditorBound BoundSubject(const std::string& stored, bool& cut) {
    TEditorBound subject = BoundForEditor(
        SubjectToEditText(std::string(PostTextBeginning(stored, kMaxPostBytesRead, cut))), PostSubjectLine());
    cut = cut || subject.Cut();
    return subject;
}

// The refusals name the caps.
static_assert(TPlainTextLimits{}.MaxLines == 30000);
static_assert(kMaxPostBytesRead == std::size_t(1) << 20);

// What keeps an edit from taking a stored post whole.
enum class TEditFault { None, TooLong, TooCostly };

struct TEditLoad {
    TPostEditorText Text;
    TEditFault Fault = TEditFault::None;
};

TEditLoad Refused(TEditFault fault) {
    TEditLoad load;
    load.Text.Cut = true;
    load.Text.Refusal = fault == TEditFault::TooCostly ? kPostTooCostlyToEdit : kPostTooLongToEdit;
    load.Fault = fault;
    return load;
}

// The one rule of what an edit takes: a post is edited only whole.
TEditLoad LoadForEdit(const std::string& storedSubject, const std::string& storedBody) {
    bool partly = false;
    const TEditorBound subject = BoundSubject(storedSubject, partly);
    const std::string_view stored = PostTextBeginning(storedBody, kMaxPostBytesRead, partly);
    // Nothing more is converted of a post the editor cannot hold.
    if (subject.Fit.Costly())
        return Refused(TEditFault::TooCostly);
    if (partly)
        return Refused(TEditFault::TooLong);
    std::string text = PostBodyToEditText(std::string(stored));
    const TPlainTextFit body = FitPlainText(text, PostEditorLines());
    if (!body.Fits())
        return Refused(body.Costly() ? TEditFault::TooCostly : TEditFault::TooLong);
    TEditLoad load;
    load.Text.Subject = subject.Text;
    load.Text.Body = std::move(text);
    return load;
}

} // namespace

TPlainTextLimits PostEditorLines() {
    TPlainTextLimits lines;
    lines.MaxLineChars = std::numeric_limits<int>::max();
    lines.MaxLineWork = kMaxEditorLineWork;
    lines.MaxExtraWork = kMaxEditorLineWork;
    return lines;
}

TPlainTextLimits PostSubjectLine() {
    TPlainTextLimits line = PostEditorLines();
    line.MaxLineChars = kMaxLineEditChars;
    line.MaxLines = 1;
    line.WrapsLines = false;
    return line;
}

TPostEditorText QuoteEditorText(const ThvThread& post) {
    TPostEditorText quote;
    quote.Subject = BoundSubject(post.Subject(), quote.Cut).Text;
    const std::string author = ForumLabelText(post.Author());
    const std::string body =
        PostBodyToEditText(std::string(PostTextBeginning(post.Body(), kMaxPostBytesRead, quote.Cut)));
    // Room for the quote's end on the last line (the end of a long word it
    // may lengthen included) and the two lines after it.
    TPlainTextLimits lines = PostEditorLines();
    lines.MaxLineWork -= kQuoteEndWork;
    lines.MaxExtraWork -= kQuoteEndWork;
    lines.MaxLines -= 2;
    TEditorBound quoted = BoundForEditor("[QUOTE=" + author + "]" + body, lines);
    bool overForum = false;
    if (const std::size_t sent = BeginningSentWithin(quoted.Text, kMaxForumPostBytes / 2); sent < quoted.Text.size()) {
        CutText(quoted.Text, sent, true);
        overForum = true;
    }
    quote.Cut = quote.Cut || quoted.Cut() || overForum || author != post.Author();
    quote.Body = std::move(quoted.Text).append(kQuoteEnd);
    return quote;
}

TPostEditorText ReplyEditorText(const ThvTopic& topic) {
    TPostEditorText reply;
    reply.Subject = BoundSubject(topic.Subject(), reply.Cut).Text;
    return reply;
}

TPostEditorText EditEditorText(const ThvThread& post) { return LoadForEdit(post.Subject(), post.Body()).Text; }

const char* UneditablePostRefusal(const std::string& subject, const std::string& body) {
    // A saved edit comes back stamped with its author and time, which an
    // edit strips but counts among the bytes it reads: room for a stamp of
    // a long name.
    const std::string stamped = body + "<edited><editID>" + std::string(kMaxForumLabelChars, 'x') +
                                "</editID><editDate>99999.9999999999</editDate></edited>";
    switch (LoadForEdit(subject, stamped).Fault) {
    case TEditFault::None:
        return nullptr;
    case TEditFault::TooCostly:
        return kPostTooCostlyForEditor;
    case TEditFault::TooLong:
        break;
    }
    return kPostTooLongForEditor;
}

} // namespace torvane
