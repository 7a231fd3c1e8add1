#pragma once
// TInstallCategoriesFrame: the custom-install category tree of the "Custom Installs" navigation group.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TInstallCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInstallCategoriesFrame(QWidget* owner = nullptr);
    ~TInstallCategoriesFrame() override;
};

} // namespace torvane
