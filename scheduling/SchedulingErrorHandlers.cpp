// The kit errors that the main window answers with a dialog of its own
// instead of the error report.
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "sales/core/ibqErrors.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"

namespace torvane {

void TSchedulingData::RegisterExceptionHandlers() {
    struct TKitErrorDialog {
        TQBStatusCode code;
        int message;
        std::function<bool()> applies;
    };
    // 606 asks for User Account Control, which this platform does not have:
    // such an error goes to the report with its code and text.
    const TKitErrorDialog dialogs[] = {
        {qb_codes::kWrongCompanyFile, WM_WRONGCOMPANYFILE, {}},
        {qb_codes::kUnattendedLoginFailed, WM_AUTOLOGINFAILED, [this] { return IsQuickBooksInstalled(); }},
        {qb_codes::kRecordInUse, WM_ITEMINUSE, {}},
    };
    for (const TKitErrorDialog& dialog : dialogs)
        exceptionHandlers_.push_back(AddExceptionHandler([this, dialog](const std::exception& error, bool& handled) {
            // The command line is read after the module is made: the switch
            // is asked when an error comes.
            if (AppHasSwitch(kSwitchDebug))
                return;
            const auto* kitError = dynamic_cast<const EIBizQB*>(&error);
            if (!kitError || kitError->Code() != dialog.code)
                return;
            if (dialog.applies && !dialog.applies())
                return;
            handled = true;
            if (TMainWindowServices* window = AppMainWindow(); window && window->PostMessage)
                window->PostMessage(static_cast<std::uint32_t>(dialog.message));
        }));
}

} // namespace torvane
