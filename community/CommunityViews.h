#pragma once
// The community's forum page, its navigator and the vehicle information
// page's community sheet, registered with the main window; the program calls
// it at start.
namespace torvane {

void RegisterCommunityViews();
// Its page, navigation group, command and places in the shell.
void ContributeCommunityToShell();

} // namespace torvane
