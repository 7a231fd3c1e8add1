/*
 * A plain page that passes its owner to the base and adds no state.
 */
#include "fTabularInfo.h"

namespace torvane {

TTabularInfoFrame::TTabularInfoFrame(QWidget* owner) : TBasePage(owner) {}

TTabularInfoFrame::~TTabularInfoFrame() = default;

void TTabularInfoFrame::LoadGroups() {}

void TTabularInfoFrame::RefitGroups() {}

} // namespace torvane
