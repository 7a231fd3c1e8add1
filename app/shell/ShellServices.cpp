/*
 * Holds one pointer to the registered shell services and forwards free functions to it, so callers
 * need not know the main window's class. Each forwarding function checks the pointer at every
 * call, and the result therefore changes as soon as SetShellServices is called. There is no
 * locking around the pointer.
 */
#include "ShellServices.h"

#include "app/shell/NavigatorFrames.h"

namespace torvane {

namespace {

// Not owned. Whoever registers an object must set null again before the object is destroyed, or
// the next call would use a dangling pointer.
IShellServices* Services = nullptr;

} // namespace

void SetShellServices(IShellServices* services) { Services = services; }

IShellServices* ShellServices() { return Services; }

TImageList* ShellImages(int size) { return Services ? Services->ImageList(size) : nullptr; }

QIcon ShellImageIcon(int index) { return Services ? Services->ImageIcon(index) : QIcon(); }

QAction* FindShellAction(const std::string& name) { return Services ? Services->FindAction(name) : nullptr; }

bool ExecuteShellAction(const std::string& name) { return Services && Services->ExecuteAction(name); }

QMenu* ShellEditPopup() { return Services ? Services->EditPopup() : nullptr; }

TBasePage* ActiveShellPage() { return Services ? Services->GetActivePage() : nullptr; }

TBasePage* FindShellPage(TPageClass pageClass) { return Services ? Services->FindPage(pageClass) : nullptr; }

// The number that ShowPage returns is dropped here.
void ShowShellPage(TPageClass pageClass) {
    if (Services)
        Services->ShowPage(pageClass);
}

TBasePage* OpenShellPage(TPageClass pageClass) { return Services ? Services->OpenPage(pageClass) : nullptr; }

TBasePage* OpenShellPage(const std::string& className) { return Services ? Services->OpenPage(className) : nullptr; }

QWidget* ShellGroupFrame(const std::string& groupName) { return Services ? Services->GroupFrame(groupName) : nullptr; }

std::string ActiveShellGroup() { return Services ? Services->ActiveNavigationGroup() : std::string(); }

void SetActiveShellGroup(const std::string& groupName) {
    if (Services)
        Services->SetActiveNavigationGroup(groupName);
}

void ShellTranslateText(const std::string& text) {
    if (Services)
        Services->TranslateText(text);
}

void PostShellMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    if (Services)
        Services->PostMessage(msg, wParam, lParam);
}

void ApplyShellSettings() {
    if (Services)
        Services->ApplySettings();
}

// No services, no such frame and a frame without ICategoriesFrame all end as a null cast and
// answer false. True means that the request was passed on; whether a node matched the data is not
// checked.
bool OpenNavigatorNode(const std::string& groupName, const QVariant& data) {
    auto* navigator = dynamic_cast<ICategoriesFrame*>(ShellGroupFrame(groupName));
    if (!navigator)
        return false;
    navigator->SelectNodeByData(data, true);
    return true;
}

} // namespace torvane
