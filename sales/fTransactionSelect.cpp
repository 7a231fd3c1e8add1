#include "fTransactionSelect.h"

namespace torvane {

TTransactionSelectFrame::TTransactionSelectFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {}

TTransactionSelectFrame::~TTransactionSelectFrame() = default;

} // namespace torvane
