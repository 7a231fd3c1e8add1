#include "fPaymentSelect.h"

namespace torvane {

TPaymentSelectFrame::TPaymentSelectFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {}

TPaymentSelectFrame::~TPaymentSelectFrame() = default;

} // namespace torvane
