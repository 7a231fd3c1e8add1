#pragma once
// A user interface for the application data module that shows nothing and
// records what it was asked to show: messages and desktop alerts.
#include <string>
#include <vector>

#include "app/core/ApplicationUi.h"

namespace torvane::test {

class TRecordingUi : public IApplicationUi {
public:
    struct TAlert {
        int Index = 0;
        std::string Caption;
        std::string Text;
    };

    void ShowMessage(const std::string& text, TUiMessageKind /*kind*/) override { Messages.push_back(text); }
    void ShowDesktopAlert(int index, const std::string& caption, const std::string& text) override {
        Alerts.push_back({index, caption, text});
    }

    std::vector<std::string> Messages;
    std::vector<TAlert> Alerts;
};

} // namespace torvane::test
