/*
 * Holds commands back while the company file opens. Run calls a command at once or queues it; the
 * first one queued starts a worker that blocks in the session's wait function, and Opened then
 * waits again or empties the queue. A filled queue is what marks a wait as under way, so BeginWait
 * and EndWait go with its filling and emptying.
 */
#include "CompanyFileWait.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "app/shell/fMain.h"
#include "sales/core/AccountingSession.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

std::function<void()> OpenUnderWay() {
    TAccountingSession* accounting = DeskAccounting();
    return accounting ? accounting->CompanyFileOpenWait() : std::function<void()>();
}

} // namespace

TCompanyFileWait& TCompanyFileWait::Instance() {
    static QPointer<TCompanyFileWait> wait;
    if (!wait)
        wait = new TCompanyFileWait(QCoreApplication::instance());
    return *wait;
}

TCompanyFileWait::TCompanyFileWait(QObject* parent) : QObject(parent) {}

TCompanyFileWait::~TCompanyFileWait() {
    // Balances the BeginWait of a wait that never reached Opened.
    if (Waiting())
        EndWait();
}

void TCompanyFileWait::Run(const std::string& name, QObject* context, std::function<void()> run) {
    if (Waiting()) {
        // A repeated name is overwritten in its old place: given A, B and A again, the newer A
        // runs first, then B.
        const auto queued = std::find_if(waiting_.begin(), waiting_.end(),
                                         [&name](const TWaiting& waiting) { return waiting.Name == name; });
        if (queued == waiting_.end())
            waiting_.push_back({name, context, context != nullptr, std::move(run)});
        else
            *queued = {name, context, context != nullptr, std::move(run)};
        return;
    }
    std::function<void()> wait = OpenUnderWay();
    if (!wait) {
        run();
        return;
    }
    BeginWait();
    waiting_.push_back({name, context, context != nullptr, std::move(run)});
    StartWaiting(std::move(wait));
}

void TCompanyFileWait::StartWaiting(std::function<void()> wait) {
    // A failed wait also ends in Opened, so the queued commands still run and meet the state of
    // the file themselves.
    work_.Start(
        [wait = std::move(wait)] {
            wait();
            return true;
        },
        [this](bool) { Opened(); }, [this](const std::exception_ptr&) { Opened(); });
}

void TCompanyFileWait::Opened() {
    if (std::function<void()> wait = OpenUnderWay()) {
        StartWaiting(std::move(wait));
        return;
    }
    std::vector<TWaiting> ready;
    // Emptied before anything runs, so a command that calls Run again cannot change the vector
    // being looped over.
    ready.swap(waiting_);
    EndWait();
    for (TWaiting& waiting : ready)
        if (!waiting.HasContext || waiting.Context)
            RunGuarded(waiting.Run);
}

void RunWhenCompanyFileOpen(const std::string& name, QObject* context, std::function<void()> run) {
    TCompanyFileWait::Instance().Run(name, context, std::move(run));
}

std::function<void(TMainForm&)> WhenCompanyFileOpen(std::string name, std::function<void(TMainForm&)> execute) {
    if (!execute)
        return {};
    return [name = std::move(name), execute = std::move(execute)](TMainForm& form) {
        // The plain form pointer is good enough because the form is also the context: once it is
        // gone the command is dropped unrun.
        RunWhenCompanyFileOpen(name, &form, [form = &form, execute] { execute(*form); });
    };
}

} // namespace torvane
