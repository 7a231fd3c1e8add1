// The package's names (a customer's, an item's, a memo) in the desk's
// windows: shown as written in labels and tool tips. A name the package took
// that reads as rich text naming a pipe or a device (<img src="/dev/zero">
// is 21 characters) opens nothing: read, it would hold the window thread on
// the pipe for good, or fill memory from the device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/fUndecidedWrites.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/core/ScriptedPackage.h"
#include "tests/support/WatchedPipe.h"

namespace torvane::test {
namespace {

// Names that, read as rich text, read File.
std::vector<std::string> NamesReading(const std::string& file) {
    return {
        "<img src=\"" + file + "\">",
        "Harbor Fleet <link rel=\"stylesheet\" href=\"" + file + "\">",
        "<style>@import url(" + file + ");</style><p>Harbor Fleet</p>",
        "<p style=\"background-image: url(" + file + ")\">Harbor Fleet</p>",
    };
}

// What the tool tip shown by the mouse resting at At over Widget says, as
// plain text ("" when none shows, or it is rich).
QString ToolTipAt(QWidget& widget, QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    QCoreApplication::processEvents();
    QString shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<QLabel*>(window); tip && window->inherits("QTipLabel") && tip->isVisible())
            shown = tip->textFormat() == Qt::PlainText ? tip->text() : QString();
    QToolTip::hideText();
    return shown;
}

class OutsideNamesTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        RegisterQBLocalPackage(scripted_);
    }
    void TearDown() override {
        RegisterQBLocalPackage(books_);
        SalesPackageTest::TearDown();
    }

    // The undecided-changes window over one write whose customer, memo and
    // why are Name, shown, its tool tip asked for and an answer given
    // (sent again): each text is shown as written.
    void ShowUndecidedWriteNamed(const std::string& name) {
        TQBUndecidedWrite write;
        write.Id = "M-1";
        write.What = "invoice";
        write.Customer = name;
        write.Date = "2031-05-06";
        write.Amount = "12.50";
        write.SentAt = "2031-05-06 10:00";
        write.Why = name;
        write.CanSendAgain = true;
        TQBCandidate candidate;
        candidate.Id = "T-1";
        candidate.RefNumber = "R1";
        candidate.Name = name;
        candidate.Memo = name;
        write.Candidates = {candidate, candidate};
        const TQBUndecidedWrites rules(AccountingSession().GetConnectionString());
        TUndecidedWritesForm form(rules, {write});
        form.show();
        QCoreApplication::processEvents();

        auto* about = form.findChild<QLabel*>(QStringLiteral("AboutLabel"));
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->textFormat(), Qt::PlainText);
        EXPECT_TRUE(about->text().contains(QString::fromStdString(name))) << about->text().toStdString();
        QTreeWidget* list = form.WriteList();
        const QRect why = list->visualRect(list->model()->index(0, 5));
        EXPECT_EQ(ToolTipAt(*list->viewport(), why.center()), QString::fromStdString(name));

        form.SendAgainButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.OutcomeLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(form.OutcomeLabel()->text().startsWith("Invoice for " + QString::fromStdString(name) + "."))
            << form.OutcomeLabel()->text().toStdString();
    }

    std::shared_ptr<TScriptedPackage> scripted_ = std::make_shared<TScriptedPackage>();
};

} // namespace

// The window comes up at each start while such a write is undecided.
TEST_F(OutsideNamesTest, TheUndecidedChangesWindowShowsNamesNamingAPipeOrADeviceAsWrittenAndOpensNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        const TWatchedPipe pipe(folder.filePath("pipe").toStdString());
        for (const std::string& name : NamesReading(pipe.Path()))
            ShowUndecidedWriteNamed(name);
        // Only once the pipe tells nothing reads a name: the device would
        // not let a reader go.
        ASSERT_FALSE(pipe.Opened());
    }
    for (const std::string& name : NamesReading("/dev/zero"))
        ShowUndecidedWriteNamed(name);
}

} // namespace torvane::test
