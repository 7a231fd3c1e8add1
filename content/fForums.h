#pragma once
// TForumsPage: the "Community Forums" page.
#include "app/shell/fBase.h"

namespace torvane {

class TForumsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TForumsPage(QWidget* owner = nullptr);
    ~TForumsPage() override;
};

} // namespace torvane
