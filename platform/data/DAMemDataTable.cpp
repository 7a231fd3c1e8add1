// TDAMemDataTable: definitions, opening and fetching, streaming, rules and
// observers. Rows shown and navigation are in DAMemDataTableRows.cpp, values
// and editing in DAMemDataTableValues.cpp.
#include "DAMemDataTable.h"

#include <algorithm>
#include <atomic>

#include "platform/data/DADataTableRules.h"
#include "platform/data/DARulesRegistry.h"
#include "platform/data/DATableFile.h"

namespace torvane {

namespace {

// Row sets are numbered across all tables, so a bookmark of one table or
// of an earlier filling is never valid for another.
std::uint64_t NextGeneration() {
    // The first number handed out is 1, which leaves 0 to mark an empty bookmark. The counter is
    // atomic so that tables filled on different threads get different numbers.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

TDAMemDataTable::TDAMemDataTable(std::string name, std::string logicalName)
    : name_(std::move(name)), logicalName_(std::move(logicalName)) {}

TDAMemDataTable::~TDAMemDataTable() {
    // The rules object may reach the table while it is destroyed.
    rules_.reset();
    if (master_)
        std::erase(master_->details_, this);
    // Details outlive the link: each loses its master and its key, then rebuilds its rows as a
    // table without a master.
    for (TDAMemDataTable* detail : details_) {
        detail->master_ = nullptr;
        detail->rowsMasterKey_.reset();
        detail->linkIndexValid_ = false;
        // An exception leaving a destructor would end the program, so a rebuild that fails leaves
        // the detail showing no rows.
        try {
            detail->RebuildVisibleRows();
        } catch (const Exception&) {
            detail->visible_.clear(); // a filter the detail's fields no longer allow
        }
        detail->MoveCursorToFirst();
    }
    // Sent directly rather than through NotifyControls, so observers hear it even while controls
    // are disabled. The copy keeps the loop valid when an observer removes itself.
    const auto observers = observers_;
    for (IDADataTableObserver* observer : observers)
        observer->DataTableEvent(*this, TDADataEvent::TableDestroyed);
}

TDAFieldDefs& TDAMemDataTable::MutableFieldDefs() {
    if (Active())
        throw EDAException(Format("Table %s is open: its fields cannot change", DisplayName().c_str()));
    // The cached condition knows its field by position, which the caller may be about to change.
    filterCondition_.reset();
    return fields_;
}

void TDAMemDataTable::SetFieldDefs(TDAFieldDefs fields) { MutableFieldDefs() = std::move(fields); }

// ---- Opening and fetching

void TDAMemDataTable::ValidateLink() const {
    if (!master_)
        return;
    const int detailField = fields_.IndexOf(detailField_);
    if (detailField < 0 || !IsIntegerType(fields_[detailField].DataType))
        throw EDAException(Format("Table %s: detail field \"%s\" is no integer field of the table",
                                  DisplayName().c_str(), detailField_.c_str()));
    const int masterField = master_->fields_.IndexOf(masterField_);
    if (masterField < 0 || !IsIntegerType(master_->fields_[masterField].DataType))
        throw EDAException(Format("Table %s: master field \"%s\" is no integer field of table %s",
                                  DisplayName().c_str(), masterField_.c_str(), master_->DisplayName().c_str()));
    // With mmParams the master's key travels in the parameter named like the detail field, so that
    // parameter must exist.
    if (mapping_ == mmParams && !params_.FindParam(detailField_))
        throw EDAException(Format("Table %s has no parameter \"%s\" for its master link", DisplayName().c_str(),
                                  detailField_.c_str()));
}

bool TDAMemDataTable::FetchesOnItsOwn() const { return remoteFetchEnabled_ && adapter_ && !allRowsFetched_; }

TDAFetchRequest TDAMemDataTable::FetchRequest() {
    // Must come before the parameters are copied, or the request would carry the key of an earlier
    // master row.
    SyncParamsFromMaster();
    TDAFetchRequest request;
    request.Table = this;
    request.Params = params_.Items();
    if (const auto& where = where_.Expression()) {
        fields_.FieldIndex(where->FieldName); // an unknown field fails here, before anything is sent
        request.Where = *where;
    }
    // With mmParams the key is already among the parameters. With mmWhere, a master key of 7 and
    // detail field "CategoryId" give the condition CategoryId = 7; without a master row no
    // condition is set.
    if (master_ && mapping_ == mmWhere)
        if (const auto key = MasterKey())
            request.MasterCondition = TDAWhereCondition{detailField_, *key};
    return request;
}

void TDAMemDataTable::SetFetchedRows(TDARowStore rows) {
    if (rows.FieldCount() != static_cast<size_t>(fields_.Count()))
        throw EDAException(Format("Table %s: fetched rows have %zu fields, the table %d", DisplayName().c_str(),
                                  rows.FieldCount(), fields_.Count()));
    // Rows for a closed table, or answering a fetch still running, are only set aside; Open or
    // FetchOwnRows picks them up.
    if (!Active() || fetching_) {
        fetchedRows_ = std::move(rows);
        return;
    }
    CheckBrowseMode();
    TakeRows(std::move(rows));
    // Rows handed in from outside are not known to belong to a single master row, so no key is
    // recorded for them.
    rowsMasterKey_.reset();
    RebuildVisibleRows();
    MoveCursorToFirst();
    NotifyControls(TDADataEvent::DataSetChanged);
    NotifyDetails(true);
}

// Adds a request for each detail that can share this one, then goes down to the details of those
// that fetch all in one themselves. A master's request therefore stands before those of its
// details.
void TDAMemDataTable::CollectAllInOne(std::vector<TDAFetchRequest>& requests, std::vector<TDAMemDataTable*>& included) {
    for (TDAMemDataTable* detail : details_) {
        // An open detail keeps the rows it has, and one with another adapter cannot be answered by
        // this request.
        if (!(detail->detailOptions_ & dtIncludeInAllInOneFetch) || detail->Active() || detail->adapter_ != adapter_ ||
            !detail->remoteFetchEnabled_)
            continue;
        detail->ValidateLink();
        TDAFetchRequest request = detail->FetchRequest();
        // FetchRequest limited the rows to the master's current row; here the rows of all selected
        // master rows are wanted.
        request.MasterCondition.reset();
        request.AllInOneMaster = this;
        requests.push_back(std::move(request));
        included.push_back(detail);
        if (detail->masterOptions_ & moAllInOneFetch)
            detail->CollectAllInOne(requests, included);
    }
}

// Fetches again for the current master row. Without one, the adapter is not called and the table
// ends up with no rows.
void TDAMemDataTable::FetchOwnRows() {
    TDARowStore rows(static_cast<size_t>(fields_.Count()));
    // Cleared before the fetch, so that after a failure the old rows no longer count as fetched
    // for a master key.
    rowsMasterKey_.reset();
    const auto key = MasterKey();
    // A detail without a master row has nothing to ask for.
    if (!master_ || key) {
        fetchedRows_.reset();
        // Makes SetFetchedRows set the rows aside although the table is open. The flag must be
        // cleared on failure too, or later rows would be set aside instead of shown.
        fetching_ = true;
        try {
            adapter_->FetchRows({FetchRequest()});
        } catch (...) {
            fetching_ = false;
            fetchedRows_.reset();
            throw;
        }
        fetching_ = false;
        if (fetchedRows_)
            rows = std::move(*fetchedRows_);
        fetchedRows_.reset();
        rowsMasterKey_ = key;
    }
    TakeRows(std::move(rows));
}

// The new generation invalidates existing bookmarks, and the link index described the old rows.
// The visible rows still refer to the old store too, so callers must rebuild or clear them
// afterwards.
void TDAMemDataTable::TakeRows(TDARowStore rows) {
    rows_ = std::move(rows);
    generation_ = NextGeneration();
    linkIndexValid_ = false;
}

void TDAMemDataTable::Open() {
    // Done even when the table is already open, so a repeated Open still brings the parameters up
    // to date.
    SyncParamsFromMaster();
    if (Active())
        return;
    ValidateLink();
    // Rows set aside earlier, such as those from a master's all-in-one fetch, are used before any
    // new fetch is considered.
    if (fetchedRows_) {
        TakeRows(std::move(*fetchedRows_));
        fetchedRows_.reset();
    } else if (FetchesOnItsOwn()) {
        std::vector<TDAFetchRequest> requests;
        std::vector<TDAMemDataTable*> included;
        // A detail whose master has no current row sends no request and opens empty.
        if (!master_ || MasterKey()) {
            requests.push_back(FetchRequest());
            if (masterOptions_ & moAllInOneFetch)
                CollectAllInOne(requests, included);
        }
        try {
            if (!requests.empty())
                adapter_->FetchRows(requests);
        } catch (...) {
            // The adapter may have served some tables before it failed. Their rows are dropped, or
            // a later Open would take them for a complete answer.
            for (const TDAFetchRequest& request : requests)
                request.Table->fetchedRows_.reset();
            throw;
        }
        for (TDAMemDataTable* detail : included) {
            // Keeps FetchesOnItsOwn false for this detail, since it now holds the rows for all
            // master rows. One that was given none gets an empty set, which its Open takes as the
            // answer.
            detail->allRowsFetched_ = true;
            if (!detail->fetchedRows_)
                detail->fetchedRows_.emplace(static_cast<size_t>(detail->fields_.Count()));
        }
        rowsMasterKey_ = master_ ? MasterKey() : std::nullopt;
        TDARowStore rows(static_cast<size_t>(fields_.Count()));
        if (fetchedRows_)
            rows = std::move(*fetchedRows_);
        fetchedRows_.reset();
        TakeRows(std::move(rows));
    } else {
        // With no rows set aside and no fetch possible, the table opens empty but with the right
        // number of fields.
        TakeRows(TDARowStore(static_cast<size_t>(fields_.Count())));
    }
    state_ = dsBrowse;
    lastMasterKey_ = MasterKey();
    RebuildVisibleRows();
    MoveCursorToFirst();
    NotifyControls(TDADataEvent::Opened);

    // Walks a copy, because observers called while a detail opens may change the links.
    const auto details = details_;
    for (TDAMemDataTable* detail : details) {
        // Cascading needs the option on both sides. Other details, and those already open, are
        // only told that their master changed.
        if ((masterOptions_ & moCascadeOpenClose) && (detail->detailOptions_ & dtCascadeOpenClose) && !detail->Active())
            detail->Open();
        else
            detail->MasterChanged(true);
    }
}

void TDAMemDataTable::Close() {
    // Comes before the state check, so closing a closed table also discards rows waiting for its
    // next Open.
    fetchedRows_.reset();
    if (!Active())
        return;
    buffer_.clear();
    state_ = dsInactive;
    TakeRows(TDARowStore(static_cast<size_t>(fields_.Count())));
    visible_.clear();
    cursor_ = -1;
    eof_ = true;
    // Lets the next Open fetch again, provided remote fetching is still on.
    allRowsFetched_ = false;
    rowsMasterKey_.reset();
    lastMasterKey_.reset();
    NotifyControls(TDADataEvent::Closed);

    // A cascading detail closes first, and then every detail is told of the change, whether it
    // closed or not.
    const auto details = details_;
    for (TDAMemDataTable* detail : details) {
        if ((masterOptions_ & moCascadeOpenClose) && (detail->detailOptions_ & dtCascadeOpenClose))
            detail->Close();
        detail->MasterChanged(true); // a closed detail still takes its parameter from the master
    }
}

// ---- Streaming

void TDAMemDataTable::SaveToFile(const std::string& fileName) const {
    if (!Active())
        throw EDAException(Format("Table %s is not open: there are no rows to save", DisplayName().c_str()));
    SaveTableFile(fileName, DisplayName(), fields_, rows_);
}

void TDAMemDataTable::LoadFromFile(const std::string& fileName) {
    if (state_ == dsEdit || state_ == dsInsert)
        throw EDAException(
            Format("Table %s has a row being edited: post or cancel it before loading", DisplayName().c_str()));
    // The checks run before the file is read and again in LoadRows, which can also be called
    // directly. LoadTableFile gets its result before anything in the table changes.
    ValidateLink();
    LoadRows(LoadTableFile(fileName, DisplayName(), fields_));
}

void TDAMemDataTable::LoadRows(TDARowStore rows) {
    if (state_ == dsEdit || state_ == dsInsert)
        throw EDAException(
            Format("Table %s has a row being edited: post or cancel it before loading", DisplayName().c_str()));
    if (rows.FieldCount() != static_cast<size_t>(fields_.Count()))
        throw EDAException(Format("Table %s: the rows loaded have %zu fields, the table %d", DisplayName().c_str(),
                                  rows.FieldCount(), fields_.Count()));
    ValidateLink();
    const bool wasActive = Active();
    // Nothing is changed above this line, so refused rows leave the table as it was. Close does
    // not turn remote fetching back on, so a later Open stays local until it is enabled again.
    remoteFetchEnabled_ = false;
    fetchedRows_.reset();
    state_ = dsBrowse;
    TakeRows(std::move(rows));
    // The loaded rows cover all master rows, so a move of the master selects among them instead of
    // fetching.
    allRowsFetched_ = true;
    rowsMasterKey_.reset();
    lastMasterKey_ = MasterKey();
    RebuildVisibleRows();
    MoveCursorToFirst();
    // Loading is no Open: details follow the new rows but are not opened.
    NotifyControls(wasActive ? TDADataEvent::DataSetChanged : TDADataEvent::Opened);
    NotifyDetails(true);
}

TDARowStore TDAMemDataTable::ReleaseRows() {
    if (state_ == dsEdit || state_ == dsInsert)
        throw EDAException(Format("Table %s has a row being edited: post or cancel it before releasing its rows",
                                  DisplayName().c_str()));
    // The rows are moved out first because Close discards what the table holds; the fresh empty
    // store replaces the moved-from one.
    TDARowStore rows = std::move(rows_);
    rows_ = TDARowStore(static_cast<size_t>(fields_.Count()));
    Close();
    return rows;
}

// ---- Observers

void TDAMemDataTable::EnableControls() {
    // An unmatched call is ignored, so the count stays at zero or above. After two
    // DisableControls, the first call goes from 2 to 1 silently and the second reaches 0 and
    // notifies.
    if (controlsDisabled_ == 0)
        return;
    if (--controlsDisabled_ == 0)
        NotifyControls(TDADataEvent::DataSetChanged);
}

void TDAMemDataTable::AddObserver(IDADataTableObserver* observer) {
    // Null and repeated observers are ignored, so one observer hears an event once.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TDAMemDataTable::RemoveObserver(IDADataTableObserver* observer) { std::erase(observers_, observer); }

void TDAMemDataTable::NotifyControls(TDADataEvent event) {
    if (controlsDisabled_ > 0)
        return;
    // An observer may add or remove observers while it hears the event.
    const auto observers = observers_;
    // Each observer is looked up again before its call, since an earlier one may have removed it
    // and it may no longer exist. One added meanwhile first hears the next event.
    for (IDADataTableObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->DataTableEvent(*this, event);
}

// ---- Business rules

void TDAMemDataTable::SetBusinessRulesID(const std::string& id) {
    if (id == rulesId_)
        return;
    // The new object is complete before the old one is freed, so an unknown id or a factory that
    // throws leaves the previous rules and id in force. An empty id leaves this null, which frees
    // the old rules below.
    std::unique_ptr<TDADataTableRules> rules;
    if (!id.empty()) {
        const TDADataTableRulesFactory* factory = FindDataTableRules(id);
        if (!factory)
            throw EDAInvalidRulesID(
                Format("Invalid business rules ID \"%s\" for table %s", id.c_str(), DisplayName().c_str()));
        rules = (*factory)(*this);
    }
    rules_ = std::move(rules);
    rulesId_ = id;
}

IDAUnknown* TDAMemDataTable::QueryInterface(const TGUID& iid) const {
    return rules_ ? rules_->QueryInterface(iid) : nullptr;
}

} // namespace torvane
