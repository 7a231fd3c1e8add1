#pragma once
// At start, the user is told about card charges the merchant service
// approved whose payments were never recorded (the card charge journal,
// sales/core/CardChargeJournal.h), once the main window is up; the entries
// told about leave the journal.
namespace torvane {

// Tells about the journal's entries now (nothing when there are none).
void TellAboutUnrecordedCardCharges();

// Does so once the program's main window is shown; nothing when the journal
// is empty.
void ScheduleUnrecordedCardChargesNotice();

} // namespace torvane
