#pragma once
// The rules object bound to one table (TDAMemDataTable::SetBusinessRulesID):
// it answers the interface queries the table cannot answer itself, and its
// base operations open, walk and edit that table.
#include <cstdint>

#include "platform/data/DAInterfaces.h"

namespace torvane {

class TDAMemDataTable;

// The operations on the underlying table that every typed table interface
// starts with.
class IDAStronglyTypedDataTable : public virtual IDAUnknown {
public:
    inline static const TGUID IID = StringToGUID("{6C1E4D0B-58A2-4F0B-9D1E-3B7A2C94E5F1}");

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool GetActive() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool GetEOF() = 0;
    virtual bool IsEmpty() = 0;
    virtual std::int32_t GetRecordCount() = 0;
    virtual void Edit() = 0;
    virtual void Append() = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    // The table itself, for what the typed interface does not carry
    // (locate, filter, bookmarks).
    virtual TDAMemDataTable& GetDataTable() = 0;
};

class TDADataTableRules : public virtual IDAStronglyTypedDataTable {
public:
    explicit TDADataTableRules(TDAMemDataTable& table) : table_(table) {}
    ~TDADataTableRules() override = default;
    TDADataTableRules(const TDADataTableRules&) = delete;
    TDADataTableRules& operator=(const TDADataTableRules&) = delete;

    // Answers IDAStronglyTypedDataTable; derived classes add their own
    // interfaces (AnswerInterface) before calling this.
    virtual IDAUnknown* QueryInterface(const TGUID& iid);

    TDAMemDataTable& Table() const { return table_; }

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
    TDAMemDataTable& GetDataTable() override { return table_; }

private:
    TDAMemDataTable& table_;
};

} // namespace torvane
