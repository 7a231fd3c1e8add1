/*
 * Measures what a scheduling request carries and raises at the first text or list past its bound.
 * The CheckWithinBounds overloads, one for each kind of request, pass their fields to the small
 * helpers, which compare sizes and word the message; they change nothing. WrittenBytes refuses
 * nothing and just adds up an appointment's texts for the day's allowance and the search answer.
 * The writes of TScheduledInstalls do not run these checks themselves, so they belong before the
 * call.
 */
#include "SchedulingBounds.h"

#include <initializer_list>
#include <string>

#include "platform/SysUtils.h"

namespace torvane::server {

namespace {

// Counts bytes, not characters, so a two-byte UTF-8 letter counts twice. The bound itself is
// allowed: 1,024 bytes pass as a line, 1,025 raise.
void CheckText(const std::string& text, std::size_t most, const char* what) {
    if (text.size() > most)
        throw Exception(Format("%s holds at most %zu bytes; this one has %zu.", what, most, text.size()));
}

// The test for a positive count comes first because a negative one would turn into a huge number
// in the cast.
void CheckCount(int count, std::size_t most, const char* what) {
    if (count > 0 && static_cast<std::size_t>(count) > most)
        throw Exception(Format("A request holds at most %zu %s; this one has %d.", most, what, count));
}

// Takes pointers so that no text is copied; none of them may be null. The message names the kind
// of field, not which one was too long.
void CheckLines(std::initializer_list<const std::string*> texts, const char* what) {
    for (const std::string* text : texts)
        CheckText(*text, kMaxSchedulingLineBytes, what);
}

// Null entries have no texts to check but still count towards the 100.
void CheckInstallers(const hvEmployeeArray& installers) {
    CheckCount(installers.Count(), kMaxListedInstallers, "installers");
    for (int i = 0; i < installers.Count(); ++i)
        if (const hvEmployee* employee = installers.GetItems(i))
            CheckLines({&employee->EmployeeId, &employee->Name, &employee->PhoneNumber}, "An installer's field");
}

} // namespace

// One-line fields may hold 1 KB, and the description and both notes 64 KB. A text field added to
// the record needs a line here and in WrittenBytes, or it goes unbounded and uncounted.
void CheckWithinBounds(hvScheduledInstall5& install) {
    CheckLines({&install.Bays, &install.Subject, &install.WorkOrderId, &install.CustomerId, &install.RONumber},
               "An appointment's field");
    CheckText(install.Description, kMaxSchedulingNoteBytes, "An appointment's description");
    CheckText(install.Notes, kMaxSchedulingNoteBytes, "An appointment's notes");
    const hvScheduledVehicle3& vehicle = *install.GetScheduledVehicle();
    CheckLines({&vehicle.Make, &vehicle.Model, &vehicle.BodyType, &vehicle.TrimLevel, &vehicle.Color,
                &vehicle.VINNumber, &vehicle.Odometer, &vehicle.License, &vehicle.StockNumber},
               "A vehicle's field");
    CheckText(vehicle.Notes, kMaxSchedulingNoteBytes, "A vehicle's notes");
    CheckInstallers(*install.GetInstallers());
    const hvLinkedTransactionArray& links = *install.GetLinkedTransactions();
    CheckCount(links.Count(), kMaxLinkedTransactions, "linked transactions");
    for (int i = 0; i < links.Count(); ++i)
        if (const hvLinkedTransaction* link = links.GetItems(i))
            CheckWithinBounds(*link);
}

// Numbers, times and flags are not counted, so an appointment without texts gives 0. A subject of
// 10 bytes, a VIN of 17 and an installer with 2, 8 and 10 bytes give 47.
std::size_t WrittenBytes(hvScheduledInstall5& install) {
    std::size_t bytes = 0;
    for (const std::string* text : {&install.Bays, &install.Subject, &install.Description, &install.Notes,
                                    &install.WorkOrderId, &install.CustomerId, &install.RONumber})
        bytes += text->size();
    const hvScheduledVehicle3& vehicle = *install.GetScheduledVehicle();
    for (const std::string* text :
         {&vehicle.Make, &vehicle.Model, &vehicle.BodyType, &vehicle.TrimLevel, &vehicle.Color, &vehicle.VINNumber,
          &vehicle.Odometer, &vehicle.License, &vehicle.StockNumber, &vehicle.Notes})
        bytes += text->size();
    const hvEmployeeArray& installers = *install.GetInstallers();
    for (int i = 0; i < installers.Count(); ++i)
        if (const hvEmployee* employee = installers.GetItems(i))
            bytes += employee->EmployeeId.size() + employee->Name.size() + employee->PhoneNumber.size();
    const hvLinkedTransactionArray& links = *install.GetLinkedTransactions();
    for (int i = 0; i < links.Count(); ++i)
        if (const hvLinkedTransaction* link = links.GetItems(i))
            bytes += link->TransactionId.size();
    return bytes;
}

// Also used for each link of an appointment. An empty id passes here; TScheduledInstalls::Link
// refuses it.
void CheckWithinBounds(const hvLinkedTransaction& transaction) {
    CheckText(transaction.TransactionId, kMaxSchedulingLineBytes, "A transaction id");
}

void CheckWithinBounds(const hvInstallBayArray& bays) {
    CheckCount(bays.Count(), kMaxInstallBays, "install bays");
    for (int i = 0; i < bays.Count(); ++i)
        if (const hvInstallBay* bay = bays.GetItems(i))
            CheckText(bay->Caption, kMaxSchedulingLineBytes, "A bay's caption");
}

// Bounds both levels, the records and the installers in each, since a bound on one alone would
// leave the product open.
void CheckWithinBounds(const hvBayInstallersArray& bays) {
    CheckCount(bays.Count(), kMaxInstallBays, "bays' default installers");
    for (int i = 0; i < bays.Count(); ++i)
        if (hvBayInstallers* bay = bays.GetItems(i))
            CheckInstallers(*bay->GetInstallers());
}

// The captions are fixed fields, so there is no count to check: eleven of them hold 11 KB at most.
void CheckWithinBounds(hvSchedulingOptions3& options) {
    hvInstallLabels& labels = *options.GetInstallLabels();
    hvShowTimeAs& states = *options.GetShowTimeAs();
    CheckLines({&labels.Caption1, &labels.Caption2, &labels.Caption3, &labels.Caption4, &labels.Caption5,
                &labels.Caption6, &labels.Caption7, &states.Caption1, &states.Caption2, &states.Caption3,
                &states.Caption4},
               "A caption");
}

// The count is checked before the loop, so an oversized map is refused without walking it. At the
// bounds a map holds 50,000 times 128 bytes, 6.4 MB.
void CheckWithinBounds(const hvQBProductUpcArray& pairs) {
    CheckCount(pairs.Count(), kMaxProductUpcs, "UPC pairs");
    for (int i = 0; i < pairs.Count(); ++i)
        if (const hvQBProductUpc* pair = pairs.GetItems(i)) {
            CheckText(pair->UPC, kMaxProductUpcBytes, "A UPC");
            CheckText(pair->ProductId, kMaxProductUpcBytes, "An item id");
        }
}

// Identifiers share the 64-byte bound of the UPC map's item ids, so one call brings at most
// 640,000 bytes.
void CheckWithinBounds(const hvStringArray& ids) {
    CheckCount(ids.Count(), kMaxMappedIds, "identifiers");
    for (int i = 0; i < ids.Count(); ++i)
        CheckText(ids.GetItems(i), kMaxProductUpcBytes, "An identifier");
}

} // namespace torvane::server
