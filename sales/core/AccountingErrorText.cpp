/*
 * Turns an error raised by the kit into the sentence and the advice the user reads. The error's
 * type picks one of two tables, the card service's or the accounting package's, and its status
 * code then picks the entry. The package's table is entered in steps: a lost answer and a write
 * that may have been saved are looked at before the code alone, since the same code then calls for
 * different advice. A code without an entry keeps the kit's text and has empty advice.
 */
#include "AccountingErrorText.h"

#include "sales/core/ibqQBMSAuthorize.h"
#include "sales/core/uQBMerchantTickets.h"

namespace torvane {

namespace {

// Follows kChangeMayHaveBeenSaved and a space, so its "It" means the change named there; it does
// not read well alone.
constexpr const char* kAnswerLost =
    "It reached QuickBooks and the answer was lost, so it may be in the books: it is listed under \"Undecided "
    "QuickBooks Changes\" until QuickBooks tells what became of it.";
constexpr const char* kTryAgain = "Try again. If the problem persists, contact support and include the details below.";

// The code is switched as an int, so labels of qbms_codes and qb_codes stand in one switch; two
// labels of equal value would not compile.
TAccountingErrorText CardServiceText(const EIBizQB& error) {
    switch (static_cast<int>(error.Code())) {
    case qbms_codes::kCardDeclined:
        return {"The card was declined.", "Ask the customer for another card or another way to pay."};
    case qbms_codes::kConnectionTicketRefused:
        return {"The card service did not accept this program's connection ticket.",
                "Charge the card again and get a new connection ticket from the merchant service when the program "
                "asks for one. " +
                    TicketAloneText("connection")};
    // A refused session ticket and a missing one have the same remedy, a new sign-in, so they
    // share one entry.
    case qbms_codes::kSessionTicketRefused:
    case qbms_codes::kSessionTicketRequired:
        return {"The card service wants a new session ticket.",
                "Charge the card again and sign in to the merchant service when the program asks."};
    case qbms_codes::kUnreadableRequest:
        return {"The card service could not read the charge.", kTryAgain};
    case qb_codes::kPackageUnreachable:
        return {"The card service could not be reached.",
                "Check the network connection and the merchant service's address in torvane.conf, then try again."};
    case qb_codes::kSecureConnectionFailed:
        return {"No secure connection could be made to the card service.",
                "The service's certificate must be trusted by this computer. Check its address, then try again."};
    case qb_codes::kUnreadableAnswer:
        return {"The card service's answer could not be understood.", kTryAgain};
    default:
        return {error.Text(), std::string()};
    }
}

// The mark of an undecided write is the exact sentence kChangeMayHaveBeenSaved inside the error's
// text; a text worded otherwise is treated as an ordinary failure.
TAccountingErrorText PackageText(const EIBizQB& error) {
    // A write that went unanswered: whether it was saved is what the user
    // needs to know first, and that saving again is safe.
    const bool mayHaveBeenSaved = error.Text().find(kChangeMayHaveBeenSaved) != std::string::npos;
    // Sent, and no answer came: "could not be reached" would say nothing
    // went, when the package may have done it.
    if (error.Code() == qb_codes::kPackageUnreachable && error.AnswerLost())
        return {"QuickBooks did not answer.",
                mayHaveBeenSaved ? std::string(kChangeMayHaveBeenSaved) + " " + kAnswerLost
                                 : std::string("QuickBooks had the request but its answer was lost. Check that "
                                               "QuickBooks is running with the company file open, then try again.")};
    if (mayHaveBeenSaved) {
        // AnswerLost() is false here, because the lost answer has returned above; so the advice is
        // to save again, without mention of the list of undecided changes.
        if (error.Code() == qb_codes::kPackageUnreachable)
            return {"The accounting package could not be reached.",
                    std::string(kChangeMayHaveBeenSaved) + " Save again once the package answers."};
        if (error.Code() == qb_codes::kUnreadableAnswer)
            return {"The accounting package's answer could not be understood.",
                    std::string(kChangeMayHaveBeenSaved) + " Save again to finish it."};
    }
    // Reached by errors without the mark, and by marked ones whose code has no combined text
    // above.
    switch (error.Code()) {
    case qb_codes::kPackageUnreachable:
        return {"The accounting package could not be reached.",
                "Check that the accounting package is running with the company file open, then try again."};
    case qb_codes::kCredentialsRefused:
        return {"The accounting package refused the user name or password.",
                "Run the QuickBooks Setup Wizard in the Tools menu with the package's user name and password."};
    case qb_codes::kSecureConnectionFailed:
        return {"No secure connection could be made to the accounting package.",
                "The package's certificate must be trusted by this computer. Check its address in the QuickBooks "
                "Setup Wizard, then try again."};
    case qb_codes::kUnreadableAnswer:
        return {"The accounting package's answer could not be understood.", kTryAgain};
    case qb_codes::kBadConnectionString:
        return {"The connection to the accounting package is not set up correctly.",
                "Run the QuickBooks Setup Wizard in the Tools menu."};
    case qb_codes::kCompanyFileFailed:
        return {"The accounting package could not complete the request.", kTryAgain};
    // QuickBooks takes a change only with the record's current edit sequence, so repeating it from
    // the same copy would fail again; the record must be read anew.
    case qb_codes::kEditSequenceStale:
        return {"This record was changed in the accounting package after it was opened here.",
                "Close it, open it again and repeat your change."};
    default:
        return {error.Text(), std::string()};
    }
}

} // namespace

// The type decides, not the code: kPackageUnreachable, for one, has an entry in both tables. The
// cast of a pointer gives null for another type instead of throwing.
TAccountingErrorText AccountingErrorText(const EIBizQB& error) {
    if (dynamic_cast<const EibqQBMSAuthorize*>(&error))
        return CardServiceText(error);
    return PackageText(error);
}

} // namespace torvane
