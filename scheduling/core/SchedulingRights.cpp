/*
 * Copies the signed-in login's edit, administrator and scheduling flags into a TSchedulingRights,
 * which words its own refusals. All flags start false, so every early return grants nothing.
 */
#include "SchedulingRights.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"

namespace torvane {

namespace {

constexpr const char* kSwitchedOff = "Scheduling is not switched on for your company, so its settings and appointments "
                                     "cannot be changed.";

} // namespace

std::string TSchedulingRights::AppointmentsRefusal() const {
    // The company's switch is tested first: with scheduling off and no edit right, the user reads
    // about the switch, not the login.
    if (!SchedulingEnabled)
        return kSwitchedOff;
    if (!CanEdit)
        return "Changing appointments needs the edit right; your login does not have it.";
    return {};
}

std::string TSchedulingRights::SetUpRefusal() const {
    if (!SchedulingEnabled)
        return kSwitchedOff;
    if (!CanAdmin)
        return "These settings are kept for the whole company; changing them needs the administrator right, "
               "which your login does not have.";
    return {};
}

TSchedulingRights SchedulingRights() {
    TSchedulingRights rights;
    ThvSessionManager* session = AppSessionManager();
    if (!session || !session->LoggedIn())
        return rights;
    hvLoginResult17* login = session->LoginResult();
    if (!login)
        return rights;
    rights.CanEdit = login->CanEdit;
    rights.CanAdmin = login->CanAdmin;
    // Without scheduling info the flag stays false, so a login with CanEdit true is still refused,
    // with the switched-off text.
    if (const hvSchedulingInfo* info = login->GetSchedulingInfo())
        rights.SchedulingEnabled = info->SchedulingEnabled;
    return rights;
}

} // namespace torvane
