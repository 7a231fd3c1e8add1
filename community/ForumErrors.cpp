/*
 * Recognises two remoting faults by the class name they carry, not by their C++ type, and reports
 * each with its lock hint as the summary and the fault's own message and class name as the
 * details.
 */
#include "community/ForumErrors.h"

#include "community/core/ForumRights.h"
#include "platform/remoting/ROException.h"

namespace torvane {

std::optional<TErrorReport> DescribeForumError(const std::exception& error) {
    const auto* fault = dynamic_cast<const EROException*>(&error);
    if (!fault)
        return std::nullopt;
    const char* summary = nullptr;
    if (fault->ClassName() == "hvForumLocked")
        summary = kForumLockedHint;
    else if (fault->ClassName() == "hvTopicLocked")
        summary = kTopicLockedHint;
    if (!summary)
        return std::nullopt;
    return TErrorReport{summary, "Your text stays in the editor.", fault->Message() + "\n(" + fault->ClassName() + ")"};
}

} // namespace torvane
