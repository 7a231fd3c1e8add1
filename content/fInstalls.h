#pragma once
// TInstallsPage: the "Custom Installs" page of the custom-install projects.
#include "app/shell/fBase.h"

namespace torvane {

class TInstallsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInstallsPage(QWidget* owner = nullptr);
    ~TInstallsPage() override;
};

} // namespace torvane
