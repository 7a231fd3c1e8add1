/*
 * Connects a change being applied with the rules object that works on it. The processor holds a
 * plain pointer to the change and owns the rules, which a registered factory builds from an ID.
 * The rules reach the change through their processor, so a change has to be set before they ask
 * for it. Lookup failures and unsupported table calls surface as exceptions.
 */
#include "DABusinessProcessor.h"

#include "platform/data/DAExceptions.h"
#include "platform/data/DARulesRegistry.h"

namespace torvane {

void TDADeltaChange::AddField(const std::string& name) {
    if (HasField(name))
        throw EDAException(Format("Field \"%s\" is in the change twice", name.c_str()));
    // Growing the vector may move the fields, so references obtained from NewValue or OldValue do
    // not survive adding another field.
    fields_.push_back(TField{name, {}, {}});
}

const TDADeltaChange::TField* TDADeltaChange::Find(const std::string& name) const {
    for (const TField& field : fields_)
        if (SameTextAscii(field.Name, name))
            return &field;
    return nullptr;
}

const TDADeltaChange::TField& TDADeltaChange::Get(const std::string& name) const {
    const TField* field = Find(name);
    if (!field)
        throw EDAException(Format("Field \"%s\" not found in the change", name.c_str()));
    return *field;
}

TDADeltaChange::TField& TDADeltaChange::Get(const std::string& name) {
    // Shares the lookup and its error with the const overload. Casting const away is sound because
    // this overload runs only on a non-const object.
    return const_cast<TField&>(static_cast<const TDADeltaChange*>(this)->Get(name));
}

const TDAValue& TDADeltaChange::NewValue(const std::string& name) const { return Get(name).New; }
const TDAValue& TDADeltaChange::OldValue(const std::string& name) const { return Get(name).Old; }
void TDADeltaChange::SetNewValue(const std::string& name, TDAValue value) { Get(name).New = std::move(value); }
void TDADeltaChange::SetOldValue(const std::string& name, TDAValue value) { Get(name).Old = std::move(value); }

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// rules class to destroy it, and that class is only forward-declared where the processor is
// defined.
TDABusinessProcessor::TDABusinessProcessor() = default;
TDABusinessProcessor::~TDABusinessProcessor() = default;

void TDABusinessProcessor::SetBusinessRulesID(const std::string& id) {
    // IDs are compared exactly, so one differing only in case goes on to the registry lookup.
    if (id == rulesId_)
        return;
    std::unique_ptr<TDABusinessProcessorRules> rules;
    if (!id.empty()) {
        const TDABusinessProcessorRulesFactory* factory = FindBusinessProcessorRules(id);
        if (!factory)
            throw EDAInvalidRulesID(Format("Invalid business rules ID \"%s\"", id.c_str()));
        // The new rules are built before any member changes, so an unknown ID or a throwing
        // factory leaves the old rules and ID in place. While the factory runs, BusinessRules()
        // still returns the old object.
        rules = (*factory)(*this);
    }
    // The previous rules are destroyed here, so pointers to them from BusinessRules() end with
    // this line.
    rules_ = std::move(rules);
    rulesId_ = id;
}

IDAUnknown* TDABusinessProcessorRules::QueryInterface(const TGUID& iid) {
    return AnswerInterface<IDAStronglyTypedDataTable>(this, iid);
}

TDADeltaChange& TDABusinessProcessorRules::CurrentChange() const {
    // Asked anew on each call, so one rules object follows the processor from change to change.
    TDADeltaChange* change = processor_.CurrentChange();
    if (!change)
        throw EDAException("The business processor is applying no change");
    return *change;
}

namespace {

// Being noreturn, it lets the overrides below that have a result type do without a return
// statement.
[[noreturn]] void NotOnProcessor() { throw EDAException("Table operations are not supported on a business processor"); }

} // namespace

void TDABusinessProcessorRules::Open() { NotOnProcessor(); }
void TDABusinessProcessorRules::Close() { NotOnProcessor(); }
bool TDABusinessProcessorRules::GetActive() { NotOnProcessor(); }
void TDABusinessProcessorRules::First() { NotOnProcessor(); }
void TDABusinessProcessorRules::Next() { NotOnProcessor(); }
bool TDABusinessProcessorRules::GetEOF() { NotOnProcessor(); }
bool TDABusinessProcessorRules::IsEmpty() { NotOnProcessor(); }
std::int32_t TDABusinessProcessorRules::GetRecordCount() { NotOnProcessor(); }
void TDABusinessProcessorRules::Edit() { NotOnProcessor(); }
void TDABusinessProcessorRules::Append() { NotOnProcessor(); }
void TDABusinessProcessorRules::Post() { NotOnProcessor(); }
void TDABusinessProcessorRules::Cancel() { NotOnProcessor(); }
void TDABusinessProcessorRules::DisableControls() { NotOnProcessor(); }
void TDABusinessProcessorRules::EnableControls() { NotOnProcessor(); }
TDAMemDataTable& TDABusinessProcessorRules::GetDataTable() { NotOnProcessor(); }

} // namespace torvane
