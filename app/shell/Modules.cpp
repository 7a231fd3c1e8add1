/*
 * Keeps what the features plug into the shell in one registry shared by the whole program, and
 * hands it out again. Each Contribute function passes its value to the list of that kind, with a
 * lambda that yields the key under which a repeat counts as the same entry. The Contributed
 * functions return vectors of their own, narrowed to a tab, group, menu or step where one is
 * given. A caller sees only what was contributed before its call, so registration has to come
 * first.
 */
#include "Modules.h"

#include <algorithm>
#include <map>

#include "utils/ContributionList.h"

namespace torvane {

namespace {

struct TShellContributions {
    TContributionList<TPageContribution> Pages;
    TContributionList<TNavigationGroupContribution> Groups;
    TContributionList<TCommandContribution> Commands;
    TContributionList<TRibbonTabContribution> Tabs;
    TContributionList<TRibbonGroupContribution> RibbonGroups;
    TContributionList<TRibbonItemContribution> RibbonItems;
    TContributionList<TTaskLinkContribution> TaskLinks;
    TContributionList<TMenuItemContribution> MenuItems;
    TContributionList<TToolBarContribution> ToolBars;
    TContributionList<TShellHookContribution> Hooks;
    std::map<std::string, std::vector<std::string>> Roles;
};

// Built on first use, so a contribution works however early in the start-up it is made.
TShellContributions& ModuleRegistry() {
    static TShellContributions registry;
    return registry;
}

} // namespace

void ContributePage(TPageContribution page) {
    // This reads the class while page is still whole; the next statement moves page away.
    RegisterPageClass(page.PageClass);
    // Pages are known by class name, as the registered page classes are.
    ModuleRegistry().Pages.Put(std::move(page), [](const TPageContribution& p) { return PageClassName(p.PageClass); });
}

void ContributeNavigationGroup(TNavigationGroupContribution group) {
    ModuleRegistry().Groups.Put(std::move(group), [](const TNavigationGroupContribution& g) { return g.Name; });
}

void ContributeCommand(TCommandContribution command) {
    ModuleRegistry().Commands.Put(std::move(command), [](const TCommandContribution& c) { return c.Name; });
}

void ContributeRibbonTab(TRibbonTabContribution tab) {
    ModuleRegistry().Tabs.Put(std::move(tab), [](const TRibbonTabContribution& t) { return t.Name; });
}

// The key is the caption alone, without the tab, just as ribbon items name their group. The same
// caption under a second tab is therefore the same group, not another one.
void ContributeRibbonGroup(TRibbonGroupContribution group) {
    ModuleRegistry().RibbonGroups.Put(std::move(group), [](const TRibbonGroupContribution& g) { return g.Caption; });
}

void ContributeRibbonItem(TRibbonItemContribution item) {
    // A command has one button per group.
    ModuleRegistry().RibbonItems.Put(std::move(item), [](const TRibbonItemContribution& i) {
        // Only the first command counts in the key: a row of "A" and "B" in group "Edit" has the
        // key "Edit/A". An item without commands gets "Edit/".
        return i.Group + "/" + (i.Actions.empty() ? std::string() : i.Actions.front());
    });
}

void ContributeTaskLink(TTaskLinkContribution link) {
    ModuleRegistry().TaskLinks.Put(std::move(link), [](const TTaskLinkContribution& l) { return l.Action; });
}

void ContributeMenuItem(TMenuItemContribution item) {
    // The menu is part of the key, so one command can stand in several menus and tool bars, but
    // once in each.
    ModuleRegistry().MenuItems.Put(std::move(item),
                                   [](const TMenuItemContribution& i) { return i.Menu + "/" + i.Action; });
}

void ContributeToolBar(TToolBarContribution bar) {
    ModuleRegistry().ToolBars.Put(std::move(bar), [](const TToolBarContribution& b) { return b.Name; });
}

// The step is not part of the key: a feature that joins two steps needs two hook names, or the
// second hook takes the place of the first.
void ContributeShellHook(TShellHookContribution hook) {
    ModuleRegistry().Hooks.Put(std::move(hook), [](const TShellHookContribution& h) { return h.Name; });
}

void ContributePageRole(const std::string& role, const std::string& pageClassName) {
    // The first contribution of a role creates its empty list here. The search before adding keeps
    // names unique and in the order they first came.
    std::vector<std::string>& classes = ModuleRegistry().Roles[role];
    if (std::find(classes.begin(), classes.end(), pageClassName) == classes.end())
        classes.push_back(pageClassName);
}

std::vector<TPageContribution> ContributedPages() { return ModuleRegistry().Pages.Sorted(TByOrder{}); }

std::vector<TNavigationGroupContribution> ContributedNavigationGroups() {
    return ModuleRegistry().Groups.Sorted(TByOrder{});
}

std::vector<TCommandContribution> ContributedCommands() { return ModuleRegistry().Commands.Sorted(TByOrder{}); }

std::vector<TRibbonTabContribution> ContributedRibbonTabs() { return ModuleRegistry().Tabs.Sorted(TByOrder{}); }

std::vector<TRibbonGroupContribution> ContributedRibbonGroups(const std::string& tab) {
    return ModuleRegistry().RibbonGroups.Sorted(TByOrder{},
                                                [&tab](const TRibbonGroupContribution& g) { return g.Tab == tab; });
}

std::vector<TRibbonItemContribution> ContributedRibbonItems(const std::string& group) {
    return ModuleRegistry().RibbonItems.Sorted(TByOrder{},
                                               [&group](const TRibbonItemContribution& i) { return i.Group == group; });
}

std::vector<TTaskLinkContribution> ContributedTaskLinks() { return ModuleRegistry().TaskLinks.Sorted(TByOrder{}); }

std::vector<TMenuItemContribution> ContributedMenuItems(const std::string& menu) {
    return ModuleRegistry().MenuItems.Sorted(TByOrder{},
                                             [&menu](const TMenuItemContribution& i) { return i.Menu == menu; });
}

std::vector<TToolBarContribution> ContributedToolBars() { return ModuleRegistry().ToolBars.Sorted(TByOrder{}); }

// The hooks come back as copies, so one that contributes something while it runs does not disturb
// the list the caller is walking.
std::vector<TShellHookContribution> ContributedShellHooks(TShellStep step) {
    return ModuleRegistry().Hooks.Sorted(TByOrder{},
                                         [step](const TShellHookContribution& h) { return h.Step == step; });
}

std::vector<std::string> PageClassesOfRole(const std::string& role) {
    // Looking up with find, not with [], keeps a mere question from adding an empty role.
    const auto found = ModuleRegistry().Roles.find(role);
    return found == ModuleRegistry().Roles.end() ? std::vector<std::string>() : found->second;
}

// The name must match exactly, case included. The result points at the registered command, not at
// a copy, so do not hold it across later contributions, which may replace or move it.
const TCommandContribution* FindContributedCommand(const std::string& name) {
    for (const TCommandContribution& command : ModuleRegistry().Commands.Items())
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace torvane
