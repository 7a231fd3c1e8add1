#pragma once
// TSolverSpinEdit: a calculator input. It holds a floating-point value,
// posts every change while the user types (keyboard tracking), steps by its
// increment on the arrows and by its large increment on Page Up and Page
// Down, has a minimum and no maximum. Any text may be typed: a text that is
// not a number in range posts nothing, and on leaving the edit the last
// posted value comes back. Value() is the number the text shows, so a
// focused input reports what the user sees while typing.
#include <QDoubleSpinBox>
#include <string>

namespace torvane {

class TSolverSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    // The common settings: increment 0.5, large increment 1, minimum 0.01.
    explicit TSolverSpinEdit(QWidget* parent = nullptr);

    double LargeIncrement() const { return largeIncrement_; }
    void SetLargeIncrement(double increment) { largeIncrement_ = increment; }

    // The number the text shows; the last posted value when the text is
    // not a number.
    double Value() const;
    // The number the text shows as kept text; empty when the text is not a
    // number.
    std::string ValueText() const;
    // The text as shown.
    QString DisplayText() const;

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string DecimalSeparator() const;

    double largeIncrement_ = 1.0;
};

} // namespace torvane
