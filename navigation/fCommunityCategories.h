#pragma once
// TCommunityCategoriesFrame: the forum category tree of the "Community" navigation group.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TCommunityCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCommunityCategoriesFrame(QWidget* owner = nullptr);
    ~TCommunityCategoriesFrame() override;
};

} // namespace torvane
