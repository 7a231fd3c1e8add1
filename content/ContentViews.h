#pragma once
// The catalogue's pages, its document and product navigators and the
// vehicle information page's document and product sheets and product
// details panel, registered with the main window. Part of the content
// module's registration.
namespace torvane {

void RegisterContentViews();
// What the catalogue adds to the shell.
void ContributeContentToShell();

} // namespace torvane
