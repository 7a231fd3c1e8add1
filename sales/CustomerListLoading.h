#pragma once
// The whole active customer list read off the window's thread into the desk's
// customer cache: started when a customer picker first opens, again on
// Refresh and when a letter is chosen after the cache's time-out (the cached
// rows show meanwhile). The read fills a cache of its own on a worker; its result is taken
// into the desk's cache on the window's thread, so the cache the windows read
// is never written by another thread. The same worker prepares the picker's
// rows of the large letters from the cache it read (Letters). One read at a
// time for the program; the pickers wait for Loaded (or Failed, after the
// error was reported once).
//
// A result is dropped when the desk's cache was replaced meanwhile (the lists
// freed, another session) or changed (a customer saved by this program while
// the package was being read, which the answer may lack): the read starts
// again for the cache as it is.
#include <QObject>

#include <cstdint>
#include <memory>

#include "app/kit/BackgroundWork.h"
#include "sales/PreparedCustomerLetters.h"

namespace torvane {

class TAccountingSession;

class TCustomerListLoader : public QObject {
    Q_OBJECT
public:
    // The program's loader, a child of the application object.
    static TCustomerListLoader& Instance();

    // Starts the read unless the desk's cache holds every customer, fresh,
    // or a read for it runs; nothing without an accounting session.
    void EnsureLoaded();
    // Starts a new read even when the cache holds every customer.
    void Reload();
    bool Loading() const { return work_.Busy(); }
    // The letters prepared with the list last taken in (each used only while
    // the cache's letter is unchanged: TPreparedCustomerLetters::Find).
    const TPreparedCustomerLetters& Letters() const { return letters_; }
    // Letters of at least this many customers are prepared with the list
    // (TPreparedCustomerLetters::kFewestCustomers unless set).
    void SetFewestPrepared(std::size_t fewest) { fewest_ = fewest; }

signals:
    // The desk's cache holds every customer.
    void Loaded();
    // The read failed; the error was reported.
    void Failed();

private:
    explicit TCustomerListLoader(QObject* parent);
    void Start(TAccountingSession& accounting);

    TBackgroundWork work_;
    // The cache the running read is for, and its changes when it started.
    std::uint64_t serial_ = 0;
    std::uint64_t changes_ = 0;
    TPreparedCustomerLetters letters_;
    std::size_t fewest_ = TPreparedCustomerLetters::kFewestCustomers;
};

} // namespace torvane
