#pragma once
// TDARemoteDataAdapter: fills tables from one data service of the server
// ("hvStructureDAServices", ...) over a channel and message it shares with
// others. Every fetch is one GetData request (docs/wire.md, "Data
// services"): an all-in-one master brings its included details, and a Fill
// of several tables asks for all of them, in that one request. The rows of
// each table must come back with the table's own fields; anything else
// raises EDAException and no table takes any row. There is no reconcile
// dialog: the adapter sends no updates.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/DADataAdapter.h"
#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

class TDAMemDataTable;

class TDARemoteDataAdapter : public IDADataAdapter {
public:
    TDARemoteDataAdapter(std::string serviceName, IROMessage message, IROTransportChannel channel);

    const std::string& ServiceName() const { return serviceName_; }
    const IROMessage& Message() const { return message_; }
    const IROTransportChannel& Channel() const { return channel_; }
    void SetChannel(IROTransportChannel channel) { channel_ = std::move(channel); }

    // Fired before every data request is built (a handler may set the
    // channel's target and the message's client id), and before an update
    // request, which this adapter does not send.
    std::function<void()> OnBeforeGetDataCall;
    std::function<void()> OnBeforeUpdateDataCall;

    // Fetches the rows of every table in one request, then opens each table
    // on its rows (an open table shows them at once). A failure opens none.
    void Fill(const std::vector<TDAMemDataTable*>& tables);

    void FetchRows(const std::vector<TDAFetchRequest>& requests) override;

private:
    std::string serviceName_;
    IROMessage message_;
    IROTransportChannel channel_;
};

} // namespace torvane
