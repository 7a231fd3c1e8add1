#pragma once
// What the window's thread does while a TSilentPackage holds a request back
// (tests/sales/SilentPackage.h): a timer of its own keeps ticking, the wait
// notice shows, the undecided window is open. Once the notice is seen, the
// requests held are ended, answered or lost; the undecided window is read
// and closed once it lists something.
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/kit/ProgressNotice.h"
#include "sales/fUndecidedWrites.h"
#include "tests/sales/SilentPackage.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {

// A wait notice shown now, or none.
inline TProgressNotice* ShownWaitNotice() {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QStringLiteral("WaitNotice") && widget->isVisible())
            return qobject_cast<TProgressNotice*>(widget);
    return nullptr;
}

// What the window's thread did while the package held a request back: a
// timer of its own keeps ticking, and the wait notice shows. Once the
// notice is seen, the requests held are ended, answered or lost.
class TWindowThreadWatch {
public:
    TWindowThreadWatch(TSilentPackage& package, bool answer) : package_(package), answer_(answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(5);
    }

    // Watches no more.
    void Stop() { timer_.stop(); }

    int TicksWhileHeld = 0;
    std::vector<std::string> NoticeTexts;
    // The undecided window was open while a check was held.
    bool WindowOpenWhileHeld = false;
    // Its rows once filled ("What | Customer | Where it stands").
    std::vector<std::string> Rows;

private:
    void Tick() {
        auto* form = qobject_cast<TUndecidedWritesForm*>(QApplication::activeModalWidget());
        if (package_.Held() == 0) {
            if (form && form->WriteList()->topLevelItemCount() > 0) {
                for (int i = 0; i < form->WriteList()->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = form->WriteList()->topLevelItem(i);
                    Rows.push_back(S(row->text(0) + " | " + row->text(1) + " | " + row->text(5)));
                }
                form->reject();
            }
            return;
        }
        ++TicksWhileHeld;
        if (form && form->isVisible())
            WindowOpenWhileHeld = true;
        if (TProgressNotice* notice = ShownWaitNotice()) {
            NoticeTexts.push_back(S(notice->Text()));
            package_.EndHeld(answer_);
        }
    }

    TSilentPackage& package_;
    bool answer_;
    QTimer timer_;
};

} // namespace torvane::test
