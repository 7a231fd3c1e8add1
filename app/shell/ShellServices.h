#pragma once
// What the features' windows ask of the main window: its image lists and
// icons, its commands and edit menu, its pages, its navigation groups, the
// translation panel, its window messages and a renewed reading of the
// settings. The main window implements IShellServices and registers itself
// while it exists (SetShellServices); the functions below go to the
// registered services and answer nothing (null, false, an empty name or
// icon) while there are none, so a page or frame runs standalone in a test.
// The window itself, as the parent of dialogs, is the kit's
// MainWindowWidget() (app/kit/AppHelp.h).
#include <QIcon>
#include <QVariant>
#include <cstdint>
#include <string>

#include "app/shell/fBase.h"

class QAction;
class QMenu;
class QWidget;

namespace torvane {

class TImageList;

class IShellServices {
public:
    virtual ~IShellServices() = default;

    // The image list of that size (16, 24, 32 or 48); null for another.
    virtual TImageList* ImageList(int size) const = 0;
    // An icon of both small sizes for the image index.
    virtual QIcon ImageIcon(int index) const = 0;

    virtual QAction* FindAction(const std::string& name) const = 0;
    // Updates the command, then runs it when it is enabled.
    virtual bool ExecuteAction(const std::string& name) = 0;
    // The shared pop-up of the edit commands.
    virtual QMenu* EditPopup() const = 0;

    virtual TBasePage* GetActivePage() const = 0;
    // The open page of the class; null when it is not open.
    virtual TBasePage* FindPage(TPageClass pageClass) const = 0;
    // Shows the page of the class, creating it on first use.
    virtual int ShowPage(TPageClass pageClass) = 0;
    virtual TBasePage* OpenPage(TPageClass pageClass) = 0;
    virtual TBasePage* OpenPage(const std::string& className) = 0;

    // The navigator frame of a navigation group ("VehiclesGroup").
    virtual QWidget* GroupFrame(const std::string& groupName) const = 0;
    virtual std::string ActiveNavigationGroup() const = 0;
    virtual void SetActiveNavigationGroup(const std::string& groupName) = 0;

    // Puts the text into the translation panel and shows it.
    virtual void TranslateText(const std::string& text) = 0;
    // Queues a window message of the program (app/shell/fMain.h).
    virtual void PostMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) = 0;
    // Every page and navigator reads the settings again.
    virtual void ApplySettings() = 0;
};

// The main window registers itself (null: there is none).
void SetShellServices(IShellServices* services);
IShellServices* ShellServices();

TImageList* ShellImages(int size);
QIcon ShellImageIcon(int index);

QAction* FindShellAction(const std::string& name);
// False without a main window, or when the command is missing or disabled.
bool ExecuteShellAction(const std::string& name);
QMenu* ShellEditPopup();

TBasePage* ActiveShellPage();
TBasePage* FindShellPage(TPageClass pageClass);
void ShowShellPage(TPageClass pageClass);
TBasePage* OpenShellPage(TPageClass pageClass);
TBasePage* OpenShellPage(const std::string& className);
template <class T> T* OpenShellPage() { return qobject_cast<T*>(OpenShellPage(PageClassOf<T>())); }

QWidget* ShellGroupFrame(const std::string& groupName);
std::string ActiveShellGroup();
void SetActiveShellGroup(const std::string& groupName);

void ShellTranslateText(const std::string& text);
void PostShellMessage(int msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
void ApplyShellSettings();

// Selects and opens the node holding Data in the category tree of a
// navigation group; false without a main window or such a tree.
bool OpenNavigatorNode(const std::string& groupName, const QVariant& data);

} // namespace torvane
