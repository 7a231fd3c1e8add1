/*
 * Answers whether Shift, Ctrl or the left mouse button is down, from Qt's modifier and button
 * flags. The installed hook gathers those flags anew at each query and leaves the decision to
 * VirtualKeyDown, which depends on its arguments alone.
 */
#include "KeyState.h"

#include <QGuiApplication>

#include "utils/kbxMiscFuncs.h"

namespace torvane {

bool VirtualKeyDown(std::int32_t virtualKey, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    switch (virtualKey) {
    case kVirtualKeyShift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case kVirtualKeyControl:
        return modifiers.testFlag(Qt::ControlModifier);
    case kVirtualKeyLeftButton:
        return buttons.testFlag(Qt::LeftButton);
    default:
        return false;
    }
}

void InstallQtKeyStateHook() {
    SetKeyStateHook([](std::int32_t virtualKey) {
        // The modifiers are asked of the window system at this moment, while the buttons are as of
        // the events Qt has handled so far.
        return VirtualKeyDown(virtualKey, QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
    });
}

} // namespace torvane
