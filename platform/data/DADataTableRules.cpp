/*
 * Passes the base operations of a rules object straight on to the table it was bound to. The
 * object keeps no cursor or state of its own, so table errors reach the caller unchanged.
 */
#include "DADataTableRules.h"

#include "platform/data/DAMemDataTable.h"

namespace torvane {

// Derived classes try their own interfaces first; a GUID unknown here too yields null, which
// InterfaceCast turns into EIntfCastError.
IDAUnknown* TDADataTableRules::QueryInterface(const TGUID& iid) {
    return AnswerInterface<IDAStronglyTypedDataTable>(this, iid);
}

void TDADataTableRules::Open() { table_.Open(); }
void TDADataTableRules::Close() { table_.Close(); }
bool TDADataTableRules::GetActive() { return table_.Active(); }
void TDADataTableRules::First() { table_.First(); }
void TDADataTableRules::Next() { table_.Next(); }
bool TDADataTableRules::GetEOF() { return table_.Eof(); }
bool TDADataTableRules::IsEmpty() { return table_.IsEmpty(); }
std::int32_t TDADataTableRules::GetRecordCount() { return table_.RecordCount(); }
void TDADataTableRules::Edit() { table_.Edit(); }
void TDADataTableRules::Append() { table_.Append(); }
void TDADataTableRules::Post() { table_.Post(); }
void TDADataTableRules::Cancel() { table_.Cancel(); }
void TDADataTableRules::DisableControls() { table_.DisableControls(); }
void TDADataTableRules::EnableControls() { table_.EnableControls(); }

} // namespace torvane
