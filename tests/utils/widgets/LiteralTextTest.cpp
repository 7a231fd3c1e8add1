// Outside texts in labels and tool tips: shown as written, never read as
// rich text that names a file, and bounded.
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WatchedPipe.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

using namespace torvane;

namespace {

// Texts that, read as rich text, read the pipe at Path.
std::vector<QString> TextsNaming(const std::string& path) {
    const QString file = Q(path);
    return {
        QStringLiteral("<img src=\"%1\">").arg(file),
        QStringLiteral("<img src=\"file://%1\"> Door panel").arg(file),
        QStringLiteral("Door panel <link rel=\"stylesheet\" href=\"%1\">").arg(file),
        QStringLiteral("<style>@import url(%1);</style><p>Wiring</p>").arg(file),
        QStringLiteral("<p style=\"background-image: url(%1)\">Wiring</p>").arg(file),
        QStringLiteral("<table background=\"%1\"><tr><td>Wiring &amp; more</td></tr></table>\nline 2").arg(file),
    };
}

// The text a tool tip shows for Tip, as Qt reads it.
QString ShownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace

TEST(LiteralText, ALabelOrToolTipShowsATextNamingAPipeAsWrittenAndNeverOpensThePipe) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const test::TWatchedPipe pipe(folder.filePath("pipe").toStdString());
    for (const QString& text : TextsNaming(pipe.Path())) {
        QLabel label;
        label.setWordWrap(true);
        SetLiteralText(label, text);
        label.show();
        (void)label.sizeHint();
        QCoreApplication::processEvents();
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), text);

        const QString tip = LiteralToolTip(text);
        EXPECT_EQ(ShownToolTip(tip), text);
        QToolTip::showText(label.mapToGlobal(QPoint(1, 1)), tip, &label);
        QCoreApplication::processEvents();
        QToolTip::hideText();
        EXPECT_FALSE(pipe.Opened()) << text.toStdString();
    }
}

TEST(LiteralText, APlainTextIsLeftAsItIsAndALongOneIsCutWithItsMarksCapped) {
    EXPECT_EQ(LiteralToolTip(QStringLiteral("Radio removal keys")), QStringLiteral("Radio removal keys"));
    EXPECT_EQ(LiteralToolTip(QStringLiteral("5 < 6 & 7 > 2")), QStringLiteral("5 < 6 & 7 > 2"));
    // Looks like rich text: spelled out, blanks and line ends kept.
    const QString tagged = QStringLiteral("<b>Bold</b>  two\nlines");
    EXPECT_NE(LiteralToolTip(tagged), tagged);
    EXPECT_EQ(ShownToolTip(LiteralToolTip(tagged)), tagged);

    const QString longText(kMaxLiteralChars * 4, QLatin1Char('x'));
    const QString cut = LiteralTextBeginning(longText);
    EXPECT_EQ(cut, QString(kMaxLiteralChars, QLatin1Char('x')) + QStringLiteral("..."));
    QLabel label;
    SetLiteralText(label, longText);
    EXPECT_EQ(label.text(), cut);

    // Never half a character at the cut.
    QString astral = QString(kMaxLiteralChars - 1, QLatin1Char('a'));
    astral += QString::fromUcs4(U"\U0001F600\U0001F600");
    EXPECT_EQ(LiteralTextBeginning(astral), QString(kMaxLiteralChars - 1, QLatin1Char('a')) + QStringLiteral("..."));

    // A letter under thousands of marks keeps a few.
    const QString marked = QStringLiteral("e") + QString(5000, QChar(0x0301));
    EXPECT_LT(LiteralTextBeginning(marked).size(), 20);
}
