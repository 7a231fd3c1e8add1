/*
 * Reads the whole customer list on a worker and takes the result into the desk's cache back on the
 * window's thread. Start notes the cache's serial and change count, hands the worker its own copy
 * of the source, and compares both counters when the result comes in. A mismatch starts another
 * read, a match fills the cache and the prepared letters and then emits Loaded.
 */
#include "sales/CustomerListLoading.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

#include "sales/core/AccountingSession.h"
#include "sales/core/CustomerListRead.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "scheduling/DeskAccounting.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

// What the worker hands over: the list read and its large letters prepared.
struct TReadCustomers {
    std::shared_ptr<TQBCustomerCacheList> Cache;
    std::shared_ptr<TPreparedCustomerLetters> Letters;
};

} // namespace

TCustomerListLoader::TCustomerListLoader(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("CustomerListLoader"));
}

TCustomerListLoader& TCustomerListLoader::Instance() {
    // The application object deletes the loader as its child; the QPointer then turns null instead
    // of dangling.
    static QPointer<TCustomerListLoader> loader;
    if (!loader)
        loader = new TCustomerListLoader(QCoreApplication::instance());
    return *loader;
}

void TCustomerListLoader::EnsureLoaded() {
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        return;
    const TQBCustomerCacheList& cache = *accounting->GetCustomerCache();
    // A running read counts only when it is for this very cache: with serial_ 4 and the cache now
    // at 5, a new read starts at once.
    if ((cache.HoldsEveryCustomer() && !cache.EveryCustomerStale()) || (Loading() && serial_ == cache.Serial()))
        return;
    Start(*accounting);
}

void TCustomerListLoader::Reload() {
    if (TAccountingSession* accounting = DeskAccounting())
        Start(*accounting);
}

void TCustomerListLoader::Start(TAccountingSession& accounting) {
    TQBCustomerCacheList& cache = *accounting.GetCustomerCache();
    TCustomerListSource source;
    try {
        // The session's connection: the versions are probed here when the
        // session does not know them yet.
        source = TCustomerListSource::Of(accounting.GetQBConnection());
    } catch (...) {
        work_.Cancel();
        HandleException(std::current_exception());
        emit Failed();
        return;
    }
    // Both counters are taken before the worker starts, so a change made at any moment during the
    // read shows up in the comparison.
    serial_ = cache.Serial();
    changes_ = cache.Changes();
    // Source and threshold are captured by value, so the worker touches no member of the loader.
    const auto read = [source, fewest = fewest_](const std::stop_token& stop) {
        std::shared_ptr<TQBCustomerCacheList> cache = ReadEveryCustomer(source, stop);
        auto letters =
            std::make_shared<TPreparedCustomerLetters>(TPreparedCustomerLetters::Prepare(*cache, fewest, stop));
        return TReadCustomers{std::move(cache), std::move(letters)};
    };
    work_.Start(
        read,
        [this](const TReadCustomers& read) {
            // The session is looked up again because the one passed to Start may be gone by the
            // time the result arrives.
            TAccountingSession* accounting = DeskAccounting();
            if (!accounting)
                return;
            TQBCustomerCacheList& cache = *accounting->GetCustomerCache();
            if (cache.Serial() != serial_ || cache.Changes() != changes_) {
                Start(*accounting);
                return;
            }
            cache.TakeFrom(*read.Cache);
            // The letters must be in place before Loaded, since a slot may call Letters() at once.
            letters_ = std::move(*read.Letters);
            emit Loaded();
        },
        [this](std::exception_ptr error) {
            HandleException(error);
            emit Failed();
        });
}

} // namespace torvane
