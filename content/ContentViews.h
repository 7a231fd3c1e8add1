#pragma once
// The catalogue and community pages' registration with the main window. Part
// of the content module's registration.
namespace torvane {

void RegisterContentViews();
// What the catalogue and the forum add to the shell.
void ContributeContentToShell();
void ContributeCommunityToShell();

} // namespace torvane
