#pragma once
// TDAMemDataTable: a table held in memory. It holds all its rows; the rows
// it shows (RecordCount, First/Next, the current row) are those that pass
// its filter and, for a detail, those of its master's current row, found
// through a key index on the link field rather than by a scan per master
// row. Values are read and set by field position; setting needs edit or
// insert state.
//
// Opening with remote fetching on asks the remote data adapter for the
// rows (with the details of an all-in-one fetch); a table loaded from a file
// has remote fetching off and stays local. Closing discards the rows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DADataAdapter.h"
#include "platform/data/DADataTableObserver.h"
#include "platform/data/DAExceptions.h"
#include "platform/data/DAFieldDefs.h"
#include "platform/data/DAFilter.h"
#include "platform/data/DAInterfaces.h"
#include "platform/data/DAParams.h"
#include "platform/data/DARowStore.h"

namespace torvane {

class TDADataTableRules;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// How a detail's rows are asked of the server for its master's current
// row: a where condition on the detail field, or the detail's parameter of
// the same name. Locally both select the rows whose detail field equals the
// master field.
enum TDAMasterMappingMode { mmWhere, mmParams };

// Options of a detail (bits).
enum TDADetailOption : unsigned {
    dtCascadeOpenClose = 1,       // opens and closes with its master
    dtAutoFetch = 2,              // fetched again when its master moves
    dtIncludeInAllInOneFetch = 4, // fetched with a master that fetches all in one
};
// Options of a master (bits).
enum TDAMasterOption : unsigned {
    moCascadeOpenClose = 1, // opens and closes its details that allow it
    moAllInOneFetch = 2,    // one request brings its rows and its details' rows
};

// A row position. Valid while the table keeps the same rows (no close,
// refill or load) and shows the row.
struct TDABookmark {
    std::uint64_t Generation = 0;
    std::uint32_t Row = 0;
    bool IsEmpty() const { return Generation == 0; }
};

class TDAMemDataTable {
public:
    // Name: the component name ("CommonInstallCategoryTable"); LogicalName:
    // the table's name on the server ("CommonInstallCategories").
    explicit TDAMemDataTable(std::string name = {}, std::string logicalName = {});
    ~TDAMemDataTable();
    TDAMemDataTable(const TDAMemDataTable&) = delete;
    TDAMemDataTable& operator=(const TDAMemDataTable&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& LogicalName() const { return logicalName_; }
    void SetLogicalName(const std::string& name) { logicalName_ = name; }
    // The logical name, else the component name: how errors name the table.
    const std::string& DisplayName() const { return logicalName_.empty() ? name_ : logicalName_; }

    // ---- Definitions (fields change only while the table is closed)
    const TDAFieldDefs& FieldDefs() const { return fields_; }
    // EDAException while the table is open.
    TDAFieldDefs& MutableFieldDefs();
    void SetFieldDefs(TDAFieldDefs fields);
    const TDAIndexDefs& IndexDefs() const { return indexes_; }
    TDAIndexDefs& IndexDefs() { return indexes_; }
    TDAParams& Params() { return params_; }
    const TDAParams& Params() const { return params_; }
    TDAParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }
    TDADynamicWhere& DynamicWhere() { return where_; }

    // ---- Opening and fetching
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    TDataSetState State() const { return state_; }
    bool RemoteFetchEnabled() const { return remoteFetchEnabled_; }
    void SetRemoteFetchEnabled(bool enabled) { remoteFetchEnabled_ = enabled; }
    IDADataAdapter* RemoteDataAdapter() const { return adapter_; }
    void SetRemoteDataAdapter(IDADataAdapter* adapter) { adapter_ = adapter; }
    // What this table asks its adapter for as things stand.
    TDAFetchRequest FetchRequest();
    // The adapter's answer: rows of every field (calculated ones null). A
    // closed table keeps them for its next Open; an open one shows them at
    // once.
    void SetFetchedRows(TDARowStore rows);

    // ---- Moving through the rows shown
    void First();
    // Moves to the next row; at the last row it sets Eof and stays.
    void Next();
    bool Eof() const { return !Active() || eof_; }
    bool IsEmpty() const { return visible_.empty(); }
    std::int32_t RecordCount() const { return static_cast<std::int32_t>(visible_.size()); }
    // Position of the current row among the rows shown; -1 when none.
    int CurrentRow() const { return cursor_; }
    void SetCurrentRow(int row);
    // Moves to the first row shown whose field equals value (integers of
    // either width compare by value, text exactly); false when none, and the
    // current row stays.
    bool Locate(const std::string& fieldName, const TDAValue& value);

    // Filter "<field> = <integer>", in force while Filtered is set.
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& filter);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    TDABookmark GetBookmark() const;
    bool BookmarkValid(const TDABookmark& bookmark) const;
    // EDAException when the bookmark is not valid.
    void GotoBookmark(const TDABookmark& bookmark);
    void FreeBookmark(TDABookmark& bookmark) const { bookmark = {}; }

    // ---- Values of the current row (the edit buffer in edit and insert
    // state). Reading a closed table raises EDAException; a table without a
    // current row reads null. A getter of another kind than the field's
    // raises EDAException; null reads as 0, "", false.
    const TDAValue& GetValue(int field) const;
    std::int32_t GetInteger(int field) const;  // datInteger, datAutoInc
    std::int64_t GetLargeInt(int field) const; // datLargeInt, or an integer field widened
    const std::string& GetString(int field) const;
    bool GetBoolean(int field) const;
    TDateTime GetDateTime(int field) const;
    const std::string& GetBlob(int field) const;
    bool GetIsNull(int field) const { return IsNull(GetValue(field)); }

    // Setters need edit or insert state and a field that is not read-only;
    // otherwise they raise EDAException and change nothing.
    void SetInteger(int field, std::int32_t value);
    void SetLargeInt(int field, std::int64_t value);
    void SetString(int field, const std::string& value);
    void SetBoolean(int field, bool value);
    void SetDateTime(int field, TDateTime value);
    void SetBlob(int field, const std::string& bytes);
    // True makes the field null (as a setter); false does nothing at all.
    void SetIsNull(int field, bool isNull);

    // The value of a field in a row shown, without moving there.
    const TDAValue& ValueAt(int row, int field) const;

    // ---- Editing
    void Edit();
    // Insert state with a new row of the fields' defaults (a detail's link
    // field takes its master's value); Post adds it after the last row.
    void Append();
    void Post();
    void Cancel();

    // ---- Master and detail
    TDAMemDataTable* MasterTable() const { return master_; }
    // Follows master's current row (null: none). EDAException when that
    // would link a table to itself through its masters.
    void SetMasterTable(TDAMemDataTable* master);
    const std::string& MasterFields() const { return masterField_; }
    void SetMasterFields(const std::string& field);
    const std::string& DetailFields() const { return detailField_; }
    void SetDetailFields(const std::string& field);
    TDAMasterMappingMode MasterMappingMode() const { return mapping_; }
    void SetMasterMappingMode(TDAMasterMappingMode mode);
    unsigned DetailOptions() const { return detailOptions_; }
    void SetDetailOptions(unsigned options) { detailOptions_ = options; }
    unsigned MasterOptions() const { return masterOptions_; }
    void SetMasterOptions(unsigned options) { masterOptions_ = options; }
    const std::vector<TDAMemDataTable*>& Details() const { return details_; }

    // ---- Streaming: every row held, whatever the master row.
    // EDAException when closed, EDATableFileError when the file cannot be
    // written.
    void SaveToFile(const std::string& fileName) const;
    // Replaces the rows with the file's and leaves the table open with
    // remote fetching off. A file that cannot be read as this table's
    // raises EDATableFileError and the table stays as it was.
    void LoadFromFile(const std::string& fileName);
    // As LoadFromFile, with rows already read (a file read or a fetch made
    // on another thread). EDAException when they have another field count.
    void LoadRows(TDARowStore rows);
    // Every row held, moved out; the table is closed afterwards. EDAException
    // while a row is being edited.
    TDARowStore ReleaseRows();

    // ---- Visual controls
    // While disabled (counted) observers hear nothing; enabling the last
    // time tells them DataSetChanged. Details follow their master anyway.
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }
    void AddObserver(IDADataTableObserver* observer);
    void RemoveObserver(IDADataTableObserver* observer);

    // ---- Business rules
    // Setting the id creates one object of the rules class registered under
    // it, bound to this table, and frees the previous one; the same id again
    // changes nothing, an empty id frees the rules. An id no class is
    // registered under raises EDAInvalidRulesID and changes nothing.
    const std::string& BusinessRulesID() const { return rulesId_; }
    void SetBusinessRulesID(const std::string& id);
    TDADataTableRules* BusinessRules() const { return rules_.get(); }
    // The interface the rules object answers for iid; null without one.
    IDAUnknown* QueryInterface(const TGUID& iid) const;

private:
    // Opening and fetching
    void ValidateLink() const;
    bool FetchesOnItsOwn() const;
    void FetchOwnRows();
    void CollectAllInOne(std::vector<TDAFetchRequest>& requests, std::vector<TDAMemDataTable*>& included);
    void TakeRows(TDARowStore rows);

    // Rows shown
    std::optional<std::int64_t> MasterKey() const;
    void SyncParamsFromMaster();
    void MasterChanged(bool force);
    void NotifyDetails(bool force);
    const TDAKeyIndex& LinkIndex() const;
    const TDAFilterCondition* ActiveFilter() const;
    bool RowBelongs(std::uint32_t row) const;
    void RebuildVisibleRows();
    void MoveCursorToFirst();
    void CursorMoved();

    // Values and editing
    void CheckActive() const;
    void CheckField(int field) const;
    void CheckBrowseMode();
    const TDAValue& TypedValue(int field, bool (*fits)(TDADataType), const char* wanted) const;
    TDAValue& WritableValue(int field, bool (*fits)(TDADataType), const char* wanted);
    void ValueSet();

    void NotifyControls(TDADataEvent event);

    std::string name_;
    std::string logicalName_;
    TDAFieldDefs fields_;
    TDAIndexDefs indexes_;
    TDAParams params_;
    TDADynamicWhere where_;

    TDataSetState state_ = dsInactive;
    bool remoteFetchEnabled_ = true;
    IDADataAdapter* adapter_ = nullptr;
    std::optional<TDARowStore> fetchedRows_;
    bool fetching_ = false; // rows handed in now answer this table's own fetch
    // Rows brought by the master's all-in-one fetch or loaded from a file:
    // all rows of all master rows, never fetched again per master row.
    bool allRowsFetched_ = false;
    // The master key the rows were fetched for on their own; all of them
    // belong to that master row.
    std::optional<std::int64_t> rowsMasterKey_;

    TDARowStore rows_;
    std::uint64_t generation_ = 0;
    std::vector<std::uint32_t> visible_; // rows shown, ascending
    int cursor_ = -1;
    bool eof_ = true;
    std::vector<TDAValue> buffer_; // the row being edited or inserted

    std::string filter_;
    bool filtered_ = false;
    mutable std::optional<TDAFilterCondition> filterCondition_;

    TDAMemDataTable* master_ = nullptr;
    std::vector<TDAMemDataTable*> details_;
    std::string masterField_;
    std::string detailField_;
    TDAMasterMappingMode mapping_ = mmWhere;
    unsigned detailOptions_ = dtCascadeOpenClose | dtAutoFetch | dtIncludeInAllInOneFetch;
    unsigned masterOptions_ = moCascadeOpenClose;
    std::optional<std::int64_t> lastMasterKey_;
    mutable TDAKeyIndex linkIndex_;
    mutable bool linkIndexValid_ = false;

    int controlsDisabled_ = 0;
    std::vector<IDADataTableObserver*> observers_;

    std::string rulesId_;
    std::unique_ptr<TDADataTableRules> rules_;
};

// The interface I as table's rules object answers I::IID; null when it
// answers nothing or another interface.
template <class I> I* Supports(const TDAMemDataTable& table) { return dynamic_cast<I*>(table.QueryInterface(I::IID)); }

// As Supports, but EIntfCastError when the table does not offer I.
template <class I> I& InterfaceCast(const TDAMemDataTable& table) {
    I* answer = Supports<I>(table);
    if (!answer)
        throw EIntfCastError(Format("Interface %s not supported by table %s", GUIDToString(I::IID).c_str(),
                                    table.DisplayName().c_str()));
    return *answer;
}

} // namespace torvane
