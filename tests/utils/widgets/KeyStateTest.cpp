// The desktop's key state as IsKeyDown reads it: Shift, Ctrl and the left
// button from Qt's modifiers and buttons, any other key never down.
#include <gtest/gtest.h>

#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/KeyState.h"

namespace torvane {
namespace {

TEST(KeyState, ModifiersAndButtonsMapToVirtualKeys) {
    const struct {
        std::int32_t key;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        bool down;
    } cases[] = {
        {kVirtualKeyShift, Qt::ShiftModifier, Qt::NoButton, true},
        {kVirtualKeyShift, Qt::ControlModifier, Qt::NoButton, false},
        {kVirtualKeyControl, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton, true},
        {kVirtualKeyControl, Qt::MetaModifier, Qt::NoButton, false},
        {kVirtualKeyLeftButton, Qt::NoModifier, Qt::LeftButton, true},
        {kVirtualKeyLeftButton, Qt::NoModifier, Qt::RightButton, false},
        {0x12, Qt::AltModifier, Qt::LeftButton, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyDown(c.key, c.modifiers, c.buttons), c.down) << c.key;
}

} // namespace
} // namespace torvane
