#pragma once
// The bases of the accounting lists: one entry with the header fields every
// qbXML list entry carries, a list that is fresh for a time-out after each
// fill, and a reference to a parent entry.
//
// Freshness is measured on a monotonic clock the list is given (tests give
// one they move by hand), never on the wall clock.
#include <cstdint>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

class TibqQBObject;

class IQBClock {
public:
    virtual ~IQBClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual std::int64_t NowMilliseconds() const = 0;
};

// The process's steady clock.
const IQBClock& QBSteadyClock();

// "true" or "false" in any letter case, or a number (true when not zero);
// raises EConvertError for any other text, the empty text included.
bool QBTextToBool(const std::string& text);

class TQBEntity {
public:
    virtual ~TQBEntity() = default;

    // Reads "ListID", "TimeCreated", "TimeModified" and "IsActive" from the
    // generic object's aggregate. Raises EConvertError for a time or
    // Boolean text that cannot be read.
    virtual void LoadFromObject(const TibqQBObject& Source);

    bool IsActive = false;
    std::string ListID;
    TDateTime TimeCreated = 0;
    TDateTime TimeModified = 0;

    void SetIsActive(bool value) { IsActive = value; }
    void SetListID(const std::string& value) { ListID = value; }
    void SetTimeCreated(TDateTime value) { TimeCreated = value; }
    void SetTimeModified(TDateTime value) { TimeModified = value; }
};

class TQBTimedList {
public:
    static constexpr std::int32_t kDefaultTimeOut = 300000;

    explicit TQBTimedList(const IQBClock& clock = QBSteadyClock());
    virtual ~TQBTimedList() = default;

    // True while a freshness period runs: from SetFresh(true) until the
    // time-out has passed.
    bool IsFresh() const;
    // true starts a freshness period unless one runs (it is not extended);
    // false ends it.
    void SetFresh(bool Value);
    // A different time-out on a fresh list starts its period anew with the
    // new length; the same value changes nothing.
    void SetTimeOut(std::int32_t Milliseconds);
    std::int32_t TimeOut() const { return timeOut_; }
    // The end of a freshness period: the list is stale.
    void TimerExpired();

private:
    const IQBClock* clock_;
    std::int32_t timeOut_ = kDefaultTimeOut;
    bool running_ = false;
    std::int64_t started_ = 0;
};

class TQBParentRef {
public:
    std::string ListID;
    std::string FullName;
    void SetListID(const std::string& value) { ListID = value; }
    void SetFullName(const std::string& value) { FullName = value; }
};

} // namespace torvane
