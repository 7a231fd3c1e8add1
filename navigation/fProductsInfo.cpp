#include "fProductsInfo.h"

namespace torvane {

TProductsInfoFrame::TProductsInfoFrame(QWidget* owner) : TProductsBase(owner) {}

} // namespace torvane
