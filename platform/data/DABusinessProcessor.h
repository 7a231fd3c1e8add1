#pragma once
// The server side's view of one change being applied: a business processor
// holds the change it is applying, and its rules object (created from the
// business-processor rules registry) gives typed access to the new and old
// value of each field of that change.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DADataTableRules.h"
#include "platform/data/DAValue.h"

namespace torvane {

// One changed row: per field name, the value before and after the change.
class TDADeltaChange {
public:
    // Adds a field, both values null; EDAException for a name already
    // present (compared without case).
    void AddField(const std::string& name);
    bool HasField(const std::string& name) const { return Find(name) != nullptr; }

    // Field names match without case; an unknown name raises EDAException
    // naming it.
    const TDAValue& NewValue(const std::string& name) const;
    const TDAValue& OldValue(const std::string& name) const;
    void SetNewValue(const std::string& name, TDAValue value);
    void SetOldValue(const std::string& name, TDAValue value);

private:
    struct TField {
        std::string Name;
        TDAValue Old;
        TDAValue New;
    };
    const TField* Find(const std::string& name) const;
    TField& Get(const std::string& name);
    const TField& Get(const std::string& name) const;

    std::vector<TField> fields_;
};

class TDABusinessProcessorRules;

class TDABusinessProcessor {
public:
    TDABusinessProcessor();
    ~TDABusinessProcessor();
    TDABusinessProcessor(const TDABusinessProcessor&) = delete;
    TDABusinessProcessor& operator=(const TDABusinessProcessor&) = delete;

    // The change being applied (not owned); null between changes.
    TDADeltaChange* CurrentChange() const { return change_; }
    void SetCurrentChange(TDADeltaChange* change) { change_ = change; }

    // Creates the rules object of the class registered under id, freeing the
    // previous one; the same id again changes nothing, an empty id frees the
    // rules. An id that no class is registered under raises
    // EDAInvalidRulesID and changes nothing.
    const std::string& BusinessRulesID() const { return rulesId_; }
    void SetBusinessRulesID(const std::string& id);
    TDABusinessProcessorRules* BusinessRules() const { return rules_.get(); }

private:
    TDADeltaChange* change_ = nullptr;
    std::string rulesId_;
    std::unique_ptr<TDABusinessProcessorRules> rules_;
};

// Base of the business-processor rules classes. The table operations of
// IDAStronglyTypedDataTable have no table behind them here: each raises
// EDAException.
class TDABusinessProcessorRules : public virtual IDAStronglyTypedDataTable {
public:
    explicit TDABusinessProcessorRules(TDABusinessProcessor& processor) : processor_(processor) {}
    ~TDABusinessProcessorRules() override = default;
    TDABusinessProcessorRules(const TDABusinessProcessorRules&) = delete;
    TDABusinessProcessorRules& operator=(const TDABusinessProcessorRules&) = delete;

    virtual IDAUnknown* QueryInterface(const TGUID& iid);

    TDABusinessProcessor& BusinessProcessor() const { return processor_; }
    // The processor's current change; EDAException when there is none.
    TDADeltaChange& CurrentChange() const;

    void Open() override;
    void Close() override;
    bool GetActive() override;
    void First() override;
    void Next() override;
    bool GetEOF() override;
    bool IsEmpty() override;
    std::int32_t GetRecordCount() override;
    void Edit() override;
    void Append() override;
    void Post() override;
    void Cancel() override;
    void DisableControls() override;
    void EnableControls() override;
    TDAMemDataTable& GetDataTable() override;

private:
    TDABusinessProcessor& processor_;
};

} // namespace torvane
