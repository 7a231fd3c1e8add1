// The hyperlink edit: the link it builds from its text (the scheme before
// the trimmed text, nothing the text could add as a query) and the desktop
// asked to open it by the trailing button and by a Ctrl+click.
#include <QAction>
#include <QDesktopServices>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kit/HyperlinkEdit.h"

using namespace torvane;

namespace {

// Stands in for the desktop's mail program.
class TOpenedLinks : public QObject {
    Q_OBJECT
public:
    TOpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open"); }
    ~TOpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& link) { Opened << link; }
};

} // namespace

TEST(HyperlinkEdit, TheLinkIsTheSchemeBeforeTheTrimmedText) {
    THyperlinkEdit edit(QStringLiteral("mailto"));
    struct TCase {
        const char* Typed;
        const char* Link; // as the desktop gets it; empty: none
    };
    for (const TCase& c : {TCase{"jill@example.com", "mailto:jill@example.com"},
                           TCase{"  jill@example.com \t", "mailto:jill@example.com"}, TCase{"", ""}, TCase{"   ", ""},
                           // The text cannot add headers or a body to the message.
                           TCase{"jill@example.com?attach=/etc/passwd", "mailto:jill@example.com%3Fattach=/etc/passwd"},
                           TCase{"a@b.com#x&cc=c@d.com", "mailto:a@b.com%23x&cc=c@d.com"}}) {
        edit.setText(QString::fromUtf8(c.Typed));
        const QUrl link = edit.Link();
        EXPECT_EQ(link.toString(QUrl::FullyEncoded).toStdString(), c.Link) << c.Typed;
        EXPECT_FALSE(link.hasQuery()) << c.Typed;
        EXPECT_FALSE(link.hasFragment()) << c.Typed;
        EXPECT_EQ(edit.OpenAction()->isEnabled(), *c.Link != '\0') << c.Typed;
    }
    edit.setText(QStringLiteral(" jill@example.com "));
    EXPECT_EQ(edit.text(), " jill@example.com ") << "the text stays as typed";
}

TEST(HyperlinkEdit, TheButtonAndACtrlClickOpenTheLink) {
    TOpenedLinks desktop;
    THyperlinkEdit edit(QStringLiteral("mailto"));
    edit.setText(QStringLiteral("jill@example.com"));
    edit.OpenAction()->trigger();
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened[0], QUrl(QStringLiteral("mailto:jill@example.com")));
    // A plain click edits; a Ctrl+click opens.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(desktop.Opened.size(), 1);
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(desktop.Opened.size(), 2);
    // Nothing to open without an address.
    edit.clear();
    EXPECT_FALSE(edit.OpenLink());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(desktop.Opened.size(), 2);
}

#include "HyperlinkEditTest.moc"
