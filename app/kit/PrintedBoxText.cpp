/*
 * Draws text into boxes of a printed page in three ways: as one line, as the text's own lines, or
 * wrapped to the width. Each drawing function cuts the text with Fitted, parts it with Paragraphs,
 * and uses Elided where a line may be too wide or must show that more follows. All sizes are
 * measured with the painter's current font on its device, so both must be set before a call. Empty
 * text draws nothing.
 */
#include "app/kit/PrintedBoxText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

#include "utils/BoxTextFit.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

const QString& CutMark() {
    static const QString mark = Q(kBoxCutMark);
    return mark;
}

// Text cut to what a box of Width x Height in the painter's font can show.
TBoxText Fitted(const QPainter& painter, qreal width, qreal height, qreal lineSpacing, const std::string& text,
                bool wraps) {
    const QFont& font = painter.font();
    // pixelSize() is -1 for a font set in points; its height is then measured on the painter's
    // device, whose resolution decides the pixels.
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font, painter.device()).height();
    return FitTextToBox(text, TextBoxOf(width, height, lineSpacing, pixels, wraps));
}

// Line within Width, "…" at its end when Marked (in place of what does not
// fit after it).
QString Elided(const QFontMetricsF& metrics, const QString& line, qreal width, bool marked) {
    // The mark is joined on before eliding, so a line with room for it keeps it, and a longer one
    // loses it with its tail and gets Qt's ellipsis instead.
    return metrics.elidedText(marked ? line + CutMark() : line, Qt::ElideRight, width);
}

// A text's lines as the reader of plain text parts them.
QStringList Paragraphs(const QString& text) {
    // The pair CR LF is tried first, so it counts as one break and leaves no empty line between
    // two lines.
    static const QRegularExpression ends(QStringLiteral("\r\n|[\r\n\u2029]"));
    return text.split(ends);
}

} // namespace

void DrawBoxLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const std::string& text) {
    if (text.empty())
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const TBoxText fitted = Fitted(painter, rect.width(), 1, 1, text, false);
    // Only the text before the first line break is drawn; split() returns at least one part, so
    // front() has an element.
    painter.drawText(rect, alignment, Elided(metrics, Paragraphs(Q(fitted.Text)).front(), rect.width(), false));
}

void DrawBoxLines(QPainter& painter, const QRectF& rect, qreal lineHeight, const std::string& text) {
    if (text.empty() || lineHeight <= 0)
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const TBoxText fitted = Fitted(painter, rect.width(), rect.height(), lineHeight, text, false);
    const QStringList lines = Paragraphs(Q(fitted.Text));
    // Whole lines only; the last shown says when more follow.
    const auto room = static_cast<qsizetype>(rect.height() / lineHeight + 0.01);
    // A height of 36 with lines of 12 has room for 3; the 0.01 keeps a quotient such as 2.9999
    // from losing a line. A box lower than one line gives 0, and nothing is drawn.
    const qsizetype shown = std::min(room, lines.size());
    for (qsizetype at = 0; at < shown; ++at) {
        const bool more = at + 1 == shown && shown < lines.size();
        painter.drawText(QRectF(rect.left(), rect.top() + at * lineHeight, rect.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, Elided(metrics, lines[at], rect.width(), more));
    }
}

void DrawBoxWrapped(QPainter& painter, const QRectF& rect, const std::string& text, Qt::Alignment alignment) {
    if (text.empty())
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal spacing = metrics.lineSpacing();
    const TBoxText fitted = Fitted(painter, rect.width(), rect.height(), spacing, text, true);
    // Unlike DrawBoxLines, this draws one line even when the box is lower than the line spacing.
    const auto room = std::max<qsizetype>(1, static_cast<qsizetype>(rect.height() / spacing + 0.01));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<QString> lines;
    bool more = false;
    for (const QString& paragraph : Paragraphs(Q(fitted.Text))) {
        QTextLayout layout(paragraph, painter.font(), painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's length is read, since it decides how much
            // text the line takes.
            line.setLineWidth(rect.width());
            // Tested only once a further line exists, so text that fills the room exactly gets no
            // mark: with room for 3, the fourth line sets more.
            if (static_cast<qsizetype>(lines.size()) == room) {
                more = true;
                break;
            }
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        if (more)
            break;
    }
    if (more && !lines.empty()) {
        QString& last = lines.back();
        // Blanks at the wrap go first, so the mark stands right after the last word.
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        last = Elided(metrics, last, rect.width(), true);
    }
    // The vertical part of the alignment is dropped, as each line has a band of its own, one
    // spacing high.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    for (std::size_t at = 0; at < lines.size(); ++at)
        painter.drawText(QRectF(rect.left(), rect.top() + static_cast<qreal>(at) * spacing, rect.width(), spacing),
                         horizontal | Qt::AlignTop, lines[at]);
}

} // namespace torvane
