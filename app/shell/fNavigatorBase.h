#pragma once
// TNavigatorBaseFrame: the base of every frame in the main window's
// navigation bar. The main window calls its five operations: the frame's
// group became active, the settings or the look changed, and the Refresh
// command's test and action while the focus is outside the page area.
#include <QWidget>

#include "app/shell/NavigatorFrames.h"

namespace torvane {

class TNavigatorBaseFrame : public QWidget, public INavigatorFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNavigatorBaseFrame(QWidget* owner = nullptr);
    ~TNavigatorBaseFrame() override;

    void Activate() override;
    void ApplySettings() override;
    // Default: the main window's font.
    void ApplyLookAndFeel() override;
    // Default: false (nothing to refresh).
    bool CanRefresh() override;
    void DoRefresh() override;
};

} // namespace torvane
