/*
 * Passes a fixed table of prompts, each with its key, its wording and its default answer, to the
 * application's prompt defaults one at a time in table order.
 */
#include "DeskPromptDefaults.h"

#include "app/core/PromptOverrides.h"

namespace torvane {

void ContributeDeskPromptDefaults() {
    // A new prompt needs only a row here, as the loop below takes the whole table. Being static,
    // the rows last as long as the program, so they outlive this call.
    static const TPromptDefault kDefaults[] = {
        {"UpdateAddress", "Save updated address information to customer.", 1},
        {"PrintPrices", "Print the current invoice with a price breakdown.", 1},
        {"PrintPayment", "Print a payment receipt.", 1},
        {"UpdateCard", "Save updated credit card information to customer.", 1},
        {"HasInvoice", "Prompt when creating an invoice from a transaction that already has an invoice.", 1},
        {"RescheduleInvoice", "Prompt to check before rescheduling an appointment with an invoice.", 1},
        {"OnHandWarning", "Warning when there is insufficient inventory on hand.", 1},
        {"ShowTaxCodeChangedDialog", "Warning when changing the customer or customer tax code on a transaction.", 1},
        {"DeleteAppointment", "Prompt before deleting an appointment.", 2},
        {"AssociateInstallers", "Prompt to associate installers before saving an appointment.", 2},
        {"ChangeInstallers", "Prompt to adjust installers for a rescheduled appointment.", 2},
    };
    for (const TPromptDefault& prompt : kDefaults)
        ContributePromptDefault(prompt);
}

} // namespace torvane
