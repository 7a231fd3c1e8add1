#pragma once
// The application data module's shared services, for code that needs one of
// them and nothing else of the module (TApplicationData, dmApplication.h).
// Each answers null, or does nothing, outside the module's lifetime.
#include <cstdint>
#include <string>

namespace torvane {

class TGridServices;
class TPrintSystem;
class TkbxSettings;
class ThvMessageDispatcher;
class ThvSessionManager;

TkbxSettings* AppSettings();
ThvSessionManager* AppSessionManager();
ThvMessageDispatcher* AppMessageDispatcher();
TPrintSystem* AppPrintSystem();
TGridServices* AppGridServices();
// One row at the top of the main window's method-call log.
void LogAppMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds);

} // namespace torvane
