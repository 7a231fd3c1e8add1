#pragma once
// TAmountEdit: an amount of money that may be left empty (no bound).
#include <QLineEdit>
#include <optional>

namespace torvane {

class TAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);
    // Empty: no value.
    std::optional<double> Value() const;
    void SetValue(const std::optional<double>& value);
};

} // namespace torvane
