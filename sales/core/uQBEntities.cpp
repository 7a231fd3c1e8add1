/*
 * Holds what the cached lists and entities share: a clock, the reading of booleans, the common
 * entity fields and the time-out of a list. A list is fresh from SetFresh(true) until its time-out
 * has passed on the clock it was given, which lets a caller supply its own time.
 */
#include "uQBEntities.h"

#include <chrono>
#include <cstdlib>

#include "sales/core/QBValues.h"
#include "sales/core/ibqQBObject.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
class TSteadyClock : public IQBClock {
public:
    // Only differences between two readings mean anything; a steady clock is not moved by changes
    // to the system time.
    std::int64_t NowMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
} // namespace

const IQBClock& QBSteadyClock() {
    static const TSteadyClock clock;
    return clock;
}

bool QBTextToBool(const std::string& text) {
    if (const std::optional<bool> value = ParseQBBool(text))
        return *value;
    const std::string trimmed = Trim(text);
    // A text ParseQBBool does not know may still be a number: "2" is true, "0.0" false. Blanks
    // around it are refused, though strtod would skip leading ones.
    if (!trimmed.empty() && trimmed == text) {
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size())
            return number != 0;
    }
    throw EConvertError(Format("'%s' is not a valid boolean value", text.c_str()));
}

void TQBEntity::LoadFromObject(const TibqQBObject& Source) {
    SetListID(Source.GetProperty("ListID"));
    SetTimeCreated(ISOToDateTime(Source.GetProperty("TimeCreated")));
    SetTimeModified(ISOToDateTime(Source.GetProperty("TimeModified")));
    SetIsActive(QBTextToBool(Source.GetProperty("IsActive")));
}

TQBTimedList::TQBTimedList(const IQBClock& clock) : clock_(&clock) {}

bool TQBTimedList::IsFresh() const { return running_ && clock_->NowMilliseconds() - started_ < timeOut_; }

void TQBTimedList::SetFresh(bool Value) {
    if (!Value) {
        running_ = false;
    } else if (!IsFresh()) {
        running_ = true;
        started_ = clock_->NowMilliseconds();
    }
}

void TQBTimedList::SetTimeOut(std::int32_t Milliseconds) {
    if (Milliseconds == timeOut_)
        return;
    // Asked under the old length: a period of 1000 begun 1500 ago would otherwise revive under
    // 5000.
    const bool fresh = IsFresh();
    timeOut_ = Milliseconds;
    // An expired period stays over, whatever the new length.
    running_ = fresh;
    started_ = clock_->NowMilliseconds();
}

void TQBTimedList::TimerExpired() { running_ = false; }

} // namespace torvane
