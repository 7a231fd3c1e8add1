#include "Modules.h"

#include <algorithm>
#include <map>

namespace torvane {

namespace {

// One list per kind of contribution, in contribution order; a contribution
// whose key is known replaces the earlier one in place.
template <class T> class TContributions {
public:
    template <class TKey> void Put(T item, TKey key) {
        const auto same =
            std::find_if(items_.begin(), items_.end(), [&](const T& known) { return key(known) == key(item); });
        if (same != items_.end())
            *same = std::move(item);
        else
            items_.push_back(std::move(item));
    }

    // Those that pass, sorted by Order (ties keep contribution order).
    template <class TPass> std::vector<T> Sorted(TPass pass) const {
        std::vector<T> sorted;
        std::copy_if(items_.begin(), items_.end(), std::back_inserter(sorted), pass);
        std::stable_sort(sorted.begin(), sorted.end(), [](const T& a, const T& b) { return a.Order < b.Order; });
        return sorted;
    }
    std::vector<T> Sorted() const {
        return Sorted([](const T&) { return true; });
    }

    const std::vector<T>& Items() const { return items_; }

private:
    std::vector<T> items_;
};

struct TRegistry {
    TContributions<TPageContribution> Pages;
    TContributions<TNavigationGroupContribution> Groups;
    TContributions<TCommandContribution> Commands;
    TContributions<TRibbonTabContribution> Tabs;
    TContributions<TRibbonGroupContribution> RibbonGroups;
    TContributions<TRibbonItemContribution> RibbonItems;
    TContributions<TTaskLinkContribution> TaskLinks;
    TContributions<TMenuItemContribution> MenuItems;
    TContributions<TToolBarContribution> ToolBars;
    TContributions<TShellHookContribution> Hooks;
    std::map<std::string, std::vector<std::string>> Roles;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

} // namespace

void ContributePage(TPageContribution page) {
    RegisterPageClass(page.PageClass);
    // Pages are known by class name, as the registered page classes are.
    Registry().Pages.Put(std::move(page), [](const TPageContribution& p) { return PageClassName(p.PageClass); });
}

void ContributeNavigationGroup(TNavigationGroupContribution group) {
    Registry().Groups.Put(std::move(group), [](const TNavigationGroupContribution& g) { return g.Name; });
}

void ContributeCommand(TCommandContribution command) {
    Registry().Commands.Put(std::move(command), [](const TCommandContribution& c) { return c.Name; });
}

void ContributeRibbonTab(TRibbonTabContribution tab) {
    Registry().Tabs.Put(std::move(tab), [](const TRibbonTabContribution& t) { return t.Name; });
}

void ContributeRibbonGroup(TRibbonGroupContribution group) {
    Registry().RibbonGroups.Put(std::move(group), [](const TRibbonGroupContribution& g) { return g.Caption; });
}

void ContributeRibbonItem(TRibbonItemContribution item) {
    // A command has one button per group.
    Registry().RibbonItems.Put(std::move(item), [](const TRibbonItemContribution& i) {
        return i.Group + "/" + (i.Actions.empty() ? std::string() : i.Actions.front());
    });
}

void ContributeTaskLink(TTaskLinkContribution link) {
    Registry().TaskLinks.Put(std::move(link), [](const TTaskLinkContribution& l) { return l.Action; });
}

void ContributeMenuItem(TMenuItemContribution item) {
    Registry().MenuItems.Put(std::move(item), [](const TMenuItemContribution& i) { return i.Menu + "/" + i.Action; });
}

void ContributeToolBar(TToolBarContribution bar) {
    Registry().ToolBars.Put(std::move(bar), [](const TToolBarContribution& b) { return b.Name; });
}

void ContributeShellHook(TShellHookContribution hook) {
    Registry().Hooks.Put(std::move(hook), [](const TShellHookContribution& h) { return h.Name; });
}

void ContributePageRole(const std::string& role, const std::string& pageClassName) {
    std::vector<std::string>& classes = Registry().Roles[role];
    if (std::find(classes.begin(), classes.end(), pageClassName) == classes.end())
        classes.push_back(pageClassName);
}

std::vector<TPageContribution> ContributedPages() { return Registry().Pages.Sorted(); }

std::vector<TNavigationGroupContribution> ContributedNavigationGroups() { return Registry().Groups.Sorted(); }

std::vector<TCommandContribution> ContributedCommands() { return Registry().Commands.Sorted(); }

std::vector<TRibbonTabContribution> ContributedRibbonTabs() { return Registry().Tabs.Sorted(); }

std::vector<TRibbonGroupContribution> ContributedRibbonGroups(const std::string& tab) {
    return Registry().RibbonGroups.Sorted([&tab](const TRibbonGroupContribution& g) { return g.Tab == tab; });
}

std::vector<TRibbonItemContribution> ContributedRibbonItems(const std::string& group) {
    return Registry().RibbonItems.Sorted([&group](const TRibbonItemContribution& i) { return i.Group == group; });
}

std::vector<TTaskLinkContribution> ContributedTaskLinks() { return Registry().TaskLinks.Sorted(); }

std::vector<TMenuItemContribution> ContributedMenuItems(const std::string& menu) {
    return Registry().MenuItems.Sorted([&menu](const TMenuItemContribution& i) { return i.Menu == menu; });
}

std::vector<TToolBarContribution> ContributedToolBars() { return Registry().ToolBars.Sorted(); }

std::vector<TShellHookContribution> ContributedShellHooks(TShellStep step) {
    return Registry().Hooks.Sorted([step](const TShellHookContribution& h) { return h.Step == step; });
}

std::vector<std::string> PageClassesOfRole(const std::string& role) {
    const auto found = Registry().Roles.find(role);
    return found == Registry().Roles.end() ? std::vector<std::string>() : found->second;
}

const TCommandContribution* FindContributedCommand(const std::string& name) {
    for (const TCommandContribution& command : Registry().Commands.Items())
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace torvane
