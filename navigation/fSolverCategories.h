#pragma once
// TSolverCategoriesFrame: the calculator tree of the "Problem Solvers" navigation group.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TSolverCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSolverCategoriesFrame(QWidget* owner = nullptr);
    ~TSolverCategoriesFrame() override;
};

} // namespace torvane
