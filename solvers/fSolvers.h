#pragma once
// TSolversPage: the "Problem Solvers" page that hosts the calculators.
#include "app/shell/fBase.h"

namespace torvane {

class TSolversPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSolversPage(QWidget* owner = nullptr);
    ~TSolversPage() override;
};

} // namespace torvane
