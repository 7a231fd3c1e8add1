/*
 * Builds the options of the scheduling task dialogs as plain values and shows none of them.
 * SchedulingDialogOptions selects a case by enumerator, and each case starts from one of three
 * builders: CommandLinkDialog sets the common look, while PlainDialog and DebugDialog call it and
 * then change what differs. The longer cases go on to fill in buttons, expandable text and footer
 * on their own local copy. No state is kept between calls, so two calls with the same arguments
 * give equal options. What a button does is decided by whoever shows the dialog and reads the
 * result code given here.
 */
#include "SchedulingDialogs.h"

#include "platform/SysUtils.h"

namespace torvane {

namespace {

// The base of every dialog here. It leaves the common buttons at tcbNone, so a caller that wants
// the user to answer must fill Buttons or set CommonButtons afterwards. The content is a
// std::string because the change-installers case composes it at run time; the other texts come in
// as literals.
TTaskDialogOptions CommandLinkDialog(const char* name, const char* title, TTaskDialogIcon icon, const char* instruction,
                                     const std::string& content) {
    TTaskDialogOptions options;
    options.Name = name;
    options.Title = title;
    options.MainIcon = icon;
    options.MainInstruction = instruction;
    options.Content = content;
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    // Both captions are set for every dialog, though only some cases add an ExpandedText. A case
    // that gains one later needs no captions of its own.
    options.ExpandButtonCaption = "More information";
    options.CollapseButtonCaption = "Less information";
    return options;
}

// Builds a message that can only be acknowledged: it takes the command-link options and turns two
// settings round. The icon is fixed to Warning, which suits both users of this builder, AutoLogin
// and ItemInUse.
TTaskDialogOptions PlainDialog(const char* name, const char* title, const char* instruction,
                               const std::string& content) {
    TTaskDialogOptions options = CommandLinkDialog(name, title, TTaskDialogIcon::Warning, instruction, content);
    options.CommandLinks = false;
    // Replaces the tcbNone from CommandLinkDialog. Without it these dialogs would be given no
    // button, since their cases add none.
    options.CommonButtons = tcbOk;
    return options;
}

// The three safeguards of a run with /debug share their look and the third
// button.
TTaskDialogOptions DebugDialog(const char* name, const char* title, const char* instruction, const char* content,
                               const char* allowNote, const char* cancelNote) {
    // The main icon is None because the shield set below as the header icon takes its place.
    TTaskDialogOptions options = CommandLinkDialog(name, title, TTaskDialogIcon::None, instruction, content);
    options.HeaderText = "Debug Confirmation Dialog";
    options.HeaderIcon = TTaskDialogIcon::Shield;
    options.Expanded = true;
    options.ExpandInFooter = true;
    // The entries are positional: caption, note, result, then two optional flags. To set only the
    // second flag the first must be written out, hence "false, true" on Cancel. The results are
    // the same in all three debug dialogs (mrYes allows, mrNo refuses, mrAbort asks for the debug
    // information), so one piece of calling code can treat them alike.
    options.Buttons = {
        {"Allow", allowNote, mrYes},
        {"Cancel", cancelNote, mrNo, false, true},
        {"Display Debug Information", "Display detailed debug information with the option to mail a bug report.",
         mrAbort},
    };
    options.Footer = "This dialog was enabled by running the program with /debug";
    options.FooterIcon = TTaskDialogIcon::Information;
    return options;
}

// Lets a term that is stored as a heading stand inside a sentence: "Technicians" becomes
// "technicians".
std::string Lower(const std::string& text) { return LowerCaseAscii(text); }

} // namespace

// The terms are read only in the ChangeInstallers case; for any other dialog the defaults can be
// left in place.
TTaskDialogOptions SchedulingDialogOptions(TSchedulingTaskDialog dialog, const std::string& installersTerm,
                                           const std::string& bayTerm) {
    using enum TSchedulingTaskDialog;
    using enum TTaskDialogIcon;
    // There is no default label, so a compiler that checks switches over enums can report an
    // enumerator without a case. A new dialog needs its enumerator, a case here and a higher
    // kSchedulingTaskDialogCount. Both enums are opened above, so icons and dialogs are written
    // unqualified and a name common to the two would clash.
    switch (dialog) {
    // Here mrYes leaves the appointment as it is and mrNo makes the change, the reverse of the
    // Delete case. Code reading the result must not take mrYes for consent to a removal.
    case Unfound: {
        TTaskDialogOptions o = CommandLinkDialog(
            "UnfoundDialog", "Associated Work Order", Warning, "Work Order not found.",
            "The work order associated with this appointment was not found in QuickBooks. It has either been deleted "
            "in QuickBooks or resides in a different company file.");
        o.Buttons = {{"Keep Association",
                      "Keep the specified work order associated with this appointment even though it cannot be "
                      "found. The work order will not be updated.",
                      mrYes, true, true},
                     {"Remove Association", "Remove the associated work order from the appointment.", mrNo}};
        return o;
    }
    case Delete: {
        TTaskDialogOptions o =
            CommandLinkDialog("DeleteDialog", "Delete Confirmation", Confirmation, "Delete appointment",
                              "Are you sure you want to delete the selected appointment?");
        o.ExpandedText = "Any associated transactions will NOT be deleted, and will still be availabe in from the "
                         "Browse Transactions screen.";
        // This only supplies the wording of the check box. Whether it was ticked, and whether to
        // skip the prompt next time, is for the code that shows the dialog.
        o.VerificationText = "Do not show this prompt again.";
        // Both flags sit on the "No" button, so the confirming button carries none. Reschedule and
        // ChangeInstallers divide them instead: the first flag on the "Yes" button, the second on
        // the refusal.
        o.Buttons = {{"Yes, delete", "Delete the selected appointment.", mrYes},
                     {"No", "Do not delete the selected appointment.", mrNo, true, true}};
        return o;
    }
    case Reschedule: {
        TTaskDialogOptions o = CommandLinkDialog(
            "RescheduleDialog", "Rescheduling appointment", Confirmation, "Appointment has an invoice",
            "You are trying to reschedule an appointment for which an invoice has already been created. Are you sure "
            "you want to reschedule this appointment?");
        o.ExpandedText =
            "One legitimate reason you may want to do this is if an invoice was created to take a pre-payment.";
        o.VerificationText = "Do not show this prompt again.";
        o.Buttons = {
            {"Yes, reschedule",
             "I understand that this appointment has already had an invoice created, and still wish to "
             "reschedule.",
             mrYes, true},
            {"Do not reschedule", "I do not wish to reschedule this appointment at this time.", mrNo, false, true}};
        return o;
    }
    // With the default terms the title reads "Adjust technicians", the instruction "Adjust
    // technicians for appointment" and the first button "Yes, adjust technicians", while the
    // content says "You have changed the install bay for the current appointment."
    case ChangeInstallers: {
        const std::string installers = Lower(installersTerm);
        const std::string bays = Lower(bayTerm);
        TTaskDialogOptions o = CommandLinkDialog(
            "ChangeInstallersDialog", "", Confirmation, "",
            "You have changed the " + bays + " for the current appointment. Would you like to adjust the list of " +
                installers + " associated with the appointment?");
        // Title and instruction are assigned after the call because they are composed strings,
        // while CommandLinkDialog takes those two as const char pointers.
        o.Title = "Adjust " + installers;
        o.MainInstruction = "Adjust " + installers + " for appointment";
        o.VerificationText = "Do not show this prompt again.";
        o.Buttons = {
            {"Yes, adjust " + installers,
             "I would like to open the appointment and adjust the list of " + installers + " associated with it.",
             mrYes, true},
            {"Do not adjust",
             "I do not wish to adjust the " + installers + " associated with this appointment at this time.", mrNo,
             false, true}};
        return o;
    }
    // A progress notice, not a question: this case adds no buttons and the common ones stay at
    // tcbNone, so the code that shows it has to close it when the work ends.
    case UpcSynch: {
        TTaskDialogOptions o = CommandLinkDialog(
            "UpcSynchDialog", "Synching Products", Information, "Synching Product UPC's with QuickBooks",
            "The scanned UPC was not found. This may be a new product. Please wait while your product UPC's are "
            "synchronized with QuickBooks.");
        o.ExpandedText = "Synchronization may take several seconds depending on the number of inventory items in "
                         "QuickBooks, but should only be necessary when new items are added.";
        o.Expanded = true;
        // A marquee shows activity without a percentage, which fits a wait whose length depends on
        // the number of items.
        o.ProgressMarquee = true;
        o.TopMost = true;
        return o;
    }
    // The three debug cases differ only in name and wording. A change to their buttons, footer or
    // icons belongs in DebugDialog, where it reaches all of them.
    case DebugDelete:
        return DebugDialog("DebugDeleteDialog", "Delete Scheduled Appointment",
                           "Allow deletion of a scheduled appointment",
                           "The program is trying to delete a scheduled appointment. Are you sure you want the "
                           "scheduled appointment deleted?",
                           "Allow the program to delete the scheduled appointment.",
                           "Do not allow the program to delete the scheduled appointment.");
    case DebugDupe:
        return DebugDialog("DebugDupeDialog", "Schedule Duplicate Appointment",
                           "Allow scheduling of a duplicate appointment",
                           "The program is trying to schedule a duplicate appointment. Are you sure you want to "
                           "allow the scheduling of a duplicate appointment?",
                           "Allow the program to schedule a duplicate appointment.",
                           "Do not allow the program to schedule a duplicate appointment.");
    case DebugUpdate:
        return DebugDialog("DebugUpdateDialog", "Update Associated Work Order",
                           "Allow updating of an associated work order",
                           "The program is trying to update an existing appointment, changing the work order with "
                           "which it is associated. Do you want to allow this change?",
                           "Allow the program to change the associated work order.",
                           "Do not allow the program to change the work order associated with the appointment.");
    // The two answers are mrYes for starting the setup now and mrNo for leaving it; the footer
    // tells the user where to find it later.
    case NPDPrompt: {
        TTaskDialogOptions o = CommandLinkDialog(
            "NPDPrompt", "NPD Group", Confirmation, "NPD Group Participation",
            "Thank you for enrolling as one of the NPD Group's retailer partners. This software makes it simple to "
            "submit weekly NPD reports.\n\nAre you ready to setup your NPD reports and submit your first report?");
        o.Buttons = {{"Yes, I am ready",
                      "I have my partner ID, username and password from NPD Group and am ready to submit a report.",
                      mrYes, true},
                     {"No I am not ready", "I am not ready to setup and submit my first NPD report.", mrNo}};
        o.Footer = "You can setup NPD reporting at any time by clicking the NPD Report button on the Sales & "
                   "Scheduling tab of the application.      ";
        o.FooterIcon = Information;
        return o;
    }
    case WrongCompanyFile: {
        TTaskDialogOptions o = CommandLinkDialog(
            "WrongCompanyFileDialog", "QuickBooks Company File", Warning, "Different Company File Open",
            "A different company file is currently open in QuickBooks than is specified in the QuickBooks "
            "Integration section of the Scheduling Options.\n\nTo procede, the same company file must be open in "
            "QuickBooks as specified in the QuickBooks Integration options.");
        // HandleWrongCompanyFile acts on two outcomes, the wizard and the integration options,
        // through the constants in SchedulingCommands.h. Changing mrOk or mrYes here means
        // checking those constants too. Cancel leads to no further step there.
        o.Buttons = {{"Run the QuickBooks Wizard",
                      "Display the QuickBooks Setup Wizard to guide me through selecting a company file.", mrOk, true},
                     {"Display QuickBooks Integration options", "Display the QuickBooks Integration options", mrYes},
                     {"Cancel", "I will open the proper company file within QuickBooks before continuing.", mrCancel,
                      false, true}};
        o.Footer = "This can happen after restoring a QuickBooks backup or portable file if the user restored the "
                   "data as a different file name.";
        o.FooterIcon = Information;
        return o;
    }
    case EnableUAC: {
        TTaskDialogOptions o = CommandLinkDialog(
            "EnableUACDialog", "User Account Control", Warning, "User account control disabled",
            "There was an error communicating with QuickBooks. This can be caused by having User Account Control "
            "(UAC) disabled under Windows Vista.\n\nIn order for applications to communicate with QuickBooks under "
            "Windows Vista, UAC must be enabled.");
        // HandleUacDisabled opens a different web page for each of these two buttons, again by the
        // constants in SchedulingCommands.h, so the results and those constants have to agree.
        o.Buttons = {{"Learn how to enable UAC",
                      "Click here to visit Microsoft's support site outlining how to enable UAC under Windows Vista.",
                      mrOk, true},
                     {"More information on QuickBooks and UAC",
                      "Click here to visit Intuit's website detailing UAC requirements in order for applications to "
                      "interface with QuickBooks under Windows Vista.",
                      mrYes}};
        // Cancel is a common button here, as it needs no explanatory note; in WrongCompanyFile it
        // is a command link with one.
        o.CommonButtons = tcbCancel;
        o.Footer = "This is a requirement set forth by Intuit.";
        o.FooterIcon = Information;
        return o;
    }
    // This dialog and ItemInUse only inform. Their message handlers ignore the result, so a button
    // added here would have no effect without a change there.
    case AutoLogin:
        return PlainDialog("AutoLoginDialog", "Automatic Login", "Automatic login failed",
                           "The program was unable to automatically login to the QuickBooks company file.\n\nThe "
                           "QuickBooks administrator must grant permission for automatic login through the "
                           "Integrated Application preferences.  If such permission was already granted, the "
                           "administrator must revoke permission, then grant the permission again.");
    case ItemInUse:
        return PlainDialog("ItemInUseDialog", "Item In Use", "Unable to save changes",
                           "There was an error saving changes because the current transaction or customer is being "
                           "edited in QuickBooks.\n\nPlease switch to QuickBooks and close any open transaction or "
                           "customer windows, and then try again.");
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer; the caller
    // then gets default-built options.
    return {};
}

} // namespace torvane
