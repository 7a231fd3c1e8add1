#pragma once
// The content module's registration: the content tables' rules classes, the
// content data module (RegisterContentData), the listener of the
// catalogue's manufacturer maps and the content views; the program calls it
// once before the main window is created.
namespace torvane {

void RegisterContentModule();

} // namespace torvane
