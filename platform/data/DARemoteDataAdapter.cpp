/*
 * Fetches the rows of one or more tables in a single GetData call. Each TDAFetchRequest is encoded
 * as a table request; the reply is matched to the requests by position, checked for table name and
 * field layout, and decoded by TDARowCodec into temporary row stores. The tables take their rows
 * after the whole reply has decoded, so a reply that fails a check leaves the rows they hold as
 * they were. A master must stand before its details in the list, because a detail refers to it by
 * index.
 */
#include "platform/data/DARemoteDataAdapter.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARowCodec.h"
#include "platform/data/DataAbstract_Intf.h"

namespace torvane {

namespace {

std::unique_ptr<daTableRequest> EncodeRequest(const TDAFetchRequest& request,
                                              const std::map<const TDAMemDataTable*, int>& indexOf) {
    const TDAMemDataTable& table = *request.Table;
    auto encoded = std::make_unique<daTableRequest>();
    encoded->LogicalName = table.LogicalName();
    // -1 stands for no master in this request; a detail fetched together with its master gets the
    // master's position below.
    encoded->MasterIndex = -1;
    const bool allInOne = request.AllInOneMaster != nullptr;
    for (const TDAParam& param : request.Params) {
        // A detail fetched with its master follows every master row: the
        // parameter it takes from the current master row does not apply.
        if (allInOne && table.MasterMappingMode() == mmParams && SameTextAscii(param.Name, table.DetailFields()))
            continue;
        auto p = std::make_unique<daParam>();
        p->Name = param.Name;
        p->IsNull = param.IsNull();
        // A null parameter travels as the IsNull flag with 0 as its value.
        p->Value = param.Value.value_or(0);
        encoded->GetParams()->Add(std::move(p));
    }
    for (const auto& condition : {request.Where, request.MasterCondition}) {
        if (!condition)
            continue;
        auto c = std::make_unique<daCondition>();
        c->FieldName = condition->FieldName;
        c->Value = condition->Value;
        encoded->GetConditions()->Add(std::move(c));
    }
    if (allInOne) {
        // indexOf holds the tables encoded before this one, so a master listed after its detail is
        // refused just like an absent one.
        const auto master = indexOf.find(request.AllInOneMaster);
        if (master == indexOf.end())
            throw EDAException(
                Format("Table %s is fetched with a master that is not in the request", table.DisplayName().c_str()));
        encoded->MasterIndex = master->second;
        encoded->MasterField = table.MasterFields();
        encoded->DetailField = table.DetailFields();
    }
    return encoded;
}

// The reply's fields must be the table's encoded fields, in order.
void CheckDeltaFields(const TDAMemDataTable& table, const TDARowCodec& codec, daTableData& data) {
    // The codec is built from the client's own field definitions, so a difference in count, order,
    // type, size or name has to be caught before the rows are read. With unequal counts the loop
    // is skipped, which keeps the index into streamed in range.
    const auto& streamed = codec.StreamedFields();
    daFieldArray& fields = *data.GetFields();
    bool same = fields.Count() == static_cast<int>(streamed.size());
    for (int i = 0; same && i < fields.Count(); ++i) {
        const TDAFieldDef& own = table.FieldDefs()[streamed[static_cast<size_t>(i)]];
        const daField& sent = *fields.GetItems(i);
        same = sent.DataType == own.DataType && sent.Size == own.Size && SameTextAscii(sent.Name, own.Name);
    }
    if (!same)
        throw EDAException(
            Format("The server sent table %s with other fields than the client's", table.DisplayName().c_str()));
}

} // namespace

TDARemoteDataAdapter::TDARemoteDataAdapter(std::string serviceName, IROMessage message, IROTransportChannel channel)
    : serviceName_(std::move(serviceName)), message_(std::move(message)), channel_(std::move(channel)) {
    DataAbstract_Intf::Register();
}

void TDARemoteDataAdapter::FetchRows(const std::vector<TDAFetchRequest>& requests) {
    if (requests.empty())
        return;
    if (OnBeforeGetDataCall)
        OnBeforeGetDataCall();
    if (!message_ || !channel_)
        throw EDAException(Format("The data adapter of %s has no message or channel", serviceName_.c_str()));

    std::map<const TDAMemDataTable*, int> indexOf;
    daTableRequestArray tables;
    for (const TDAFetchRequest& request : requests) {
        tables.Add(EncodeRequest(request, indexOf));
        // Recorded after encoding. With a master first and its detail second, the detail finds 0
        // here and sends it as MasterIndex.
        indexOf[request.Table] = tables.Count() - 1;
    }

    TdaDataService_Proxy proxy(message_, channel_);
    proxy.SetInterfaceName(serviceName_);
    std::unique_ptr<daTableDataArray> data;
    proxy.GetData(&tables, data);

    // The loop below pairs results with requests by index, so the counts must agree first.
    if (!data || data->Count() != static_cast<int>(requests.size()))
        throw EDAException(
            Format("The server's answer of %s does not hold one result per table requested", serviceName_.c_str()));
    // Decode everything before any table takes its rows.
    std::vector<TDARowStore> decoded;
    decoded.reserve(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        TDAMemDataTable& table = *requests[i].Table;
        daTableData& tableData = *data->GetItems(static_cast<int>(i));
        if (!SameTextAscii(tableData.LogicalName, table.LogicalName()))
            throw EDAException(Format("The server answered table %s in place of %s", tableData.LogicalName.c_str(),
                                      table.LogicalName().c_str()));
        const TDARowCodec codec(table.FieldDefs());
        CheckDeltaFields(table, codec, tableData);
        TROBinaryMemoryStream& rows = *tableData.GetRows();
        rows.SetPosition(0);
        decoded.push_back(codec.ReadRows(rows));
        // Bytes left over mean that the reply and the client's layout disagree, even though the
        // rows themselves could be decoded.
        if (rows.Remaining() != 0)
            throw EDAException(
                Format("The server's rows of table %s go on after the last row", table.DisplayName().c_str()));
    }
    for (size_t i = 0; i < requests.size(); ++i)
        requests[i].Table->SetFetchedRows(std::move(decoded[i]));
}

// Loads the tables in one fetch and then opens them. If the fetch fails, tables that are not
// active are closed, active ones are left alone, and the exception goes on to the caller. Opening
// waits until the fetch has given each table its rows.
void TDARemoteDataAdapter::Fill(const std::vector<TDAMemDataTable*>& tables) {
    std::vector<TDAFetchRequest> requests;
    for (TDAMemDataTable* table : tables)
        requests.push_back(table->FetchRequest());
    try {
        FetchRows(requests);
    } catch (...) {
        for (TDAMemDataTable* table : tables)
            if (!table->Active())
                table->Close(); // drops rows handed in before the failure
        throw;
    }
    for (TDAMemDataTable* table : tables)
        table->Open();
}

} // namespace torvane
