#pragma once
// TTabularInfoFrame: the "Tabular" sheet of the vehicle information page:
// one small grid per group of the current horizontal category.
#include "app/shell/fBase.h"
#include "app/shell/fMainCommands.h"

namespace torvane {

class TTabularInfoFrame : public TBasePage, public ITabularInfoFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTabularInfoFrame(QWidget* owner = nullptr);
    ~TTabularInfoFrame() override;

    // Builds the group frames of the content data module's current
    // horizontal category.
    void LoadGroups();
    void RefitGroups() override;
};

} // namespace torvane
