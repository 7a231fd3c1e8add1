/*
 * Puts undecided, settled and repeated writes into the sentences the user reads. The functions
 * keep no state and work from their argument alone. The texts about a write share one pattern: its
 * kind, then customer, date and amount, where an empty field drops its words along with it. A
 * single document is described by QBCandidateText, which QBEarlierSaleText also uses when the
 * earlier sale's document is known.
 */
#include "QBSettleQuestion.h"

#include <string>

namespace torvane {

std::string QBWithArticle(const std::string& what, bool capitalised) {
    // Goes by the first letter, in lower case as the kinds are written: "estimate" gets "an",
    // "sales order" gets "a". The empty test must come first, since front() needs a character.
    const bool vowel = !what.empty() && std::string("aeiou").find(what.front()) != std::string::npos;
    return std::string(vowel ? (capitalised ? "An " : "an ") : (capitalised ? "A " : "a ")) + what;
}

std::string QBUndecidedWriteText(const TQBUndecidedWrite& write) {
    // Decided before anything else, so a line that could not be read is told by its Why alone and
    // no other field is relied on.
    if (!write.Readable)
        return "A change sent to QuickBooks earlier cannot be told about: " + write.Why +
               ". Look in QuickBooks for the changes you saved last.";
    std::string text = QBWithArticle(write.What, true);
    if (!write.Customer.empty())
        text += " for " + write.Customer;
    if (!write.Date.empty())
        text += " dated " + write.Date;
    if (!write.Amount.empty())
        text += " of " + write.Amount;
    text += " was sent to QuickBooks";
    if (!write.SentAt.empty())
        text += " at " + write.SentAt;
    // An open write ends here, before Note and Candidates are looked at: the user has nothing to
    // choose yet.
    if (write.Open)
        return text + ", and " + kQBNotAnsweredYet +
               ": it may have been saved. It is asked about again once QuickBooks can be reached; until then "
               "nothing that could be confused with it is sent.";
    text += ", and QuickBooks cannot tell whether it is in the books: " + write.Why + ".";
    if (!write.Note.empty())
        text = write.Note + " " + text;
    // The ending introduces the candidates without listing them; their own lines come from
    // QBCandidateText.
    if (write.Candidates.empty())
        text += " Nothing like it was found.";
    else
        text += write.Candidates.size() == 1 ? " This one was found:" : " Choose the one it is:";
    return text;
}

std::string QBSettledWriteText(const TQBSettledWrite& settled) {
    std::string text = "The " + settled.What + (settled.Number.empty() ? std::string() : " No. " + settled.Number);
    if (!settled.Customer.empty())
        text += " for " + settled.Customer;
    if (!settled.Date.empty())
        text += " dated " + settled.Date;
    if (!settled.Amount.empty())
        text += " of " + settled.Amount;
    text += ", sent to QuickBooks";
    if (!settled.SentAt.empty())
        text += " at " + settled.SentAt;
    // Refusal alone decides the outcome told. A refused write returns here, so its SettledAt is
    // not mentioned.
    if (!settled.Refusal.empty())
        return text + " without an answer then, is not in the books: QuickBooks refused it (" + settled.Refusal + ").";
    text += " without an answer then, is in the books: QuickBooks answered it";
    if (!settled.SettledAt.empty())
        text += " at " + settled.SettledAt;
    return text + ".";
}

std::string QBCandidateText(const TQBCandidate& candidate) {
    // Name may be empty as well, which is why the loop below tests text before adding a comma.
    // Number 1043 of 2031-05-06 for 12.50 gives "No. 1043, 2031-05-06, 12.50".
    std::string text = candidate.RefNumber.empty() ? candidate.Name : "No. " + candidate.RefNumber;
    for (const std::string& part : {candidate.TxnDate, candidate.Amount})
        if (!part.empty())
            text += (text.empty() ? "" : ", ") + part;
    if (!candidate.Memo.empty())
        text += ", memo \"" + candidate.Memo + "\"";
    // Nineteen characters reach to the seconds; a zone offset after them is cut off. A bare date
    // has ten, so the size test below leaves it alone and keeps index 10 in range.
    if (!candidate.TimeCreated.empty()) {
        // "2031-05-06T14:02:10" as people write it.
        std::string entered = candidate.TimeCreated.substr(0, 19);
        if (entered.size() > 10 && entered[10] == 'T')
            entered[10] = ' ';
        text += ", entered " + entered;
    }
    return text;
}

std::string QBSameSaleText(const TQBSameSale& sale) {
    std::string text = QBWithArticle(sale.What, true);
    if (!sale.Customer.empty())
        text += " for " + sale.Customer;
    if (!sale.Date.empty())
        text += " dated " + sale.Date;
    if (!sale.Amount.empty())
        text += " of " + sale.Amount;
    // Counts the earlier sales whose document was read back. It matters when there is just one: 1
    // gives "is in the books already", 0 gives "may be".
    std::size_t known = 0;
    for (const TQBEarlierSale& earlier : sale.Earlier)
        known += earlier.Document.Id.empty() ? 0 : 1;
    if (sale.Earlier.size() == 1)
        text +=
            known == 1 ? ", the very same, is in the books already." : ", the very same, may be in the books already.";
    else
        text += ", the very same, was saved " + std::to_string(sale.Earlier.size()) + " times already.";
    return text + " Saving this one makes another " + sale.What + ": is this one another sale?";
}

std::string QBEarlierSaleText(const TQBEarlierSale& earlier) {
    // Without a document Id there is nothing of the document to describe, so the text falls back
    // on when the sale was sent.
    if (!earlier.Document.Id.empty())
        return QBCandidateText(earlier.Document);
    std::string text = "Sent";
    if (!earlier.SentAt.empty())
        text += " at " + earlier.SentAt;
    return text + "; in the books as you said, or not read from QuickBooks now";
}

} // namespace torvane
