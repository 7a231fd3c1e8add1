#include "SalesWindowSupport.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"
#include "scheduling/core/SalesAccounting.h"

namespace torvane {

TkbxSettings* ApplicationSettings() { return AppSettings(); }

ISalesAccounting& RequiredAccounting() {
    ISalesAccounting* door = SalesAccounting();
    if (!door)
        throw Exception("The accounting package is not available.");
    return *door;
}

} // namespace torvane
