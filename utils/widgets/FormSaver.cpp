#include "FormSaver.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include "utils/ExceptionChain.h"
#include "utils/kbxRegFuncs.h"

namespace torvane {

namespace {

TRect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Window updates stay off while the window is moved, resized and maximized.
class TUpdateLock {
public:
    explicit TUpdateLock(QWidget* widget) : widget_(widget), wasEnabled_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~TUpdateLock() {
        if (widget_)
            widget_->setUpdatesEnabled(wasEnabled_);
    }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    QPointer<QWidget> widget_;
    bool wasEnabled_;
};

class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TFlagGuard() { flag_ = old_; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

TFormSaver::TFormSaver(QWidget* owner) : QObject(owner), owner_(owner) {
    if (!owner || !owner->isWindow())
        throw Exception("Assertion failure");
    key_ = owner->windowTitle().toUtf8().toStdString();
    owner->installEventFilter(this);
}

TFormSaver::~TFormSaver() {
    if (owner_)
        owner_->removeEventFilter(this);
}

std::string TFormSaver::KeyPath() const {
    std::string path = path_;
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path + key_;
}

void TFormSaver::SetMonitorSource(TMonitorSource source) { monitorSource_ = std::move(source); }

std::vector<TMonitorInfo> TFormSaver::ScreenMonitors() {
    std::vector<TMonitorInfo> monitors;
    for (QScreen* screen : QGuiApplication::screens())
        monitors.push_back({ToRect(screen->geometry()), ToRect(screen->availableGeometry())});
    return monitors;
}

bool TFormSaver::WorkAreaFor(const TRect& rect, TRect& workArea) const {
    const std::vector<TMonitorInfo> monitors = monitorSource_ ? monitorSource_() : ScreenMonitors();
    const auto index = NearestMonitor(rect, monitors);
    if (!index)
        return false;
    workArea = monitors[*index].WorkArea;
    return true;
}

// pos(), unlike x() and y(), is right also between a move and the first show.
TBounds TFormSaver::CurrentBounds() const {
    const QPoint pos = owner_->pos();
    return {pos.x(), pos.y(), owner_->width(), owner_->height()};
}

// The bounds the owner has, or will have again, in the normal state: for a
// maximized window the geometry it had before it was maximized.
TBounds TFormSaver::NormalBounds() const {
    QRect normal = owner_->normalGeometry();
    if (!normal.isValid())
        normal = owner_->geometry();
    const QPoint frameOffset = owner_->geometry().topLeft() - owner_->pos();
    return {normal.left() - frameOffset.x(), normal.top() - frameOffset.y(), normal.width(), normal.height()};
}

void TFormSaver::ApplyBounds(const TBounds& b) {
    owner_->move(b.Left, b.Top);
    owner_->resize(b.Width, b.Height);
}

void TFormSaver::ClampToWorkArea() {
    TRect workArea;
    if (!WorkAreaFor(state_.Saved.Rect(), workArea))
        return;
    // The saved size is that of the client area: leave room for the frame.
    const QSize frame = owner_->frameGeometry().size() - owner_->size();
    workArea.Right -= std::max(0, frame.width());
    workArea.Bottom -= std::max(0, frame.height());
    state_.Saved = torvane::ClampToWorkArea(state_.Saved, workArea);
}

void TFormSaver::Restore() {
    if (!owner_)
        return;
    state_.SavedMaximized = defaultMaximized_;
    state_.Saved = CurrentBounds();
    try {
        TRegistry registry(rootKey_);
        if (registry.OpenKeyReadOnly(KeyPath())) {
            state_.Saved.Top = ReadIntegerDef(registry, "Top", state_.Saved.Top);
            state_.Saved.Left = ReadIntegerDef(registry, "Left", state_.Saved.Left);
            state_.Saved.Height = ReadIntegerDef(registry, "Height", state_.Saved.Height);
            state_.Saved.Width = ReadIntegerDef(registry, "Width", state_.Saved.Width);
            state_.SavedMaximized = ReadBoolDef(registry, "Maximized", state_.SavedMaximized);
            registry.CloseKey();
        }
    } catch (const std::exception&) {
        // An unreadable store counts as nothing saved.
    }
    ApplyPosition();
}

void TFormSaver::ApplyPosition() {
    TFlagGuard applying(applying_);
    TUpdateLock lock(owner_);
    if (state_.SavedMaximized) {
        if (keepOnScreen_)
            ClampToWorkArea();
        TRect workArea;
        if (WorkAreaFor(state_.Saved.Rect(), workArea))
            ApplyBounds(MaximizedBounds(workArea));
        owner_->setWindowState((owner_->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                               Qt::WindowMaximized);
        state_.WindowMaximized = true;
    } else {
        if (owner_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            owner_->setWindowState(Qt::WindowNoState);
        if (keepOnScreen_)
            ClampToWorkArea();
        ApplyBounds(state_.Saved);
        state_.WindowMaximized = false;
    }
}

void TFormSaver::CapturePosition() {
    state_.SavedMaximized = owner_->isMaximized();
    if (!state_.SavedMaximized)
        state_.Saved = NormalBounds();
}

void TFormSaver::Save() {
    if (!owner_)
        return;
    CapturePosition();
    TRegistry registry(rootKey_);
    try {
        if (!registry.OpenKey(KeyPath(), true))
            return;
    } catch (const ERegistryException&) {
        return;
    }
    registry.WriteInteger("Top", state_.Saved.Top);
    registry.WriteInteger("Left", state_.Saved.Left);
    registry.WriteInteger("Height", state_.Saved.Height);
    registry.WriteInteger("Width", state_.Saved.Width);
    registry.WriteInteger("Maximized", state_.SavedMaximized ? 1 : 0);
    registry.CloseKey();
}

// Maximizing, minimizing and restoring, whether by the user or by the program
// (except by this saver's own restore), in the terms of the system commands.
void TFormSaver::FollowStateChange(Qt::WindowStates oldState, Qt::WindowStates newState) {
    const bool wasMinimized = oldState & Qt::WindowMinimized;
    const bool isMinimized = newState & Qt::WindowMinimized;
    const bool wasMaximized = oldState & Qt::WindowMaximized;
    const bool isMaximized = newState & Qt::WindowMaximized;
    if (wasMinimized && !isMinimized)
        state_.SysCommand(SC_RESTORE, {});
    if (!wasMaximized && isMaximized)
        state_.SysCommand(SC_MAXIMIZE, NormalBounds());
    if (wasMaximized && !isMaximized)
        state_.SysCommand(SC_RESTORE, {});
    if (!wasMinimized && isMinimized)
        state_.SysCommand(SC_MINIMIZE, {});
    if (isMinimized || isMaximized)
        return;
    const TBounds current = CurrentBounds();
    TWindowPos pos{current.Left, current.Top, current.Width, current.Height, 0};
    if (state_.WindowPosChanging(pos))
        ApplyBounds({pos.X, pos.Y, pos.Cx, pos.Cy});
}

bool TFormSaver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_) {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
            // Once, when the window is complete: when it is polished, just
            // before it is first shown (or at that first show).
            if (!loaded_) {
                loaded_ = true;
                if (automatic_)
                    RunGuarded([this] { Restore(); });
            }
            break;
        case QEvent::Hide:
            // A hide by the program (closing or destroying the window), not
            // one by the window system (minimizing).
            if (automatic_ && !event->spontaneous()) {
                try {
                    Save();
                } catch (const std::exception&) {
                    // Nothing can be reported from here; the old values stay.
                }
            }
            break;
        case QEvent::WindowStateChange:
            if (!applying_)
                FollowStateChange(static_cast<QWindowStateChangeEvent*>(event)->oldState(), owner_->windowState());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace torvane
