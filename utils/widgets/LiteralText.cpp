#include "utils/widgets/LiteralText.h"

#include <QLabel>
#include <QTextDocument>

#include "utils/BoundedRichText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

QString LiteralTextBeginning(const QString& text) {
    QString kept = text;
    bool cut = false;
    if (kept.size() > kMaxLiteralChars) {
        qsizetype end = kMaxLiteralChars;
        if (kept.at(end).isLowSurrogate())
            --end;
        kept.truncate(end);
        cut = true;
    }
    // Words are left whole (the text stays as written, for whoever copies
    // it): within the cut even one long word is cheap to wrap.
    TRichTextLimits limits;
    limits.MaxWordChars = kMaxLiteralChars;
    kept = Q(BoundPlainText(S(kept), limits));
    if (cut)
        kept += QStringLiteral("...");
    return kept;
}

void SetLiteralText(QLabel& label, const QString& text) {
    // Before the text: a label reads a text in its format as it takes it.
    label.setTextFormat(Qt::PlainText);
    label.setText(LiteralTextBeginning(text));
}

QString LiteralToolTip(const QString& text) {
    const QString kept = LiteralTextBeginning(text);
    // A tool tip has no format of its own: a text that looks like rich text
    // goes as rich text that spells it out (blanks and line ends kept),
    // which names nothing.
    if (!Qt::mightBeRichText(kept))
        return kept;
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + kept.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace torvane
