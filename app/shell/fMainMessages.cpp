// The main window's own messages (0x800, 0x807 to 0x809 and 0x814; the
// scheduling desk registers its own), queued on the window and handled after
// the code that posted them has unwound.
#include "fMainCommands.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <iostream>
#include <limits>
#include <set>
#include <vector>

#include "app/core/PostStartRound.h"
#include "app/core/dmApplication.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

std::set<ITabularInfoFrame*>& LiveTabularFrames() {
    static std::set<ITabularInfoFrame*> frames;
    return frames;
}

void ShowWinInet2Dialog(TMainForm& form) {
    // The failure the data module took for this message says what happened;
    // without one the server simply could not be reached.
    TErrorReport report;
    if (const ENetError* failure = ApplicationData ? ApplicationData->LastConnectionFailure() : nullptr)
        report = DescribeError(*failure);
    else
        report = DescribeError(ENetError(TNetErrorKind::HostUnreachable, "The server could not be reached."));
    TTaskDialogOptions options = ErrorDialogOptions(report, "Internet Configuration Problem");
    options.Name = "WinInet2Dialog";
    options.MainIcon = TTaskDialogIcon::Warning;
    TTaskDialog dialog(options, &form);
    dialog.Execute();
}

// The refits of the tabular frames: at most one per kRefitIntervalMs. A
// request inside the interval is kept and runs once when the interval ends,
// so the last change is always fitted; a frame gone by then is skipped.
class TRefitSchedule : public QObject {
public:
    static constexpr const char* kName = "RefitSchedule";

    explicit TRefitSchedule(QObject& owner) : QObject(&owner) {
        setObjectName(kName);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { RunPending(); }); });
    }

    void Request(std::intptr_t frame) {
        const std::uint64_t now = CommandTickCount();
        if (IntervalOver(now)) {
            Refit(frame, now);
            return;
        }
        if (std::find(pending_.begin(), pending_.end(), frame) == pending_.end())
            pending_.push_back(frame);
        Arm(now);
    }

private:
    bool IntervalOver(std::uint64_t now) const { return !refitted_ || now - lastRefit_ > kRefitIntervalMs; }

    void Refit(std::intptr_t frameParam, std::uint64_t now) {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), frameParam), pending_.end());
        ITabularInfoFrame* frame = ITabularInfoFrame::FromMessageParam(frameParam);
        if (!frame)
            return; // the frame went away since it asked
        refitted_ = true;
        lastRefit_ = now;
        frame->RefitGroups();
    }

    // The tick source decides when the interval is over; the timer only
    // wakes the schedule up to look again.
    void Arm(std::uint64_t now) {
        const std::uint64_t elapsed = now - lastRefit_;
        const std::uint64_t remaining = elapsed > kRefitIntervalMs ? 1 : kRefitIntervalMs + 1 - elapsed;
        timer_.start(static_cast<int>(remaining));
    }

    void RunPending() {
        if (pending_.empty())
            return;
        const std::uint64_t now = CommandTickCount();
        if (!IntervalOver(now)) {
            Arm(now);
            return;
        }
        const std::vector<std::intptr_t> due = std::move(pending_);
        pending_.clear();
        for (std::intptr_t frame : due)
            Refit(frame, now);
    }

    QTimer timer_;
    std::vector<std::intptr_t> pending_;
    std::uint64_t lastRefit_ = 0;
    bool refitted_ = false;
};

bool FitsInt32(std::intptr_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// ---------------------------------------------------------------------------
// Tabular frames

ITabularInfoFrame::ITabularInfoFrame() { LiveTabularFrames().insert(this); }

ITabularInfoFrame::~ITabularInfoFrame() { LiveTabularFrames().erase(this); }

ITabularInfoFrame* ITabularInfoFrame::FromMessageParam(std::intptr_t wParam) {
    for (ITabularInfoFrame* frame : LiveTabularFrames())
        if (reinterpret_cast<std::intptr_t>(frame) == wParam)
            return frame;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Handlers

// An error may have struck while a form was disabled during a long
// operation, inside a busy-cursor bracket: the user must not be left with a
// disabled window or a stuck busy cursor.
void RecoverFromFailedOperation() {
    if (QWidget* active = QApplication::activeWindow())
        active->setEnabled(true);
    if (WaitCount() > 0)
        EndWait();
}

void HandlePostStart(TMainForm& form) {
    if (!ApplicationData)
        return;
    if (ApplicationData->DefaultsRestored())
        ShowInformation("Your default toolbar, data grid, and printer settings have been restored.", &form);
    // The features' steps of the first activation (the market report's
    // offer), then the checks.
    for (const TShellHookContribution& hook : ContributedShellHooks(TShellStep::PostStart))
        hook.Run(form);
    ApplicationData->PostStartRound().Run();
}

void HandleOffline(TMainForm& form) {
    RecoverFromFailedOperation();
    // Several calls of one action that met the same stopped server are
    // told once.
    if (ApplicationData && !ApplicationData->TakeOfflineMessage())
        return;
    ShowWinInet2Dialog(form);
}

void HandleRefitGroups(TMainForm& form, std::intptr_t frameParam) {
    auto* schedule = dynamic_cast<TRefitSchedule*>(form.findChild<QObject*>(TRefitSchedule::kName));
    if (!schedule)
        schedule = new TRefitSchedule(form);
    schedule->Request(frameParam);
}

void HandleSelectVehicle(TMainForm& form, std::intptr_t wParam, std::intptr_t lParam) {
    if (!FitsInt32(wParam) || !FitsInt32(lParam)) {
        std::cerr << "torvane: a vehicle request with numbers out of range was ignored" << std::endl;
        return;
    }
    RunGuarded([wParam, lParam] {
        if (lParam > 0)
            SelectVehicleByCorrelatedIdFromCommand(static_cast<std::int32_t>(lParam),
                                                   static_cast<std::int32_t>(wParam));
        else
            SelectVehicleFromCommand(static_cast<std::int32_t>(wParam));
    });
    // Also after an unknown vehicle: the user sees the window and its message.
    if (form.isMinimized())
        form.showNormal();
    form.raise();
    form.activateWindow();
}

void RegisterMainMessages(TMainForm& form) {
    TMainForm* window = &form;
    // The window runs each message's handler guarded (TMainForm::event).
    auto on = [window](int msg, std::function<void(std::intptr_t, std::intptr_t)> handler) {
        window->SetMessageHandler(msg, std::move(handler));
    };
    on(WM_POSTSTART, [window](std::intptr_t, std::intptr_t) { HandlePostStart(*window); });
    on(WM_OFFLINE, [window](std::intptr_t, std::intptr_t) { HandleOffline(*window); });
    on(WM_REFITGROUPS, [window](std::intptr_t w, std::intptr_t) { HandleRefitGroups(*window, w); });
    on(WM_SELECTVEHICLE, [window](std::intptr_t w, std::intptr_t l) { HandleSelectVehicle(*window, w, l); });
}

} // namespace torvane
