/*
 * Keeps a list of widget classes that features register and creates navigator frames from it by
 * name, through Qt's meta-objects.
 */
#include "NavigatorFrames.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/SysUtils.h"

namespace torvane {

namespace {

std::vector<const QMetaObject*>& FrameClassRegistry() {
    static std::vector<const QMetaObject*> classes;
    return classes;
}

// Drops the namespace: "torvane::TVehicleCategoriesFrame" becomes "TVehicleCategoriesFrame", the
// form in which callers name a frame.
std::string ShortName(const QMetaObject* frameClass) {
    std::string name = frameClass->className();
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

void RegisterNavigatorFrameClass(const QMetaObject* frameClass) {
    if (!frameClass)
        return;
    auto& classes = FrameClassRegistry();
    if (std::find(classes.begin(), classes.end(), frameClass) == classes.end())
        classes.push_back(frameClass);
}

const QMetaObject* FindNavigatorFrameClass(const std::string& className) {
    // When two classes share a short name, the one registered first is found.
    for (const QMetaObject* frameClass : FrameClassRegistry())
        if (SameTextAscii(ShortName(frameClass), className))
            return frameClass;
    return nullptr;
}

QWidget* CreateNavigatorFrame(const std::string& className, QWidget* owner) {
    const QMetaObject* frameClass = FindNavigatorFrameClass(className);
    if (!frameClass)
        return nullptr;
    // Gives null unless the class has an invokable constructor that takes exactly a QWidget*.
    QObject* object = frameClass->newInstance(Q_ARG(QWidget*, owner));
    auto* frame = qobject_cast<QWidget*>(object);
    // An object that is no widget is of no use to the caller and is deleted here; deleting null
    // does nothing.
    if (!frame)
        delete object;
    return frame;
}

} // namespace torvane
