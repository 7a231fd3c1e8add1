#include "hvCustomTopicList.h"

#include "remote/common/hvCommon_Intf.h"

namespace torvane {

void ThvCustomTopicList::LoadFromArray(const hvForumTopicArray* topics) {
    count_ = topics == nullptr ? 0 : topics->GetCount();
}

} // namespace torvane
