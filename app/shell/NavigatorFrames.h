#pragma once
// What the main window needs of the frames in its navigation bar. The frames
// live in the features' folders (guide/, content/, community/,
// solvers/, scheduling/, sales/): their base class TNavigatorBaseFrame
// (fNavigatorBase.h) implements INavigatorFrame, the category trees also
// ICategoriesFrame. The main window creates them by class name from the
// classes the program registers at start (each a Q_OBJECT widget with an
// invokable constructor taking its owner); a class nobody registered leaves
// its navigation group empty.
#include <QWidget>
#include <string>
#include <vector>

namespace torvane {

class INavigatorFrame {
public:
    virtual ~INavigatorFrame() = default;
    // The frame's navigation group became the active group.
    virtual void Activate() = 0;
    virtual void ApplySettings() = 0;
    virtual void ApplyLookAndFeel() = 0;
    // The Refresh command while the focus is outside the page area.
    virtual bool CanRefresh() = 0;
    virtual void DoRefresh() = 0;
};

// The role under which a category tree's node keeps its data (column 0):
// the category object, or the solver id of the calculator tree.
inline constexpr int kCategoryNodeDataRole = Qt::UserRole;

// The category-tree frames.
class ICategoriesFrame {
public:
    virtual ~ICategoriesFrame() = default;
    // Refills the frame's tree.
    virtual void RebuildTree() = 0;
    // Selects the node whose data is Data and, when Open, opens it as a
    // click would; nothing when no node has the data or it is already
    // selected. The category frames override it (the default has no tree).
    virtual void SelectNodeByData(const QVariant& data, bool open) {
        (void)data;
        (void)open;
    }
};

// The document preview page (a page of the page table).
class IPreviewPage {
public:
    virtual ~IPreviewPage() = default;
    // Shows a file or URL.
    virtual void Navigate(const std::string& fileOrUrl) = 0;
};

// A view with an in-place value editor (the vehicle information page's
// attribute sheet): the main window closes the editor, dropping what is being
// typed, before another vehicle is loaded.
class IPendingEditsView {
public:
    virtual ~IPendingEditsView() = default;
    virtual void HideEdit() = 0;
};

// Frame classes known by name ("TVehicleCategoriesFrame"). Registering a
// class twice changes nothing.
void RegisterNavigatorFrameClass(const QMetaObject* frameClass);
// The registered class of that name (without regard to case), else null.
const QMetaObject* FindNavigatorFrameClass(const std::string& className);
// Creates a frame of the registered class with the given owner; null when
// no such class is registered or it cannot be created.
QWidget* CreateNavigatorFrame(const std::string& className, QWidget* owner);

// The frame interface of a widget (null when it is no navigator frame).
inline INavigatorFrame* AsNavigatorFrame(QWidget* widget) { return dynamic_cast<INavigatorFrame*>(widget); }

} // namespace torvane
