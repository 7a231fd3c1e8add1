#pragma once
// TFormSaver keeps a top-level window's normal position and size and its
// maximized state in the registry store. It restores them (with Automatic,
// once when the window is polished, just before it is first shown; otherwise
// on request), keeping the window inside the work area of the nearest
// monitor, and saves them (with Automatic, whenever the program hides, closes
// or destroys the shown window; otherwise on request).
//
// Stored values under RootKey, Path + "\" + Key: "Top", "Left", "Height",
// "Width" (REG_DWORD; Left/Top are the position of the window frame,
// Width/Height the size of its client area, so a save and a restore never let
// the window drift) and "Maximized" (REG_DWORD 1 or 0).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "utils/widgets/FormPlacement.h"

namespace torvane {

class TFormSaver : public QObject {
    Q_OBJECT
public:
    using TMonitorSource = std::function<std::vector<TMonitorInfo>()>;

    // The owner must be a top-level window; anything else raises Exception
    // "Assertion failure". The saver is a child of its owner.
    explicit TFormSaver(QWidget* owner);
    ~TFormSaver() override;

    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool value) { automatic_ = value; }
    bool DefaultMaximized() const { return defaultMaximized_; }
    void SetDefaultMaximized(bool value) { defaultMaximized_ = value; }
    bool KeepOnScreen() const { return keepOnScreen_; }
    void SetKeepOnScreen(bool value) { keepOnScreen_ = value; }
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& value) { key_ = value; }
    const std::string& Path() const { return path_; }
    void SetPath(const std::string& value) { path_ = value; }
    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY value) { rootKey_ = value; }

    // Path with a backslash appended when missing, followed by Key.
    std::string KeyPath() const;

    // Reads the saved state (the owner's bounds and DefaultMaximized when
    // nothing is saved) and applies it to the owner.
    void Restore();
    // Captures the owner's state and writes it; writes nothing when the key
    // can neither be opened nor created.
    void Save();

    // The monitors used for the work area; by default the screens of the
    // application (QScreen geometry and available geometry).
    void SetMonitorSource(TMonitorSource source);
    static std::vector<TMonitorInfo> ScreenMonitors();

    const TFormPlacementState& State() const { return state_; }
    QWidget* Owner() const { return owner_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyPosition();
    void CapturePosition();
    void ClampToWorkArea();
    void FollowStateChange(Qt::WindowStates oldState, Qt::WindowStates newState);
    bool WorkAreaFor(const TRect& rect, TRect& workArea) const;
    TBounds CurrentBounds() const;
    TBounds NormalBounds() const;
    void ApplyBounds(const TBounds& bounds);

    QPointer<QWidget> owner_;
    bool automatic_ = true;
    bool defaultMaximized_ = true;
    bool keepOnScreen_ = true;
    std::string key_;
    std::string path_ = "Software\\MyCompany\\MyApplication\\Position\\";
    HKEY rootKey_ = HKEY_CURRENT_USER;
    TFormPlacementState state_;
    TMonitorSource monitorSource_;
    bool applying_ = false;
    bool loaded_ = false;
};

} // namespace torvane
