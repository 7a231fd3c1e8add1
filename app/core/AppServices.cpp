#include "AppServices.h"

#include "app/core/dmApplication.h"

namespace torvane {

TkbxSettings* AppSettings() { return ApplicationData ? ApplicationData->GetSettings() : nullptr; }

ThvSessionManager* AppSessionManager() { return ApplicationData ? ApplicationData->GetSessionManager() : nullptr; }

ThvMessageDispatcher* AppMessageDispatcher() {
    return ApplicationData ? ApplicationData->GetMessageDispatcher() : nullptr;
}

TPrintSystem* AppPrintSystem() { return ApplicationData ? ApplicationData->GetPrintSystem() : nullptr; }

TGridServices* AppGridServices() { return ApplicationData ? ApplicationData->GetGridServices() : nullptr; }

void LogAppMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds) {
    if (ApplicationData)
        ApplicationData->LogMethodCall(name, size, milliseconds);
}

} // namespace torvane
