/*
 * Brings the accounting session's item list up to date without blocking the window. EnsureLoaded
 * decides whether a read is needed, Start hands it to the worker, and the completion handler puts
 * the items into the session's list, keeps the prepared picker rows and emits Loaded. The list
 * pointer remembered at the start ties these steps together: it shows whether a running read still
 * serves the current list and whether a finished one may be taken in.
 */
#include "sales/InventoryItemLoading.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/fInventorySelect.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

// The worker's list with the connection it was read through, and the
// picker's rows of it.
struct TReadItems {
    // The list is given a raw pointer to this connection. Members are destroyed in reverse order,
    // so declaring the connection first lets it go after the list.
    std::shared_ptr<TQBConnection> Connection;
    std::shared_ptr<TQBInventoryItemList> Items;
    TPreparedPickerRows Rows;
};

} // namespace

TInventoryItemLoader::TInventoryItemLoader(QObject* parent)
    : QObject(parent), readsByThread_(std::make_shared<std::map<std::thread::id, int>>()),
      readsLock_(std::make_shared<std::mutex>()) {
    setObjectName(QStringLiteral("InventoryItemLoader"));
}

TInventoryItemLoader& TInventoryItemLoader::Instance() {
    // The pointer turns null when the application object deletes its child, so a later call builds
    // a new loader instead of using a dangling one.
    static QPointer<TInventoryItemLoader> loader;
    if (!loader)
        loader = new TInventoryItemLoader(QCoreApplication::instance());
    return *loader;
}

std::map<std::thread::id, int> TInventoryItemLoader::ReadsByThread() const {
    const std::lock_guard<std::mutex> hold(*readsLock_);
    return *readsByThread_;
}

void TInventoryItemLoader::EnsureLoaded() {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const TQBInventoryItemList* items = accounting->GetInventoryItems();
    // A running read counts only for this same list; once the session hands out another one, a new
    // read starts.
    if (items->IsFresh() || (Loading() && target_ == items))
        return;
    Start(*accounting);
}

// Pointers are compared, not contents: after three items were taken in, a list with two items, or
// with another object in one slot, gives nothing.
std::optional<TPreparedPickerRows> TInventoryItemLoader::ItemRowsOf(const TQBInventoryItemList& items) const {
    // A read since gives the list items of its own.
    if (&items != target_ || !rows_.Rows || static_cast<std::size_t>(items.GetCount()) != takenItems_.size())
        return std::nullopt;
    for (std::int32_t at = 0; at < items.GetCount(); ++at)
        if (items.GetItem(at) != takenItems_[static_cast<std::size_t>(at)])
            return std::nullopt;
    return rows_;
}

void TInventoryItemLoader::Start(TAccountingSession& accounting) {
    TReadItems read;
    try {
        // The session's copy for workers: the worker probes the versions.
        read.Connection = std::make_shared<TQBConnection>(accounting.ConnectionForWorker());
    } catch (...) {
        work_.Cancel();
        HandleException(std::current_exception());
        emit Failed();
        return;
    }
    target_ = accounting.GetInventoryItems();
    const auto started = std::chrono::steady_clock::now();
    // The counters and their lock are captured as shared pointers, so a worker still running after
    // the loader is gone can use them.
    const auto work = [read, reads = readsByThread_, lock = readsLock_]() mutable {
        {
            const std::lock_guard<std::mutex> hold(*lock);
            ++(*reads)[std::this_thread::get_id()];
        }
        read.Items = std::make_shared<TQBInventoryItemList>();
        read.Items->SetConnection(read.Connection.get());
        read.Items->Read(false);
        read.Rows = TInventorySelectPage::PrepareItemRows(*read.Items);
        return read;
    };
    work_.Start(
        work,
        [this, started](const TReadItems& read) {
            TAccountingSession* accounting = DeskAccounting();
            if (!accounting)
                return;
            TQBInventoryItemList* items = accounting->GetInventoryItems();
            if (items != target_) {
                Start(*accounting);
                return;
            }
            items->TakeItems(*read.Items);
            ReleasePickerRowsOnWorker(std::exchange(rows_, read.Rows));
            // Recorded after TakeItems, so these are the pointers the session's list now holds and
            // ItemRowsOf can check against.
            takenItems_.clear();
            for (std::int32_t at = 0; at < items->GetCount(); ++at)
                takenItems_.push_back(items->GetItem(at));
            std::string base;
            GetExeBaseName(base);
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            // The log keeps the name the fill always had.
            LogAppMethodCall(base + ":SchedulingData.PopulateInventoryItems", 0,
                             static_cast<std::int32_t>(elapsed.count()));
            emit Loaded();
        },
        [this](std::exception_ptr error) {
            HandleException(error);
            emit Failed();
        });
}

} // namespace torvane
