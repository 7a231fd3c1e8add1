#pragma once
// The two-way crossover calculators of the first to fourth order. All share
// the input section (tweeter and woofer impedance, crossover frequency);
// each alignment section lists, row by row, an inductor in "mHy" and a
// capacitor in "µfd". The second- and fourth-order frames recompute on a key
// release in the tweeter input only; their frequency and woofer inputs
// recompute when they post a value.
#include <QString>
#include <vector>

#include "solvers/fSolverBase.h"

class QLineEdit;

namespace torvane {

class TTwoWayCrossoverSolver : public TSolverBase {
    Q_OBJECT
public:
    TSolverSpinEdit* TweeterSpinEdit() const { return FTweeter; }
    TSolverSpinEdit* FrequencySpinEdit() const { return FFrequency; }
    TSolverSpinEdit* WooferSpinEdit() const { return FWoofer; }

protected:
    explicit TTwoWayCrossoverSolver(QWidget* owner);

    // The output boxes of one alignment section, by row.
    struct TPartBoxes {
        std::vector<QLineEdit*> L;
        std::vector<QLineEdit*> C;
    };
    // An alignment section of Rows rows. The boxes are named by row ("L1Edit")
    // or, with a section number, by row and section ("L11Edit").
    TPartBoxes AddAlignmentSection(const QString& name, const QString& caption, int rows, int sectionNumber = 0,
                                   TSectionCollapse collapse = TSectionCollapse::Arrange);
    // Binds the value change of every input and the key release of the
    // given inputs.
    void BindInputs(const std::vector<TSolverSpinEdit*>& keyUpInputs, std::function<void(QObject*)> keyUp,
                    std::function<void(QObject*)> valueChanged);
    // One section of Rows rows per alignment, numbered from 1 in their
    // order; the sections from ShowHideFrom on only show or hide.
    template <class TAlignments>
    std::vector<TPartBoxes> AddAlignmentSections(const TAlignments& alignments, int rows, std::size_t showHideFrom);
    // Solves every alignment with the inputs' values and shows the parts in
    // the alignment's section.
    template <class TAlignments, class TSolve>
    void ShowAlignments(const TAlignments& alignments, const TSolve& solve, const std::vector<TPartBoxes>& sections);
    // Shows a section's capacitors and inductors, row by row.
    template <class TParts> static void ShowParts(const TPartBoxes& boxes, const TParts& parts);

private:
    TSolverSpinEdit* FTweeter = nullptr;
    TSolverSpinEdit* FFrequency = nullptr;
    TSolverSpinEdit* FWoofer = nullptr;
};

class TTwoWayFirstOrderSolver : public TTwoWayCrossoverSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTwoWayFirstOrderSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void TweeterSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TPartBoxes FParts;
};

class TTwoWaySecondOrderSolver : public TTwoWayCrossoverSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTwoWaySecondOrderSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void ImpedanceSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    std::vector<TPartBoxes> FSections;
};

class TTwoWayThirdOrderSolver : public TTwoWayCrossoverSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTwoWayThirdOrderSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void ImpedanceSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TPartBoxes FParts;
};

class TTwoWayFourthOrderSolver : public TTwoWayCrossoverSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTwoWayFourthOrderSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void ImpedanceSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    std::vector<TPartBoxes> FSections;
};

} // namespace torvane
