// The walk over the windows that write: each is opened as the program opens
// it (through the scheduling module, the sales forms and the windows table
// the folders fill at start), and every window shown meanwhile is walked
// through its real widgets: in every picker, drop-down, search and list a
// name is typed (or a row moved to) and Enter pressed. No write may reach
// the package or the scheduling service, and the window stays open. An
// options dialog is walked on each page its contributed panels open. A
// window Enter opens (a search's results) is noted and closed.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "app/options/OptionsPanels.h"
#include "app/options/fOptions.h"
#include "app/options/fOptionsBase.h"
#include "sales/SalesForms.h"
#include "sales/SalesModule.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/fChargeCard.h"
#include "sales/fCreateCustomer.h"
#include "scheduling/SchedulingViews.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "scheduling/dmScheduling.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/UndecidedWriteSupport.h"
#include "utils/widgets/EnterInFields.h"

namespace torvane {
void RegisterSchedulingEventEditor();
}

namespace torvane::test {
namespace {

bool IsWriteRequest(const std::string& requests) {
    for (const char* kind : {"AddRq", "ModRq", "DelRq", "VoidRq"})
        if (requests.find(kind) != std::string::npos)
            return true;
    return false;
}

// An operation of the scheduling service that changes what it holds.
bool IsWriteOperation(const std::string& operation) {
    for (const char* verb : {"Add", "Set", "Update", "Delete", "Remove", "Save", "Store", "Link", "Post"})
        if (operation.rfind(verb, 0) == 0)
            return true;
    return false;
}

// The widget Enter is tried in, and how it is given a value first.
struct TTarget {
    QPointer<QWidget> Widget; // a step before may have taken it away
    std::string Name;
    bool MoveToRow = false; // a list: Down, else "Z" is typed
};

std::string NameOf(const QWidget& widget) {
    const std::string name = widget.objectName().toStdString();
    return name.empty() ? widget.metaObject()->className() : name;
}

// Every picker, drop-down, search and list of the window, its own widgets
// only (not those of its drop-downs' pop-ups).
std::vector<TTarget> TargetsOf(QDialog& window) {
    std::vector<TTarget> targets;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window)
            continue;
        if (auto* popup = qobject_cast<TPopupEdit*>(widget)) {
            targets.push_back({popup->Edit(), NameOf(*popup)});
        } else if (qobject_cast<QComboBox*>(widget)) {
            targets.push_back({widget, NameOf(*widget), !static_cast<QComboBox*>(widget)->isEditable()});
        } else if (qobject_cast<QAbstractItemView*>(widget)) {
            targets.push_back({widget, NameOf(*widget), true});
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            const bool inOther =
                qobject_cast<TPopupEdit*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget());
            if (!inOther && (edit->completer() || MarkedToKeepEnter(*edit)))
                targets.push_back({edit, NameOf(*edit)});
        }
    }
    return targets;
}

// Brings the tab or page that holds Widget to the front.
void Reveal(QWidget& widget, QDialog& window) {
    for (QWidget* at = &widget; at && at != &window; at = at->parentWidget()) {
        QWidget* holder = at->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(holder)) {
            stack->setCurrentWidget(at);
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(at);
        }
    }
}

// Walks every dialog shown while it lives (task dialogs are answered by the
// recorder and never shown); a window opened while another is walked is
// noted and closed, not walked.
class TEnterWalk : public QObject {
public:
    explicit TEnterWalk(std::function<std::vector<std::string>()> writes) : writes_(std::move(writes)) {
        qApp->installEventFilter(this);
    }
    ~TEnterWalk() override { qApp->removeEventFilter(this); }

    std::vector<std::string> Walked;
    std::vector<std::string> Faults;
    // Windows that Enter opened (closed at once).
    std::vector<std::string> Opened;
    // Targets tried, over every window.
    int Tried = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        if (walking_) {
            Opened.push_back(window->metaObject()->className());
            QTimer::singleShot(0, window, [window] { window->hide(); });
            return false;
        }
        QTimer::singleShot(0, window, [this, window] {
            Walk(*window);
            window->hide();
        });
        return false;
    }

private:
    void Walk(QDialog& window) {
        const std::string name = window.metaObject()->className();
        Walked.push_back(name);
        walking_ = &window;
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            Faults.push_back(name + " did not become active");
        if (auto* options = qobject_cast<TOptionsForm*>(&window)) {
            for (const TOptionsPanelContribution& panel : ContributedOptionsPanels(options->Info().Id)) {
                if (!FindOptionsPageClass(panel.PageClass))
                    continue;
                options->ShowPage(panel.PageClass);
                WalkTargets(window, name + " " + panel.PageClass, [options] { return options->Page() != nullptr; });
                // Back to the panels without storing the page.
                if (options->Page())
                    options->CancelButtonClick();
            }
        } else {
            WalkTargets(window, name, [] { return true; });
        }
        walking_ = nullptr;
    }

    // Enter in each target of the window as it shows now; Open tells
    // whether what was walked (the window, an options page) is still open.
    void WalkTargets(QDialog& window, const std::string& name, const std::function<bool()>& open) {
        for (const TTarget& target : TargetsOf(window)) {
            const QPointer<QWidget>& widget = target.Widget;
            if (!widget)
                continue;
            Reveal(*widget, window);
            if (!widget->isVisible() || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            ++Tried;
            const std::vector<std::string> before = writes_();
            widget->setFocus(Qt::TabFocusReason);
            if (target.MoveToRow) {
                QTest::keyClick(widget, Qt::Key_Down);
            } else {
                if (auto* edit = qobject_cast<QLineEdit*>(widget.data()))
                    edit->selectAll();
                QTest::keyClicks(widget, QStringLiteral("Z"));
            }
            WaitForBackgroundWork();
            if (widget)
                QTest::keyClick(widget, Qt::Key_Return);
            WaitForBackgroundWork();
            QApplication::processEvents();
            if (const std::vector<std::string> writes = writes_(); writes != before)
                Faults.push_back(name + ": Enter in " + target.Name + " wrote: " + testing::PrintToString(writes));
            if (!window.isVisible() || !open()) {
                Faults.push_back(name + ": Enter in " + target.Name + " closed it");
                break;
            }
        }
    }

    std::function<std::vector<std::string>()> writes_;
    QPointer<QDialog> walking_;
};

class EnterWalkTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        // As the desk registers its folders at start.
        RegisterSchedulingEventEditor();
        RegisterSchedulingViews();
        RegisterSalesModule();
        recorder_ = std::make_unique<TTaskDialogRecorder>();
    }
    void TearDown() override {
        recorder_.reset();
        SalesPackageTest::TearDown();
    }

    // The writes that reached the package or the scheduling service so far,
    // and the writes settled.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const auto& entry : books_->Package().RequestLog())
            if (IsWriteRequest(entry.Requests))
                writes.push_back(entry.Requests);
        for (const std::string& operation : ReceivedOperations())
            if (IsWriteOperation(operation))
                writes.push_back(operation);
        for (const std::string& request : scripted_->requests)
            if (IsWriteRequest(request))
                writes.push_back(request);
        // A write settled, or taken from the writes still open, is the
        // desk's own write.
        for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
            writes.push_back((set.Answered ? "settled " : "open ") + set.Id);
        return writes;
    }

    template <class Document> std::string AddDocument() {
        Document document;
        document.QBConnectionString = AccountingSession().GetConnectionString();
        document.CustomerId = kHollis;
        document.SetItemCount(1);
        document.Item(0).ItemId = kLabor;
        document.Config("Items[0].Quantity=1");
        document.Item(0).ItemRate = 4000;
        document.Item(0).ItemAmount = 4000;
        document.Item(0).ItemTaxCodeId = kNotTaxable;
        const TEveryAddAnotherSale another;
        document.Add();
        return document.TxnId();
    }

    std::unique_ptr<TTaskDialogRecorder> recorder_;
    // The package while the undecided-changes window is walked.
    std::shared_ptr<TScriptedPackage> scripted_ = std::make_shared<TScriptedPackage>();
};

TEST_F(EnterWalkTest, EnterInAnyPickerSearchOrListOfAWritingWindowWritesNothingAndKeepsItOpen) {
    const std::string invoice = AddDocument<TibqInvoice>();
    const std::string estimate = AddDocument<TibqEstimate>();
    const std::string order = AddDocument<TibqSalesOrder>();
    auto* scheduling = SchedulingData;
    ASSERT_NE(scheduling, nullptr);
    std::unique_ptr<TSchedulerEvent> appointment = scheduling->NewAppointmentEvent();
    // One write only the user can settle, one document like it.
    RegisterQBLocalPackage(scripted_);
    LeaveInvoiceUndecided(*scripted_, "C-1", {"T-1"});
    scripted_->requests.clear();
    RegisterQBLocalPackage(books_);

    // The ways the program opens its writing windows.
    const struct {
        const char* Window;
        std::function<void()> Open;
        bool HasPickers;
    } openings[] = {
        {"new invoice", [&] { scheduling->CreateInvoice(); }, true},
        {"new estimate", [&] { scheduling->CreateEstimate(); }, true},
        {"new work order", [&] { scheduling->CreateWorkOrder(); }, true},
        {"saved invoice", [&] { scheduling->EditInvoice(invoice); }, true},
        {"saved estimate", [&] { scheduling->EditEstimate(estimate); }, true},
        {"saved work order", [&] { scheduling->EditWorkOrder(order); }, true},
        {"appointment", [&] { scheduling->EditAppointment(*appointment); }, true},
        {"appointment editor base",
         [&] {
             TcxSchedulerEventEditorForm editor(scheduling->SchedulerStorage(), nullptr);
             editor.exec();
         },
         true},
        {"receive payments", [] { SalesForms().ShowReceivePayments(nullptr); }, true},
        {"charge card",
         [] {
             TChargeCardForm form;
             form.exec();
         },
         false},
        {"create customer",
         [] {
             // Named, so that OK could add it.
             TCreateCustomerForm form;
             form.FirstNameEdit()->setText(QStringLiteral("Walk"));
             form.LastNameEdit()->setText(QStringLiteral("Enter"));
             form.LastNameValidated();
             form.exec();
         },
         true},
        {"scheduling options", [] { SchedulingWindows().ShowSchedulingOptions(nullptr, ""); }, true},
        {"set-up wizard", [] { SchedulingWindows().RunQuickBooksWizard(nullptr); }, false},
        {"undecided changes",
         [&] {
             RegisterQBLocalPackage(scripted_);
             scripted_->script = {kStatusUnknown, Invoices({"T-1"})};
             for (int answer = 0; answer < 8; ++answer)
                 scripted_->script.push_back(Invoices({"T-1"}));
             SalesForms().ShowUndecidedWrites(nullptr);
             RegisterQBLocalPackage(books_);
         },
         true},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.Window);
        WaitForBackgroundWork();
        const std::vector<std::string> writesBefore = Writes();
        TEnterWalk walk([this] { return Writes(); });
        opening.Open();
        EXPECT_EQ(walk.Walked.size(), 1u) << testing::PrintToString(walk.Walked);
        EXPECT_EQ(walk.Tried > 0, opening.HasPickers) << walk.Tried << " tried";
        EXPECT_TRUE(walk.Faults.empty()) << testing::PrintToString(walk.Faults);
        for (const std::string& opened : walk.Opened)
            EXPECT_EQ(opened, "torvane::TWorkOrderLookupForm") << "only the work-order search opens its results";
        EXPECT_EQ(Writes(), writesBefore) << "closing the walked window";
    }
}

} // namespace
} // namespace torvane::test
