#pragma once
// IMainWindowBars: what the look-and-feel and toolbar services need of the
// main window: its tool bars (the ribbon's groups included), the ribbon (a
// tab widget whose tabs hold the groups) and a few window states. The main
// window implements it; TMainWindowBars serves a plain QMainWindow.
#include <QPointer>
#include <string>
#include <vector>

class QMainWindow;
class QTabWidget;
class QToolBar;

namespace torvane {

class IMainWindowBars {
public:
    virtual ~IMainWindowBars() = default;

    // The window that docks the tool bars; may be null.
    virtual QMainWindow* BarWindow() const = 0;
    // Every tool bar of the window, the ribbon's groups included.
    virtual std::vector<QToolBar*> ToolBars() const = 0;
    // The ribbon; null when the window has none.
    virtual QTabWidget* Ribbon() const = 0;
    virtual bool RibbonVisible() const = 0;
    virtual bool WindowVisible() const = 0;

    // The ribbon shows the groups of its active tab (false: only the tab
    // captions, the ribbon minimised).
    virtual bool ShowTabGroups() const = 0;
    virtual void SetShowTabGroups(bool show) = 0;

    // The ribbon's colour scheme name.
    virtual std::string RibbonColorScheme() const = 0;
    virtual void SetRibbonColorScheme(const std::string& name) = 0;

    // The panel around the pages painted as a header (the Office 2007
    // style) instead of as a plain panel.
    virtual bool HolderPanelHeader() const = 0;
    virtual void SetHolderPanelHeader(bool header) = 0;

    // Whether the user may customise, close, move and dock tool bars (the
    // window's tool bar menu).
    virtual void SetBarCustomizing(bool allowed) = 0;

    // Pushes a changed look to every open page and navigation frame.
    virtual void ApplyLookAndFeelToAll() = 0;
};

// The interface over a plain QMainWindow: the tool bars are the window's
// QToolBar descendants; the ribbon is its QTabWidget named "Ribbon".
class TMainWindowBars : public IMainWindowBars {
public:
    explicit TMainWindowBars(QMainWindow& window);

    QMainWindow* BarWindow() const override;
    std::vector<QToolBar*> ToolBars() const override;
    QTabWidget* Ribbon() const override;
    bool RibbonVisible() const override;
    bool WindowVisible() const override;
    bool ShowTabGroups() const override { return showTabGroups_; }
    void SetShowTabGroups(bool show) override;
    std::string RibbonColorScheme() const override { return colorScheme_; }
    void SetRibbonColorScheme(const std::string& name) override { colorScheme_ = name; }
    bool HolderPanelHeader() const override { return holderHeader_; }
    void SetHolderPanelHeader(bool header) override { holderHeader_ = header; }
    void SetBarCustomizing(bool allowed) override;
    bool BarCustomizing() const { return customizing_; }
    void ApplyLookAndFeelToAll() override { ++lookApplied_; }
    // How often ApplyLookAndFeelToAll ran.
    int LookApplied() const { return lookApplied_; }

private:
    QPointer<QMainWindow> window_;
    bool showTabGroups_ = true;
    std::string colorScheme_ = "Blue";
    bool holderHeader_ = false;
    bool customizing_ = false;
    int lookApplied_ = 0;
};

} // namespace torvane
