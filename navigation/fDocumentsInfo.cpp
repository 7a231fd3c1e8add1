#include "fDocumentsInfo.h"

namespace torvane {

TDocumentsInfoFrame::TDocumentsInfoFrame(QWidget* owner) : TDocumentsBase(owner) {}

} // namespace torvane
