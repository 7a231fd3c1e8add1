// Outside texts in labels and tool tips: shown as written, never read as
// rich text that names a file, and bounded.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WatchedPipe.h"
#include "utils/widgets/CellTextDelegate.h"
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

// The label of the tool tip Qt shows now, if any.
QLabel* ShownToolTipLabel() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return qobject_cast<QLabel*>(window);
    return nullptr;
}

// What the tool tip Qt shows for Tip over Widget says, read as Qt reads it
// ("" when none shows or it reads as rich text).
QString ShownToolTip(QWidget& widget, const QString& tip) {
    QCoreApplication::processEvents();
    QToolTip::showText(widget.mapToGlobal(QPoint(1, 1)), tip, &widget);
    QCoreApplication::processEvents();
    const QLabel* label = ShownToolTipLabel();
    const QString shown = label && label->textFormat() == Qt::PlainText ? label->text() : QString();
    QToolTip::hideText();
    return shown;
}

// What the tool tip says that the mouse resting at At over Widget asks for.
QString ToolTipAt(QWidget& widget, QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    QCoreApplication::processEvents();
    const QLabel* label = ShownToolTipLabel();
    const QString shown = label && label->textFormat() == Qt::PlainText ? label->text() : QString();
    QToolTip::hideText();
    return shown;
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

        EXPECT_EQ(ShownToolTip(label, LiteralToolTip(text)), text);
        EXPECT_FALSE(pipe.Opened()) << text.toStdString();
    }
}

TEST(LiteralText, APlainTextIsLeftAsItIsAndALongOneIsCutWithItsMarksCapped) {
    EXPECT_EQ(LiteralToolTip(QStringLiteral("Radio removal keys")), QStringLiteral("Radio removal keys"));
    EXPECT_EQ(LiteralToolTip(QStringLiteral("5 < 6 & 7 > 2")), QStringLiteral("5 < 6 & 7 > 2"));
    // Looks like rich text: shown as written, blanks and line ends kept.
    const QString tagged = QStringLiteral("<b>Bold</b>  two\nlines");
    QWidget owner;
    owner.show();
    EXPECT_EQ(ShownToolTip(owner, LiteralToolTip(tagged)), tagged);

    const QString cutMark = QString::fromUtf8("\xE2\x80\xA6");
    const QString longText = QStringLiteral("wire ").repeated(kMaxLiteralChars);
    const QString cut = LiteralTextBeginning(longText);
    EXPECT_EQ(cut, longText.left(kMaxLiteralChars) + cutMark);
    QLabel label;
    SetLiteralText(label, longText);
    EXPECT_EQ(label.text(), cut);

    // Never half a character at the cut.
    QString astral = QStringLiteral("abc ").repeated(kMaxLiteralChars).left(kMaxLiteralChars - 1);
    const QString before = astral;
    astral += QString::fromUcs4(U"\U0001F600\U0001F600");
    EXPECT_EQ(LiteralTextBeginning(astral), before + cutMark);

    // A letter under thousands of marks keeps a few.
    const QString marked = QStringLiteral("e") + QString(5000, QChar(0x0301));
    EXPECT_LT(LiteralTextBeginning(marked).size(), 20);
}

// One word from outside, of 4 KB, 32 KB or 1 MB, in a wrapped label or a
// tool tip: shown as written up to the longest word a label shows, "…"
// said there, the text after the word shown; the label asks no more room
// than a line of ordinary words would.
TEST(LiteralText, ALongWordIsShownUpToItsCutAndNeverSetsTheLabelsWidth) {
    const QString cutMark = QString::fromUtf8("\xE2\x80\xA6");
    for (const qsizetype length : {qsizetype(4) << 10, qsizetype(32) << 10, qsizetype(1) << 20}) {
        SCOPED_TRACE(length);
        const QString word(length, QLatin1Char('x'));
        const QString text = QStringLiteral("Customer ") + word + QStringLiteral(" owes 12.50");
        QLabel label;
        label.setWordWrap(true);
        SetLiteralText(label, text);
        label.resize(500, label.heightForWidth(500));
        label.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(QString(label.text()).remove(QChar(0x200B)), QStringLiteral("Customer ") +
                                                                   word.left(kLabelPlace.MaxWordChars) + cutMark +
                                                                   QStringLiteral(" owes 12.50"));
        EXPECT_LE(label.minimumSizeHint().width(),
                  label.fontMetrics().horizontalAdvance(QString(kLabelPlace.BreakWordChars + 1, QLatin1Char('x'))));
        EXPECT_EQ(LiteralToolTip(text), label.text());
    }
}

// A model keeps an outside text whole (to sort, find, copy and export by);
// a view, whatever delegate it was made with, draws and measures the cell
// as the cell's door fits it.
TEST(LiteralText, EveryViewDrawsAndMeasuresItsCellsThroughTheDoor) {
    const QString cutMark = QString::fromUtf8("\xE2\x80\xA6");
    const QString word(qsizetype(1) << 20, QLatin1Char('x'));
    QStandardItemModel model;
    model.appendRow(new QStandardItem(word));
    model.appendRow(new QStandardItem(QStringLiteral("Harbor Fleet")));
    QTreeView view;
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();
    const auto* door = qobject_cast<TCellTextDelegate*>(view.itemDelegate());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(model.index(0, 0).data().toString(), word);
    EXPECT_EQ(door->displayText(model.index(0, 0).data(), QLocale()), word.left(kCellPlace.MaxWordChars) + cutMark);
    EXPECT_EQ(door->displayText(model.index(1, 0).data(), QLocale()), QStringLiteral("Harbor Fleet"));
    view.resizeColumnToContents(0);
    EXPECT_LE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(word.left(kCellPlace.MaxWordChars + 8)));
}

// Plain is the default: a label given its text as Qt's own (before it is
// shown or after) and the tool tips of a widget, an item and a tab, given
// the text as it stands, show it as written and read no file it names.
TEST(LiteralText, LabelsAndToolTipsLeftToQtShowATextNamingAPipeAsWrittenAndNeverOpenThePipe) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const test::TWatchedPipe pipe(folder.filePath("pipe").toStdString());
    for (const QString& text : TextsNaming(pipe.Path())) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLabel(text, &window);
        before->setWordWrap(true);
        auto* after = new QLabel(&window);
        auto* button = new QPushButton(QStringLiteral("Customer"), &window);
        button->setToolTip(text);
        auto* list = new QTreeWidget(&window);
        auto* item = new QTreeWidgetItem(list, {QStringLiteral("Memo")});
        item->setToolTip(0, text);
        auto* tabs = new QTabBar(&window);
        tabs->addTab(QStringLiteral("Vendor"));
        tabs->setTabToolTip(0, text);
        for (QWidget* widget : std::initializer_list<QWidget*>{before, after, button, list, tabs})
            layout->addWidget(widget);
        window.show();
        QCoreApplication::processEvents();
        after->setText(text);
        (void)after->sizeHint();
        QCoreApplication::processEvents();

        for (const QLabel* label : {before, after}) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text(), text);
        }
        EXPECT_EQ(ToolTipAt(*button, QPoint(2, 2)), text);
        EXPECT_EQ(ToolTipAt(*list->viewport(), list->visualItemRect(item).center()), text);
        EXPECT_EQ(ToolTipAt(*tabs, tabs->tabRect(0).center()), text);
        EXPECT_FALSE(pipe.Opened()) << text.toStdString();
    }
}

// The program's own rich text stays rich; a label it set plain stays plain.
TEST(LiteralText, OwnRichTextStaysRich) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* own = new QLabel(&window);
    SetOwnRichText(*own, QStringLiteral("<a href=\"#\">Open the site</a>"));
    auto* plain = new QLabel(&window);
    plain->setTextFormat(Qt::PlainText);
    plain->setText(QStringLiteral("<b>as written</b>"));
    layout->addWidget(own);
    layout->addWidget(plain);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(own->textFormat(), Qt::RichText);
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
}
