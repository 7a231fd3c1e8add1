#include "community/core/PostEditorText.h"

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

// Text as the editor lays it out: marks and words bounded, then the
// beginning that fits Lines.
struct TEditorBound {
    std::string Text;
    // Anything differs from the text given.
    bool Changed = false;
    // The end was left out.
    bool Cut = false;
};

TEditorBound BoundForEditor(std::string_view text, const TPlainTextLimits& lines) {
    TEditorBound bound{BoundPlainText(text, PostEditorLimits())};
    bound.Changed = bound.Text != text;
    const TPlainTextFit fit = FitPlainText(bound.Text, lines);
    if (!fit.Fits()) {
        bound.Text.resize(fit.Bytes);
        bound.Changed = bound.Cut = true;
    }
    return bound;
}

// The subject box is one line.
TEditorBound BoundSubject(const std::string& stored, bool& cut) {
    TPlainTextLimits line = PostEditorLines();
    line.MaxLines = 1;
    TEditorBound subject =
        BoundForEditor(SubjectToEditText(std::string(PostTextBeginning(stored, kMaxPostBytesRead, cut))), line);
    cut = cut || subject.Cut;
    return subject;
}

} // namespace

TRichTextLimits PostEditorLimits() {
    TRichTextLimits limits;
    limits.MaxWordChars = kMaxEditorWordChars;
    return limits;
}

TPlainTextLimits PostEditorLines() {
    TPlainTextLimits lines;
    lines.MaxLineChars = kMaxEditorLineChars;
    return lines;
}

TPostEditorText QuoteEditorText(const ThvThread& post) {
    TPostEditorText quote;
    quote.Subject = BoundSubject(post.Subject(), quote.Cut).Text;
    const std::string author = ForumLabelText(post.Author());
    const std::string body =
        PostBodyToEditText(std::string(PostTextBeginning(post.Body(), kMaxPostBytesRead, quote.Cut)));
    // Room for the quote's end on the last line and the two lines after it.
    TPlainTextLimits lines = PostEditorLines();
    lines.MaxLineChars -= static_cast<int>(std::string_view("[/QUOTE]").size());
    lines.MaxLines -= 2;
    TEditorBound quoted = BoundForEditor("[QUOTE=" + author + "]" + body, lines);
    quote.Cut = quote.Cut || quoted.Cut || author != post.Author();
    quote.Body = std::move(quoted.Text).append(kQuoteEnd);
    return quote;
}

TPostEditorText ReplyEditorText(const ThvTopic& topic) {
    TPostEditorText reply;
    reply.Subject = BoundSubject(topic.Subject(), reply.Cut).Text;
    return reply;
}

TPostEditorText EditEditorText(const ThvThread& post) {
    TPostEditorText edit;
    bool partly = false;
    const TEditorBound subject = BoundSubject(post.Subject(), partly);
    const std::string_view stored = PostTextBeginning(post.Body(), kMaxPostBytesRead, partly);
    // Nothing more is converted of a post the editor cannot hold.
    edit.Cut = partly || subject.Changed;
    if (edit.Cut)
        return edit;
    TEditorBound body = BoundForEditor(PostBodyToEditText(std::string(stored)), PostEditorLines());
    edit.Cut = body.Changed;
    if (edit.Cut)
        return edit;
    edit.Subject = subject.Text;
    edit.Body = std::move(body.Text);
    return edit;
}

} // namespace torvane
