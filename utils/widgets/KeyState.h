#pragma once
// The key and mouse-button state IsKeyDown asks (utils/kbxMiscFuncs.h),
// answered by the desktop through Qt: Shift, Ctrl and the left button.
#include <Qt>
#include <cstdint>

namespace torvane {

// Whether the virtual key is down with these modifiers and buttons held;
// other keys are never down.
bool VirtualKeyDown(std::int32_t virtualKey, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Makes IsKeyDown ask the running application.
void InstallQtKeyStateHook();

} // namespace torvane
