#pragma once
// The session's item list read off the window's thread: started when an item
// drop-down opens on a list that is not fresh. The read fills a list of its
// own on a worker, with the item picker's rows; its items are taken into the session's list on the window's
// thread, so the list the windows read is never written by another thread. One
// read at a time for the program; the drop-downs wait for Loaded (or Failed,
// after the error was reported once).
//
// A result is dropped when the session's list is no longer the one the read
// was started for (the lists freed, another session): the read starts again.
#include <QObject>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "sales/PickerLayout.h"

namespace torvane {

class TAccountingSession;
class TQBInventoryItem;
class TQBInventoryItemList;

class TInventoryItemLoader : public QObject {
    Q_OBJECT
public:
    // The program's loader, a child of the application object.
    static TInventoryItemLoader& Instance();

    // Starts the read unless the session's list is fresh or a read for it
    // runs; nothing without an accounting session.
    void EnsureLoaded();
    bool Loading() const { return work_.Busy(); }
    // The item picker's rows, prepared by the same worker from the list last
    // taken in (the drop-downs waiting for Loaded fill from them).
    const TPreparedPickerRows& ItemRows() const { return rows_; }
    // The same rows while the list still holds the items taken in (not read
    // again since), so that another picker fills from them; else nothing.
    std::optional<TPreparedPickerRows> ItemRowsOf(const TQBInventoryItemList& items) const;

    // How many reads each thread made (tests).
    std::map<std::thread::id, int> ReadsByThread() const;

signals:
    // The session's list holds the package's items, fresh.
    void Loaded();
    // The read failed; the error was reported.
    void Failed();

private:
    explicit TInventoryItemLoader(QObject* parent);
    void Start(TAccountingSession& accounting);

    TBackgroundWork work_;
    // The session list the running read is for.
    const TQBInventoryItemList* target_ = nullptr;
    TPreparedPickerRows rows_;
    // The items of the session list the rows were prepared from.
    std::vector<const TQBInventoryItem*> takenItems_;
    std::shared_ptr<std::map<std::thread::id, int>> readsByThread_;
    std::shared_ptr<std::mutex> readsLock_;
};

} // namespace torvane
