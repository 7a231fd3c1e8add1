#pragma once
// The "Date" group of a report's settings dialog: three choices of span, each
// with its explanation below it, and the From and To editors of the last
// (custom) span on one row. Only the chosen span's explanation is enabled,
// and the editors only for the custom span.
#include <array>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace torvane {

struct TReportDateGroup {
    QGroupBox* Box = nullptr;
    QGridLayout* Layout = nullptr;
    std::array<QRadioButton*, 3> Choices{};
    std::array<QLabel*, 3> Explanations{};
    QLabel* FromLabel = nullptr;
    QLabel* ToLabel = nullptr;
    QWidget* FromEdit = nullptr;
    QWidget* ToEdit = nullptr;

    // Checks the choice of that index (2: custom) and enables what goes
    // with it.
    void ShowChoice(int chosen) const;
};

// The object names of the choices and their explanations, in order.
struct TReportDateNames {
    std::array<const char*, 3> Choices;
    std::array<const char*, 3> Explanations;
};

// The group in parent; makeEdit makes each date editor (named "FromEdit"
// and "ToEdit") inside the group's box. The custom choice is captioned
// "Custom date span"; the callers write the other captions.
using TDateEditMaker = std::function<QWidget*(QWidget* box, const char* name)>;
TReportDateGroup CreateReportDateGroup(QWidget* parent, const TReportDateNames& names, const TDateEditMaker& makeEdit);

} // namespace torvane
