#pragma once
// Which id the header sends for each of its reference fields: what the user
// changed wins, then the defaults of a customer chosen in the customer tree,
// then the id the shown document was loaded with.
#include <optional>
#include <string>

namespace torvane {

class TQBCustomer;

enum class THeaderField { Customer, Class, Terms, SalesRep, CustomerTaxCode, CustomerMessage, SalesTaxItem };

// One field's edit as the user left it.
struct THeaderEdit {
    // The user changed the field.
    bool Changed = false;
    // The edit shows text (combos pass true: their chosen entry decides).
    bool HasText = false;
    // The picker's or combo's chosen entry's id; empty when none.
    std::string SelectedId;
};

// The id to send. chosen: the customer last chosen in the customer tree, or
// null. loaded: the snapshot's id.
std::string EffectiveFieldId(THeaderField field, const THeaderEdit& edit, const TQBCustomer* chosen,
                             const std::string& loaded);

// A work order carries the appointment's schedule as its memo when the
// appointment is scheduled and the shop keeps work orders up to date; else
// the memo edit's text.
bool UsesScheduleMemo(bool hasAppointment, bool eventScheduled, bool updateWorkOrders);

} // namespace torvane
