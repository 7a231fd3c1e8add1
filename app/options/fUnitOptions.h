#pragma once
// TUnitOptionsFrame: the measurement units page: imperial or metric units for
// the vehicle measurements (setting "Metric").
#include "app/options/fOptionsBase.h"

class QRadioButton;

namespace torvane {

class TUnitOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TUnitOptionsFrame(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;
    void LoadOptions();

    TOptionsFlowPanel* UnitsPanel() const { return UnitsPanel_; }
    QRadioButton* ImperialRadioButton() const { return ImperialRadioButton_; }
    QRadioButton* MetricRadioButton() const { return MetricRadioButton_; }

private:
    TOptionsFlowPanel* UnitsPanel_;
    QRadioButton* ImperialRadioButton_;
    QRadioButton* MetricRadioButton_;
};

inline constexpr int kUnitOptionsHelpContext = 33;

} // namespace torvane
