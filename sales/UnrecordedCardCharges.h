#pragma once
// At start, the user is told about card charges the merchant service
// approved whose payments were never recorded (the card charge journal,
// sales/core/CardChargeJournal.h), once the main window is up: the package is
// asked first, and a charge whose payment it holds leaves the journal
// unmentioned (sales/core/RecordedCardCharges.h); the entries told about
// leave the journal, and entries that could not be read are counted.
namespace torvane {

// Tells about the journal's entries now (nothing when there are none).
void TellAboutUnrecordedCardCharges();

// Does so once the program's main window is shown; nothing when the journal
// is empty.
void ScheduleUnrecordedCardChargesNotice();

} // namespace torvane
