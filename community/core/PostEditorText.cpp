#include "community/core/PostEditorText.h"

#include <algorithm>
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
        // A line cut at its cap ends at the last blank near it rather
        // than inside a word.
        if (fit.LongLine) {
            const std::size_t from = bound.Text.size() - std::min(bound.Text.size(), kWordCutLookBack);
            const std::size_t blank = bound.Text.find_last_of(' ');
            if (blank != std::string::npos && blank >= from && blank > 0)
                bound.Text.resize(blank);
        }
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

// The refusals name the caps.
static_assert(kMaxEditorLineChars == 4096 && kMaxEditorWordChars == 1024);
static_assert(TPlainTextLimits{}.MaxLines == 30000 && TRichTextLimits{}.MaxMarksPerBase == 8);
static_assert(kMaxPostBytesRead == std::size_t(1) << 20);

// What keeps an edit from taking a stored post whole.
enum class TEditFault { None, LongParagraph, Other };

struct TEditLoad {
    TPostEditorText Text;
    TEditFault Fault = TEditFault::None;
};

// The one rule of what an edit takes: a post is edited only whole.
TEditLoad LoadForEdit(const std::string& storedSubject, const std::string& storedBody) {
    TEditLoad load;
    bool partly = false;
    const TEditorBound subject = BoundSubject(storedSubject, partly);
    const std::string_view stored = PostTextBeginning(storedBody, kMaxPostBytesRead, partly);
    // Nothing more is converted of a post the editor cannot hold.
    if (partly || subject.Changed) {
        load.Text.Cut = true;
        load.Fault = TEditFault::Other;
        return load;
    }
    const std::string text = PostBodyToEditText(std::string(stored));
    TEditorBound body = BoundForEditor(text, PostEditorLines());
    if (body.Changed) {
        load.Text.Cut = true;
        load.Fault = FitPlainText(text, PostEditorLines()).LongLine ? TEditFault::LongParagraph : TEditFault::Other;
        return load;
    }
    load.Text.Subject = subject.Text;
    load.Text.Body = std::move(body.Text);
    return load;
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
    case TEditFault::LongParagraph:
        return kPostParagraphTooLong;
    case TEditFault::Other:
        break;
    }
    return kPostTooLongForEditor;
}

} // namespace torvane
