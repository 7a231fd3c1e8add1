#include "MainActions.h"

#include <map>
#include <string>

namespace torvane {

const std::vector<TMainActionInfo>& MainActionTable() {
    static const std::vector<TMainActionInfo> table = {
        // Main action list.
        {"PrinterSetupAction", "Printer &Setup", "", 1, "File"},
        {"PrintAction", "&Print", "Ctrl+P", 0, "File"},
        {"ExitAction", "E&xit", "Alt+F4", 2, "File"},
        {"UndoAction", "&Undo", "Ctrl+Z", 3, "Edit"},
        {"RedoAction", "&Redo", "Ctrl+Y", 4, "Edit"},
        {"CutAction", "Cu&t", "Ctrl+X", 5, "Edit"},
        {"CopyAction", "&Copy", "Ctrl+C", 6, "Edit"},
        {"PasteAction", "&Paste", "Ctrl+V", 7, "Edit"},
        {"DeleteAction", "&Delete", "Del", 8, "Edit"},
        {"SelectAllAction", "Select All", "Ctrl+A", 9, "Edit"},
        {"RefreshAction", "&Refresh", "F5", 12, "View"},
        {"AddFavoriteAction", "&Add to Favorites...", "", 15, "Favorites"},
        {"OrganizeFavoritesAction", "&Organize Favorites...", "", 16, "Favorites"},
        {"BackAction", "&Back", "Alt+Left", 18, "View"},
        {"ForwardAction", "&Forward", "Alt+Right", 19, "View"},
        {"HomePageAction", "&Home Page", "Alt+Home", 20, "View"},
        {"StandardAction", "&Standard", "", -1, "View"},
        {"Office10Action", "&Office XP", "", -1, "View"},
        {"Office11Action", "O&ffice 2003", "", -1, "View"},
        {"Office12Action", "Office 2007", "", -1, "View"},
        {"SelectVehicleAction", "&Select a Vehicle", "Ctrl+S", 21, "View"},
        {"BrowseVehiclesAction", "&Vehicles", "Ctrl+B", 22, "View"},
        {"ViewDocumentsAction", "&Documents", "Ctrl+D", 23, "View"},
        {"ViewProductsAction", "&Products", "Ctrl+R", 45, "View"},
        {"ViewManufacturersAction", "Manufacturers", "", 133, "View"},
        {"InstallsAction", "Custom &Installs", "", 40, "View"},
        {"CommunityAction", "&Community Forums", "Ctrl+O", 46, "View"},
        {"SolversAction", "&Problem Solvers", "", 82, "View"},
        {"SchedulingAction", "&Schedule", "", 76, "View"},
        {"SchedulingOptionsAction", "Sales && Sc&heduling Options", "", 97, "Tools"},
        {"QuickBooksWizardAction", "QuickBooks Setup Wizard", "", 119, "Tools"},
        {"NpdReportAction", "NPD Report", "", 125, "Tools"},
        {"UpdatesAction", "Check for &Updates", "", 24, "Tools"},
        {"UpdatedDataAction", "&Updated Data Statistics", "", 30, "Tools"},
        {"OptionsAction", "&Application Options", "F10", 25, "Tools"},
        {"LogAction", "Method Call &Log", "Ctrl+L", 125, "View"},
        {"TranslationAction", "&Translation", "Ctrl+T", 48, "View"},
        {"TranslateAction", "&Translate", "Ctrl+Shift+T", 48, "Edit"},
        {"SearchAction", "Search", "Ctrl+F", 74, "Edit"},
        {"QuickSearchAction", "Quick Search", "", -1, "Vehicle Select"},
        {"DisplayInfoAction", "Go", "", 42, "Vehicle Select"},
        {"HelpAction", "Torvane &Help", "", 28, "Help"},
        {"ContactInfoAction", "Contact Information", "", 136, "Help"},
        {"WebsiteAction", "Quillmark &Online", "", 26, "Help"},
        {"ApplicationSupportAction", "&Software Support", "", 78, "Help"},
        {"VehicleSupportAction", "&Vehicle Support", "", 77, "Help"},
        {"SubmitSolutionAction", "&Submit Solution", "", 81, "Help"},
        {"CorvialAction", "Live Chat", "", 72, "Help"},
        {"MECPAction", "MECP Documentation", "", 134, "Help"},
        {"AboutAction", "&About Torvane", "", 31, "Help"},
        // Sales action list.
        {"NewEstimateAction", "New Estimate", "", 122, "Sales & Scheduling", true},
        {"NewWorkOrderAction", "New Work Order", "", 121, "Sales & Scheduling", true},
        {"NewInvoiceAction", "New Invoice", "", 120, "Sales & Scheduling", true},
        {"BrowseInvoicesAction", "Browse Transactions", "", 124, "Sales & Scheduling", true},
        {"NewAppointmentAction", "New Appointment", "", 123, "Sales & Scheduling", true},
        {"InstallerActivityAction", "Installer History", "", 110, "Sales & Scheduling", true},
        {"RecycleQBAction", "Recycle QuickBooks Data", "", 58, "Sales & Scheduling", true},
        {"ReceivePaymentsAction", "Receive Payments", "", 117, "Sales & Scheduling", true},
        {"CustomersAction", "Browse Customers", "", 126, "Sales & Scheduling", true},
        {"BrowsePaymentsAction", "Browse Payments", "", 127, "Sales & Scheduling", true},
        {"PaymentReportAction", "Payment History", "", 128, "Sales & Scheduling", true},
        {"TransactionReportAction", "Transaction History", "", 60, "Sales & Scheduling", true},
    };
    return table;
}

const TMainActionInfo* FindMainActionInfo(std::string_view name) {
    for (const TMainActionInfo& info : MainActionTable())
        if (info.Name == name)
            return &info;
    return nullptr;
}

int ShortcutValue(std::string_view shortcut) {
    static const std::map<std::string, int> keys = {
        {"Del", 46}, {"Left", 37}, {"Right", 39}, {"Home", 36}, {"F4", 115}, {"F5", 116}, {"F10", 121},
    };
    if (shortcut.empty())
        return 0;
    int value = 0;
    std::string rest(shortcut);
    const std::pair<std::string, int> modifiers[] = {{"Ctrl+", 16384}, {"Shift+", 8192}, {"Alt+", 32768}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers)
            if (rest.rfind(prefix, 0) == 0) {
                value += bit;
                rest.erase(0, prefix.size());
                found = true;
            }
    }
    if (rest.size() == 1)
        return value + static_cast<unsigned char>(rest[0]);
    const auto key = keys.find(rest);
    return key == keys.end() ? 0 : value + key->second;
}

} // namespace torvane
